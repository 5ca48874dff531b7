// SPDX-License-Identifier: MIT
#include "Form1.h"

#include "BoardPen.h"
#include "Catalogue.h"
#include "DrawingTimer.h"
#include "FileError.h"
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
#include "StrokeModel.h"
#include "StrokeRenderer.h"
#include "Twips.h"
#include "WritingSession.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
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
        SelectionOutputs{*selectionWidgets_, *selectionWidgets_, *Picture1, *selectionWidgets_, *selectionWidgets_});
    services_.drawing.setDrawing([this](DrawingDriver::Duration upTo, long long maxDots) {
        std::optional<DrawingDriver::Duration> next = selection_->advance(upTo, maxDots);
        showDrawingState();
        if (!next && writeAfterDrawing_ && !selection_->drawing()) {
            writeAfterDrawing_ = false;
            startWriting();
        }
        // Writing mode's cue grows on the same timer.
        if (writing_)
            if (const std::optional<DrawingDriver::Duration> cue = writing_->advance(upTo, maxDots > 0))
                next = next ? std::min(*next, *cue) : *cue;
        return next;
    });
    services_.drawing.setShow([this] { Picture1->showChangesNow(); });
    createTeacherControls();
    createWritingControls();
    placeClientArea(MainWindowLayout().clientLeft, MainWindowLayout().clientTop);
    Command1->setFocus();
    Form1_Load();
    loadWritten();
}

