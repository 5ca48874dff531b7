#pragma once

#include "FixedWindow.h"
#include "MainWindowDesign.h"
#include "ProgramState.h"

#include <QPointer>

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
struct KanjiEntry;
struct Services;

// The main window: the 160 kanji buttons, the drawing board, the labels that
// show the chosen kanji, the quit button and the menu bar. It owns the
// program-wide state.
class Form1 : public FixedWindow {
    Q_OBJECT
public:
    // The client area's size, in twips.
    static constexpr int ClientWidth = MainWindowClientWidth;
    static constexpr int ClientHeight = MainWindowClientHeight;

    explicit Form1(Services& services);
    ~Form1() override;

    ProgramState& state() { return state_; }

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

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenu();
    // The speed dialog and the information windows, where open.
    void closeOtherWindows();

    void Form1_Load();
    void Command1_Click();
    void speed_Click();
    void help_Click();
    void ver_Click();

    Services& services_;
    ProgramState state_;
    QPointer<Form5> form5_;
    QPointer<Form3> form3_;
    QPointer<Form2> form2_;
    bool drawing_ = false;
    bool closeRequested_ = false;
    // Closed: input that was queued before the window went is dropped.
    bool closed_ = false;
};

} // namespace suminosuke
