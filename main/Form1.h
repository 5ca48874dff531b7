// SPDX-License-Identifier: MIT
#pragma once

#include "FixedWindow.h"
#include "MainWindowDesign.h"
#include "ProgramState.h"
#include "SpeedFile.h"
#include "StrokeNumbersSetting.h"
#include "StrokeFile.h"
#include "WritingCues.h"
#include "WrittenKanji.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;

namespace suminosuke {

class BoardPen;
class DrawingBoard;
class Form2;
class Form3;
class Form5;
class HintLabel;
class KanjiSelection;
class SelectionWidgets;
class WritingSession;
struct KanjiEntry;
struct LessonStep;
struct Services;

// The main window: the 160 kanji buttons, the drawing board, the labels that
// show the chosen kanji, the quit button and the menu bar, wired to the kanji
// selection (KanjiSelection.h). It owns the program-wide state. Once it has
// accepted a close it is disabled, so that input queued behind the close
// (clicks, keys, menu commands) is dropped.
class Form1 : public FixedWindow {
    Q_OBJECT
public:
    explicit Form1(Services& services);
    ~Form1() override;

    ProgramState& state() { return state_; }
    // True while a kanji is being drawn.
    bool drawing() const;
    // True in writing mode: the board takes the child's strokes.
    bool writing() const { return writing_ != nullptr; }
    // The kanji written without a miss, whose buttons carry a mark.
    const WrittenKanji& written() const { return written_; }
    // The mark on a kanji button, or null.
    QLabel* writtenMark(const QPushButton* button) const;

    QPushButton* Command1 = nullptr;
    std::vector<QPushButton*> kanjiButtons; // Command2 ... Command161, in button order
    DrawingBoard* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    HintLabel* Label7 = nullptr;
    // The teacher's controls, beyond the design, in the free band above the
    // board: stop and go on, one stroke further, draw again, the numbers.
    QPushButton* pauseButton = nullptr;
    QPushButton* stepButton = nullptr;
    QPushButton* replayButton = nullptr;
    QPushButton* numbersButton = nullptr;
    // Writing the kanji oneself, in the room below the left block of
    // buttons: start (again) and the two ways, 「なぞる」 over the faint kanji
    // and 「見ないで」; at the end the same row holds 「もういちど」 and
    // 「つぎの かんじ」. Below it the sentence for each stroke and the end.
    // Left of the quit button the control that clears the marks of the
    // kanji written without a miss.
    QPushButton* writeButton = nullptr;
    QPushButton* traceButton = nullptr;
    QPushButton* watchButton = nullptr;
    QPushButton* writeAgainButton = nullptr;
    QPushButton* nextKanjiButton = nullptr;
    QPushButton* clearWrittenButton = nullptr;
    QLabel* writingLabel = nullptr;
    QAction* speed = nullptr;
    QMenu* help1 = nullptr;
    QAction* help = nullptr;
    QAction* ver = nullptr;

    // The kanji selection of one entry: sound, labels, then the drawing.
    void SelectKanji(const KanjiEntry& entry);
    // Carries out a close or a quit that was asked for during a drawing.
    void closeHeldBack();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createTeacherControls();
    // The controls as the drawing stands: 「つづける」 while it is stopped.
    void showDrawingState();
    void pause_Click();
    void step_Click();
    void replay_Click();
    void numbers_Toggled(bool shown);
    void createWritingControls();
    void loadWritten();
    void write_Click();
    void startWriting();
    void stopWriting();
    void judged(const LessonStep& step);
    // The cue's sentence in the label and its sound, which cuts off a
    // sentence still being spoken.
    void answer(WritingCue cue, const std::string& sentence);
    void showWritingEnd(bool ended);
    void writeAgain_Click();
    void nextKanji_Click();
    void clearWritten_Click();
    void showWrittenMark(const KanjiEntry& entry, bool shown);
    // The speed dialog and the information windows, where open.
    void closeOtherWindows();

    void quit();
    void holdBackClose();

    void Form1_Load();
    void Command1_Click();
    void speed_Click();
    void help_Click();
    void ver_Click();

    Services& services_;
    ProgramState state_;
    SpeedFile speedFile_;
    SpeedFile numbersFile_{StrokeNumbersFileName};
    WorkingDirectoryStrokeFiles strokeFiles_;
    std::unique_ptr<SelectionWidgets> selectionWidgets_;
    std::unique_ptr<KanjiSelection> selection_;
    QPointer<Form5> form5_;
    QPointer<Form3> form3_;
    QPointer<Form2> form2_;
    bool quitHeldBack_ = false;

    QButtonGroup* writingModes_ = nullptr;
    std::unique_ptr<WritingSession> writing_;
    BoardPen* pen_ = nullptr;
    const KanjiEntry* writingEntry_ = nullptr;
    // 「つぎの かんじ」: writing starts again once the next kanji is drawn.
    bool writeAfterDrawing_ = false;
    WrittenKanjiFile writtenFile_;
    WrittenKanji written_;
    std::vector<QLabel*> writtenMarks_; // in button order, null where none
};

} // namespace suminosuke
