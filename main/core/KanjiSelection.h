// SPDX-License-Identifier: MIT
#pragma once

#include "AnimateStrokes.h"

#include <deque>

namespace suminosuke {

class Clock;
class MessageDisplay;
class SelectionLabels;
class SoundOutput;
class Surface;
struct KanjiEntry;
struct ProgramState;

// The main window as the selection closes it: a close that was asked for
// during a drawing is carried out once the drawing is over.
class WindowClosing {
public:
    virtual ~WindowClosing() = default;
    virtual void closeWindow() = 0;
};

// What a selection shows and plays, and the pace of its drawing.
struct SelectionOutputs {
    SoundOutput& sound;
    SelectionLabels& labels;
    Surface& board;
    Clock& clock;
    MessageDisplay& messages;
    WindowClosing& closing;
};

// The kanji selection of every front end: a kanji button's click plays the
// kanji's sound, fills the labels and draws the kanji stroke by stroke, and
// shows a failure to draw as a message that names the file or the kanji.
//
// A drawing runs to its end before anything else is handled. A front end
// whose clock holds input back while it waits (the desktop's) hands the
// selection nothing meanwhile; one whose clock lets input through (a
// browser's) may call SelectKanji during a drawing, and the selection then
// keeps the entry and runs it once the drawing is over, in order.
//
// A close of the window that comes during a drawing is held back to its end
// (mayClose); the entries kept behind it are dropped and the window is
// closed through WindowClosing. Once a close is accepted, input that reaches
// the front end afterwards is the front end's to drop: the desktop disables
// its window.
class KanjiSelection {
public:
    KanjiSelection(ProgramState& state, const DrawingSources& sources, const SelectionOutputs& outputs);

    // The click of the entry's kanji button. Runs the selection and returns
    // once its drawing, and those of the entries kept meanwhile, are done;
    // during a drawing, keeps the entry and returns at once.
    void SelectKanji(const KanjiEntry& entry);

    // True while a kanji is being drawn.
    bool drawing() const { return drawing_; }

    // A request to close the window: true when it may close now, and the
    // entries kept for later are dropped. During a drawing false: the close
    // is held back and carried out through WindowClosing when the drawing is
    // over.
    bool mayClose();

private:
    // The steps of one selection, its failure message included.
    void run(const KanjiEntry& entry);
    void draw();

    ProgramState& state_;
    DrawingSources sources_;
    SelectionOutputs outputs_;
    std::deque<const KanjiEntry*> waiting_;
    bool drawing_ = false;
    bool running_ = false;
    bool closeHeldBack_ = false;
};

} // namespace suminosuke
