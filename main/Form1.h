// SPDX-License-Identifier: MIT
#pragma once

#include "FixedWindow.h"
#include "MainWindowDesign.h"
#include "ProgramState.h"
#include "SpeedFile.h"
#include "StrokeFile.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace suminosuke {

class DrawingBoard;
class Form2;
class Form3;
class Form5;
class KanjiSelection;
class SelectionWidgets;
struct KanjiEntry;
struct Services;

// The main window: the 160 kanji buttons, the drawing board, the labels that
// show the chosen kanji, the quit button and the menu bar, wired to the kanji
// selection (KanjiSelection.h). It owns the program-wide state. Once it has
// accepted a close it is disabled, so that input queued behind the close
// (clicks, keys, menu commands) is dropped.
class Form1 : public FixedWindow {
    Q_OBJECT
public:
    // The client area's size, in twips.
    static constexpr int ClientWidth = MainWindowClientWidth;
    static constexpr int ClientHeight = MainWindowClientHeight;

    explicit Form1(Services& services);
    ~Form1() override;

    ProgramState& state() { return state_; }
    // True while a kanji is being drawn.
    bool drawing() const;

    QPushButton* Command1 = nullptr;
    std::vector<QPushButton*> kanjiButtons; // Command2 ... Command161, in button order
    DrawingBoard* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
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
    WorkingDirectoryStrokeFiles strokeFiles_;
    std::unique_ptr<SelectionWidgets> selectionWidgets_;
    std::unique_ptr<KanjiSelection> selection_;
    QPointer<Form5> form5_;
    QPointer<Form3> form3_;
    QPointer<Form2> form2_;
    bool quitHeldBack_ = false;
};

} // namespace suminosuke
