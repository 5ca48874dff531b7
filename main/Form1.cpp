// SPDX-License-Identifier: MIT
#include "Form1.h"

#include "Catalogue.h"
#include "DrawingTimer.h"
#include "DrawingBoard.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "Icon.h"
#include "KanjiSelection.h"
#include "MessageBox.h"
#include "SelectionWidgets.h"
#include "StrokeRenderer.h"
#include "Services.h"
#include "Sound.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace suminosuke {

namespace {

constexpr int KanjiButtonSize = 375;

// Gives the window its icon once its first frame is on the screen. The
// desktop is handed every size of the icon as the window is made, and
// drawing them all, with the first use of the icon's bold face, would hold
// up the first frame.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // Queued, so that the frame is shown first; the greeting, which
            // waits for the same frame, was queued before and starts first.
            QTimer::singleShot(0, this, [this] {
                window_.setWindowIcon(ProgramIcon());
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

Form1::Form1(Services& services)
    : FixedWindow(QStringLiteral("墨乃介 Ver2.0（漢字小学2年生）"), ClientWidth, ClientHeight), services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    new IconAfterFirstFrame(*this);
    createControls();
    createMenu();
    selectionWidgets_ = std::make_unique<SelectionWidgets>(*this, services_);
    selection_ = std::make_unique<KanjiSelection>(
        state_, DrawingSources{speedFile_, strokeFiles_},
        SelectionOutputs{*selectionWidgets_, *selectionWidgets_, *Picture1, *selectionWidgets_, *selectionWidgets_});
    services_.drawing.setDrawing([this](DrawingDriver::Duration upTo, long long maxDots) {
        return selection_->advance(upTo, maxDots);
    });
    placeClientArea(285, 1110);
    Command1->setFocus();
    Form1_Load();
}

Form1::~Form1()
{
    services_.drawing.setDrawing(nullptr);
    closeOtherWindows();
}

void Form1::closeOtherWindows()
{
    delete form5_.data();
    delete form3_.data();
    delete form2_.data();
}

void Form1::createControls()
{
    // The controls that take the focus are made in keyboard order, which the
    // focus chain follows: the quit button, the board, the kanji buttons.
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("終     了"), 1080, 4800, 6975, 375);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Picture1 = new DrawingBoard(clientArea());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(Picture1, 3480, 1200, 1935, 1935);
    Picture1->prepareDots(DotRadius);

    // Each entry's place in the keyboard order, found once: looking it up
    // inside the sort would cost a sizeable part of the start-up.
    std::vector<std::pair<int, const KanjiEntry*>> keyboardOrder;
    for (const KanjiEntry& entry : KanjiCatalogue())
        keyboardOrder.emplace_back(TabIndexOf(entry), &entry);
    std::sort(keyboardOrder.begin(), keyboardOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    kanjiButtons.resize(KanjiCatalogue().size());
    for (const auto& [tabIndex, entry] : keyboardOrder) {
        QPushButton* button = addButton(QStringLiteral("Command%1").arg(entry->button),
                                        QString::fromUtf8(entry->kanji), entry->left, entry->top,
                                        KanjiButtonSize, KanjiButtonSize);
        connect(button, &QPushButton::clicked, this, [this, entry] { SelectKanji(*entry); });
        kanjiButtons[std::size_t(entry->button - FirstKanjiButton)] = button;
    }

    Label1 = addLabel(QStringLiteral("Label1"), QString(), 4080, 720, 495, 255);
    Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("画"), 4560, 720, 255, 375);
    Label5 = addLabel(QStringLiteral("Label5"), QStringLiteral("音"), 3360, 4080, 255, 255);
    Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("（おんよみ）"), 3720, 4080, 3015, 255);
    Label6 = addLabel(QStringLiteral("Label6"), QStringLiteral("訓"), 3360, 4320, 255, 255);
    Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("（くんよみ）"), 3720, 4320, 4815, 255);
    Label7 = addLabel(QStringLiteral("Label7"), QStringLiteral("注意点"), 3360, 3360, 2175, 615);
}

void Form1::createMenu()
{
    const QStringList titles = MainWindowMenuTitles();
    speed = menuBar()->addAction(titles[0]);
    speed->setObjectName(QStringLiteral("speed"));
    connect(speed, &QAction::triggered, this, &Form1::speed_Click);

    help1 = menuBar()->addMenu(titles[1]);
    help1->setObjectName(QStringLiteral("help1"));
    help = help1->addAction(QStringLiteral("注  意(&H)"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this, &Form1::help_Click);
    ver = help1->addAction(QStringLiteral("バージョン情報(&V)"));
    ver->setObjectName(QStringLiteral("ver"));
    connect(ver, &QAction::triggered, this, &Form1::ver_Click);
}

void Form1::Form1_Load() { services_.sound.play(QStringLiteral("m1.wav")); }

void Form1::Command1_Click()
{
    if (services_.messageBox.show(this, QStringLiteral("終了しますか？"), QStringLiteral("終了確認"),
                                  MessageBoxOkCancel) != AnswerOk)
        return;
    // Asked during a drawing, the program ends once the drawing is over.
    if (!selection_->mayClose(services_.drawing.now())) {
        quitHeldBack_ = true;
        holdBackClose();
        return;
    }
    quit();
}

void Form1::quit()
{
    closeOtherWindows();
    close();
    QCoreApplication::exit(0);
}

void Form1::holdBackClose()
{
    // Input that comes behind the close is dropped, and a stopped drawing
    // goes on so that its end comes.
    setEnabled(false);
    services_.drawing.run();
}

void Form1::closeHeldBack()
{
    if (quitHeldBack_)
        quit();
    else
        close();
}

bool Form1::drawing() const { return selection_->drawing(); }

void Form1::SelectKanji(const KanjiEntry& entry)
{
    selection_->SelectKanji(entry, services_.drawing.now());
    services_.drawing.run();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The drawing runs inside a button's click; the window must outlive it.
    // A close request that comes in meanwhile takes effect once it is over.
    if (!selection_->mayClose(services_.drawing.now())) {
        holdBackClose();
        event->ignore();
        return;
    }
    setEnabled(false);
    event->accept();
}

void Form1::showEvent(QShowEvent* event)
{
    setEnabled(true);
    FixedWindow::showEvent(event);
}

void Form1::speed_Click()
{
    Form5::open(form5_, state_.speedLevel, state_.workingLevel, speedFile_, services_.messageBox);
}

void Form1::help_Click()
{
    Form3::open(form3_);
}

void Form1::ver_Click()
{
    Form2::open(form2_);
}

} // namespace suminosuke
