#include "Form1.h"

#include "Catalogue.h"
#include "DrawingBoard.h"
#include "FileError.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "Icon.h"
#include "MessageBox.h"
#include "Palette.h"
#include "Renderer.h"
#include "Services.h"
#include "Sound.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace suminosuke {

namespace {

constexpr int KanjiButtonSize = 375;
const char* const ErrorTitle = "墨乃介";

} // namespace

Form1::Form1(Services& services)
    : FixedWindow(QStringLiteral("墨乃介 Ver2.0（漢字小学2年生）"), 8985, 5250), services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QPixmap::fromImage(drawIcon(32))));
    createControls();
    createMenu();
    setTabOrder();
    placeClientArea(285, 1110);
    Command1->setFocus();
    Form1_Load();
}

Form1::~Form1()
{
    delete form5_.data();
    delete form3_.data();
    delete form2_.data();
}

QLabel* Form1::createLabel(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption, clientArea());
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    placeTwips(label, left, top, width, height);
    return label;
}

void Form1::createControls()
{
    Command1 = new QPushButton(QStringLiteral("終     了"), clientArea());
    Command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(Command1, 1080, 4800, 6975, 375);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    for (const KanjiEntry& entry : KanjiCatalogue()) {
        auto* button = new QPushButton(QString::fromUtf8(entry.kanji), clientArea());
        button->setObjectName(QStringLiteral("Command%1").arg(entry.button));
        placeTwips(button, entry.left, entry.top, KanjiButtonSize, KanjiButtonSize);
        connect(button, &QPushButton::clicked, this, [this, &entry] { SelectKanji(entry); });
        kanjiButtons.push_back(button);
    }

    Picture1 = new DrawingBoard(clientArea());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 3480, 1200, 1935, 1935);

    Label1 = createLabel(QStringLiteral("Label1"), QString(), 4080, 720, 495, 255);
    Label4 = createLabel(QStringLiteral("Label4"), QStringLiteral("画"), 4560, 720, 255, 375);
    Label5 = createLabel(QStringLiteral("Label5"), QStringLiteral("音"), 3360, 4080, 255, 255);
    Label2 = createLabel(QStringLiteral("Label2"), QStringLiteral("（おんよみ）"), 3720, 4080, 3015, 255);
    Label6 = createLabel(QStringLiteral("Label6"), QStringLiteral("訓"), 3360, 4320, 255, 255);
    Label3 = createLabel(QStringLiteral("Label3"), QStringLiteral("（くんよみ）"), 3720, 4320, 4815, 255);
    Label7 = createLabel(QStringLiteral("Label7"), QStringLiteral("注意点"), 3360, 3360, 2175, 615);
}

void Form1::createMenu()
{
    speed = menuBar()->addAction(QStringLiteral("スピード変更(&S)"));
    speed->setObjectName(QStringLiteral("speed"));
    connect(speed, &QAction::triggered, this, &Form1::speed_Click);

    help1 = menuBar()->addMenu(QStringLiteral("注  意(&H)"));
    help1->setObjectName(QStringLiteral("help1"));
    help = help1->addAction(QStringLiteral("注  意(&H)"));
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this, &Form1::help_Click);
    ver = help1->addAction(QStringLiteral("バージョン情報(&V)"));
    ver->setObjectName(QStringLiteral("ver"));
    connect(ver, &QAction::triggered, this, &Form1::ver_Click);
}

void Form1::setTabOrder()
{
    std::vector<QWidget*> order{Command1, Picture1};
    std::vector<std::pair<int, QPushButton*>> kanji;
    for (std::size_t i = 0; i < kanjiButtons.size(); ++i)
        kanji.emplace_back(TabIndexOf(KanjiCatalogue()[i]), kanjiButtons[i]);
    std::sort(kanji.begin(), kanji.end());
    for (const auto& [index, button] : kanji)
        order.push_back(button);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form1::Form1_Load() { services_.sound.play(QStringLiteral("m1.wav")); }

void Form1::Command1_Click()
{
    if (services_.messageBox.show(this, QStringLiteral("終了しますか？"), QStringLiteral("終了確認"),
                                  MessageBoxOkCancel) != AnswerOk)
        return;
    delete form5_.data();
    delete form3_.data();
    delete form2_.data();
    QCoreApplication::exit(0);
}

void Form1::SelectKanji(const KanjiEntry& entry)
{
    services_.sound.play(QString::fromStdString(SoundFileName(entry)));
    state_.strokeFileName = StrokeFileName(entry);
    Label1->setText(QString::fromUtf8(entry.strokeCount));
    Label2->setText(QString::fromUtf8(entry.onReading));
    Label3->setText(QString::fromUtf8(entry.kunReading));
    QPalette colours = Label7->palette();
    colours.setColor(QPalette::WindowText, paletteColour(12));
    Label7->setPalette(colours);
    Label7->setText(QString::fromUtf8(entry.hint));

    drawing_ = true;
    try {
        AnimateStrokes(state_.strokeFileName, state_.speedLevel, state_.tables, *Picture1, services_.clock);
    } catch (const FileError& error) {
        drawing_ = false;
        services_.messageBox.show(this, QString::fromStdString(error.what()), QString::fromUtf8(ErrorTitle),
                                  MessageBoxOk);
    }
    drawing_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A close request during a drawing takes effect once the drawing is over.
    if (drawing_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    event->accept();
}

void Form1::speed_Click() { Form5::open(form5_, state_.speedLevel, state_.workingLevel, services_.messageBox); }

void Form1::help_Click() { Form3::open(form3_); }

void Form1::ver_Click() { Form2::open(form2_); }

} // namespace suminosuke