Form1::~Form1()
{
    services_.drawing.setDrawing(nullptr);
    services_.drawing.setShow(nullptr);
    pen_->setSession(nullptr);
    writing_.reset();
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
    const WindowLayout& layout = MainWindowLayout();
    Command1 = addButton(layout.control("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Picture1 = new DrawingBoard(clientArea());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(Picture1, BoardPlace());
    Picture1->prepareDots(DotRadius);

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

void Form1::createTeacherControls()
{
    // Between the kanji blocks (3255 to 5640) and above the labels (720).
    pauseButton = addButton(QStringLiteral("pauseButton"), QStringLiteral("とめる"), 3330, 60, 1110, 300);
    stepButton = addButton(QStringLiteral("stepButton"), QStringLiteral("1画すすむ"), 4470, 60, 1110, 300);
    replayButton = addButton(QStringLiteral("replayButton"), QStringLiteral("もういちど"), 3330, 390, 1110, 300);
    numbersButton = addButton(QStringLiteral("numbersButton"), QStringLiteral("番号"), 4470, 390, 1110, 300);
    numbersButton->setCheckable(true);
    numbersButton->setChecked(ReadStrokeNumbersShown(numbersFile_));
    selection_->showNumbers(numbersButton->isChecked());
    connect(pauseButton, &QPushButton::clicked, this, &Form1::pause_Click);
    connect(stepButton, &QPushButton::clicked, this, &Form1::step_Click);
    connect(replayButton, &QPushButton::clicked, this, &Form1::replay_Click);
    connect(numbersButton, &QPushButton::toggled, this, &Form1::numbers_Toggled);
    // By keyboard through keys of their own, P, N, R and B: they stay out
    // of the design's focus order, and a click on one leaves the focus
    // where it was.
    const std::pair<QPushButton*, Qt::Key> keys[] = {
        {pauseButton, Qt::Key_P}, {stepButton, Qt::Key_N}, {replayButton, Qt::Key_R}, {numbersButton, Qt::Key_B}};
    for (const auto& [button, key] : keys) {
        QPushButton* target = button;
        target->setFocusPolicy(Qt::NoFocus);
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
    }
    pauseButton->setToolTip(QStringLiteral("とめる／つづける（P）"));
    stepButton->setToolTip(QStringLiteral("とめたまま1画だけ書く（N）"));
    replayButton->setToolTip(QStringLiteral("はじめの画から書きなおす（R）"));
    numbersButton->setToolTip(QStringLiteral("書き順の番号を出す（B）"));
}

void Form1::showDrawingState()
{
    const QString caption = selection_->paused() ? QStringLiteral("つづける") : QStringLiteral("とめる");
    if (pauseButton->text() != caption)
        pauseButton->setText(caption);
    writeButton->setEnabled(selection_->writable() != nullptr);
}

void Form1::createWritingControls()
{
    // Below the left block of buttons (it ends at 4095) and left of the
    // reading lines (3360), above the quit button (4800).
    writeButton = addButton(QStringLiteral("writeButton"), QStringLiteral("かいてみよう"), 120, 4140, 1035, 300);
    traceButton = addButton(QStringLiteral("traceButton"), QStringLiteral("なぞる"), 1185, 4140, 990, 300);
    watchButton = addButton(QStringLiteral("watchButton"), QStringLiteral("見ないで"), 2205, 4140, 1050, 300);
    writeAgainButton = addButton(QStringLiteral("writeAgainButton"), QStringLiteral("もういちど"), 120, 4140, 1035, 300);
    nextKanjiButton = addButton(QStringLiteral("nextKanjiButton"), QStringLiteral("つぎの かんじ"), 1185, 4140, 1350, 300);
    writingLabel = addLabel(QStringLiteral("writingLabel"), QString(), 120, 4470, 3135, 300);
    clearWrittenButton = addButton(QStringLiteral("clearWrittenButton"), QStringLiteral("●けす"), 120, 4800, 900, 375);
    writingLabel->setStyleSheet(QStringLiteral("color: #aa0000;"));
    writeAgainButton->hide();
    nextKanjiButton->hide();
    writeButton->setEnabled(false);

    writingModes_ = new QButtonGroup(this);
    for (QPushButton* mode : {traceButton, watchButton}) {
        mode->setCheckable(true);
        writingModes_->addButton(mode);
    }
    traceButton->setChecked(true);
    connect(writeButton, &QPushButton::clicked, this, &Form1::write_Click);
    connect(writingModes_, &QButtonGroup::buttonClicked, this, [this] {
        if (writing_)
            startWriting(); // the same kanji again, the other way
    });
    connect(writeAgainButton, &QPushButton::clicked, this, &Form1::writeAgain_Click);
    connect(nextKanjiButton, &QPushButton::clicked, this, &Form1::nextKanji_Click);
    connect(clearWrittenButton, &QPushButton::clicked, this, &Form1::clearWritten_Click);

    // As the teacher's controls, out of the design's focus order and by keys
    // of their own: W writes, M changes the way, A and J at the end, and
    // Ctrl+D clears the marks.
    auto* modeKey = new QShortcut(QKeySequence(Qt::Key_M), this);
    connect(modeKey, &QShortcut::activated, this, [this] {
        (traceButton->isChecked() ? watchButton : traceButton)->click();
    });
    const std::pair<QPushButton*, QKeySequence> keys[] = {
        {writeButton, QKeySequence(Qt::Key_W)}, {writeAgainButton, QKeySequence(Qt::Key_A)},
        {nextKanjiButton, QKeySequence(Qt::Key_J)}, {clearWrittenButton, QKeySequence(Qt::CTRL | Qt::Key_D)}};
    for (const auto& [button, key] : keys) {
        QPushButton* target = button;
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, target, [target] {
            if (target->isVisible() && target->isEnabled())
                target->click();
        });
    }
    for (QPushButton* button :
         {writeButton, traceButton, watchButton, writeAgainButton, nextKanjiButton, clearWrittenButton})
        button->setFocusPolicy(Qt::NoFocus);
    writeButton->setToolTip(QStringLiteral("かいた かんじを じぶんで かく（W）"));
    traceButton->setToolTip(QStringLiteral("うすい おてほんの 上に かく（M）"));
    watchButton->setToolTip(QStringLiteral("おてほんを 見ないで かく（M）"));
    writeAgainButton->setToolTip(QStringLiteral("もういちど かく（A）"));
    nextKanjiButton->setToolTip(QStringLiteral("つぎの かんじを かく（J）"));
    clearWrittenButton->setToolTip(QStringLiteral("まちがえずに かけた かんじの しるしを けす（Ctrl+D）"));

    pen_ = new BoardPen(*Picture1, [this](const LessonStep& step) { judged(step); });
}

void Form1::loadWritten()
{
    const std::string message = written_.load(writtenFile_);
    writtenMarks_.assign(kanjiButtons.size(), nullptr);
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (written_.contains(entry.kanji))
            showWrittenMark(entry, true);
    if (!message.empty())
        // Once the window is up, so that the message stands over it.
        QTimer::singleShot(0, this, [this, message] {
            services_.messageBox.showError(this, QString::fromStdString(message));
        });
}

QLabel* Form1::writtenMark(const QPushButton* button) const
{
    for (std::size_t i = 0; i < kanjiButtons.size(); ++i)
        if (kanjiButtons[i] == button)
            return i < writtenMarks_.size() ? writtenMarks_[i] : nullptr;
    return nullptr;
}

void Form1::showWrittenMark(const KanjiEntry& entry, bool shown)
{
    const std::size_t index = std::size_t(entry.button - FirstKanjiButton);
    QLabel*& mark = writtenMarks_[index];
    if (!shown) {
        delete mark;
        mark = nullptr;
        return;
    }
    if (mark)
        return;
    // A small red dot in the button's top right corner; the button's own
    // caption and clicks stay as they are. Its colour and size are set
    // straight, not by a style sheet: a style sheet of its own on each of up
    // to 160 marks made the start-up several milliseconds slower.
    QPushButton* button = kanjiButtons[index];
    mark = new QLabel(QStringLiteral("●"), button);
    mark->setObjectName(QStringLiteral("writtenMark"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = mark->font();
    font.setPixelSize(6);
    mark->setFont(font);
    QPalette palette = mark->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0xff, 0x55, 0x55));
    mark->setPalette(palette);
    mark->setGeometry(button->width() - 8, 1, 7, 7);
    mark->setAlignment(Qt::AlignCenter);
    mark->show();
}

void Form1::write_Click()
{
    if (!selection_->writable())
        return;
    selection_->stopForWriting();
    startWriting();
}

void Form1::startWriting()
{
    const KanjiEntry* entry = selection_->writable();
    StrokeModel model = StrokeModelOf(state_.tables);
    if (!entry || model.strokes.empty())
        return;
    writingEntry_ = entry;
    pen_->setSession(nullptr);
    writing_ = std::make_unique<WritingSession>(*Picture1, std::move(model),
                                                traceButton->isChecked() ? WritingMode::Trace : WritingMode::Watch);
    writing_->begin();
    pen_->setSession(writing_.get());
    answer(WritingCue::Begin, CueSentence(WritingCue::Begin));
    showWritingEnd(false);
}

void Form1::stopWriting()
{
    writeAfterDrawing_ = false;
    if (!writing_)
        return;
    pen_->setSession(nullptr);
    writing_.reset();
    writingEntry_ = nullptr;
    writingLabel->clear();
    showWritingEnd(false);
}

void Form1::showWritingEnd(bool ended)
{
    for (QPushButton* button : {writeButton, traceButton, watchButton})
        button->setVisible(!ended);
    writeAgainButton->setVisible(ended);
    nextKanjiButton->setVisible(ended);
}

void Form1::judged(const LessonStep& step)
{
    if (!writing_ || !writingEntry_)
        return;
    services_.drawing.run();
    answer(step.cue, step.sentence);
    if (!step.finished)
        return;
    showWritingEnd(true);
    if (!writing_->withoutAMiss())
        return;
    try {
        written_.add(writingEntry_->kanji, writtenFile_);
    } catch (const FileError& error) {
        services_.messageBox.showError(this, QString::fromUtf8(error.what()));
    }
    showWrittenMark(*writingEntry_, true);
}

void Form1::answer(WritingCue cue, const std::string& sentence)
{
    writingLabel->setText(QString::fromStdString(sentence));
    if (const std::string file = CueSoundFile(cue); !file.empty())
        services_.sound.play(QString::fromStdString(file));
}

void Form1::writeAgain_Click()
{
    if (writing_)
        startWriting();
}

void Form1::nextKanji_Click()
{
    if (!writingEntry_)
        return;
    const std::size_t next = std::size_t(writingEntry_->button - FirstKanjiButton + 1) % kanjiButtons.size();
    const KanjiEntry* entry = nullptr;
    for (const KanjiEntry& candidate : KanjiCatalogue())
        if (std::size_t(candidate.button - FirstKanjiButton) == next)
            entry = &candidate;
    if (!entry)
        return;
    SelectKanji(*entry);
    writeAfterDrawing_ = true;
    // A drawing that ended at once (the manual timer of the tests, or a
    // stroke file that failed) leaves nothing to wait for.
    if (!selection_->drawing()) {
        writeAfterDrawing_ = false;
        startWriting();
    }
}

void Form1::clearWritten_Click()
{
    if (services_.messageBox.show(this, QStringLiteral("まちがえずに かけた かんじの しるしを ぜんぶ けしますか？"),
                                  QStringLiteral("しるしを けす"), MessageBoxOkCancel) != AnswerOk)
        return;
    try {
        written_.clear(writtenFile_);
    } catch (const FileError& error) {
        services_.messageBox.showError(this, QString::fromUtf8(error.what()));
    }
    for (const KanjiEntry& entry : KanjiCatalogue())
        showWrittenMark(entry, written_.contains(entry.kanji));
}

void Form1::pause_Click()
{
    if (selection_->paused())
        selection_->resume(services_.drawing.now());
    else
        selection_->pause(services_.drawing.now());
    services_.drawing.run();
    showDrawingState();
}

void Form1::step_Click()
{
    selection_->stepStroke(services_.drawing.now());
    services_.drawing.run();
    showDrawingState();
}

void Form1::replay_Click()
{
    stopWriting();
    selection_->replay(services_.drawing.now());
    services_.drawing.run();
    showDrawingState();
}

void Form1::numbers_Toggled(bool shown)
{
    selection_->showNumbers(shown);
    try {
        SaveStrokeNumbersShown(numbersFile_, shown);
    } catch (const FileError& error) {
        services_.messageBox.showError(this, QString::fromUtf8(error.what()));
    }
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
    stopWriting();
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
