// SPDX-License-Identifier: MIT
#include "Form1.h"

#include "Catalogue.h"
#include "DrawingBoard.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "HintLabel.h"
#include "Icon.h"
#include "KanjiSelection.h"
#include "MainWindowLayout.h"
#include "MessageBox.h"
#include "SelectionWidgets.h"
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
#include <string_view>
#include <utility>

namespace suminosuke {

namespace {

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

QString MenuCaption(std::string_view name)
{
    for (const MenuEntry& entry : MainWindowMenu())
        if (name == entry.name)
            return QString::fromUtf8(entry.caption);
    return QString();
}

} // namespace

Form1::Form1(Services& services)
    : FixedWindow(MainWindowLayout()), services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    new IconAfterFirstFrame(*this);
    createControls();
    createMenu();
    selectionWidgets_ = std::make_unique<SelectionWidgets>(*this, services_);
    selection_ = std::make_unique<KanjiSelection>(
        state_, DrawingSources{speedFile_, strokeFiles_},
        SelectionOutputs{*selectionWidgets_, *selectionWidgets_, *Picture1, services_.clock, *selectionWidgets_,
                         *selectionWidgets_});
    placeClientArea(MainWindowLayout().clientLeft, MainWindowLayout().clientTop);
    Command1->setFocus();
    Form1_Load();
}

Form1::~Form1() { closeOtherWindows(); }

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
    const WindowLayout& layout = MainWindowLayout();
    Command1 = addButton(layout.control("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Picture1 = new DrawingBoard(clientArea());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(Picture1, BoardPlace());

    // Each entry's place in the keyboard order, found once: looking it up
    // inside the sort would cost a sizeable part of the start-up.
    std::vector<std::pair<int, const KanjiEntry*>> keyboardOrder;
    for (const KanjiEntry& entry : KanjiCatalogue())
        keyboardOrder.emplace_back(TabIndexOf(entry), &entry);
    std::sort(keyboardOrder.begin(), keyboardOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    kanjiButtons.resize(KanjiCatalogue().size());
    for (const auto& ordered : keyboardOrder) {
        // A plain name, not a structured binding: a lambda may not capture one in C++17.
        const KanjiEntry* entry = ordered.second;
        QPushButton* button = addButton(QStringLiteral("Command%1").arg(entry->button),
                                        QString::fromUtf8(entry->kanji), entry->left, entry->top,
                                        KanjiButtonSide, KanjiButtonSide);
        connect(button, &QPushButton::clicked, this, [this, entry] { SelectKanji(*entry); });
        kanjiButtons[std::size_t(entry->button - FirstKanjiButton)] = button;
    }

    Label1 = addLabel(layout.control("Label1"));
    Label4 = addLabel(layout.control("Label4"));
    Label5 = addLabel(layout.control("Label5"));
    Label2 = addLabel(layout.control("Label2"));
    Label6 = addLabel(layout.control("Label6"));
    Label3 = addLabel(layout.control("Label3"));
    // The hint breaks its lines between phrases only.
    const ControlPlace& hint = layout.control("Label7");
    Label7 = new HintLabel(QString::fromUtf8(hint.caption), clientArea());
    Label7->setObjectName(QString::fromUtf8(hint.name));
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label7->setWordWrap(true);
    PlaceTwips(Label7, hint.left, hint.top, hint.width, hint.height);
}

void Form1::createMenu()
{
    speed = menuBar()->addAction(MenuCaption("speed"));
    speed->setObjectName(QStringLiteral("speed"));
    connect(speed, &QAction::triggered, this, &Form1::speed_Click);

    help1 = menuBar()->addMenu(MenuCaption("help1"));
    help1->setObjectName(QStringLiteral("help1"));
    help = help1->addAction(MenuCaption("help"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this, &Form1::help_Click);
    ver = help1->addAction(MenuCaption("ver"));
    ver->setObjectName(QStringLiteral("ver"));
    connect(ver, &QAction::triggered, this, &Form1::ver_Click);
}

void Form1::Form1_Load() { services_.sound.play(QStringLiteral("m1.wav")); }

void Form1::Command1_Click()
{
    if (services_.messageBox.show(this, QStringLiteral("終了しますか？"), QStringLiteral("終了確認"),
                                  MessageBoxOkCancel) != AnswerOk)
        return;
    closeOtherWindows();
    QCoreApplication::exit(0);
}

void Form1::SelectKanji(const KanjiEntry& entry) { selection_->SelectKanji(entry); }

void Form1::closeEvent(QCloseEvent* event)
{
    // The drawing runs inside a button's click; the window must outlive it.
    // A close request that comes in meanwhile takes effect once it is over.
    if (!selection_->mayClose()) {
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
