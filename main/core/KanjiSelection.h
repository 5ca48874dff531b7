// SPDX-License-Identifier: MIT
#pragma once

#include "AnimateStrokes.h"

#include <deque>
#include <optional>
#include <string>

namespace suminosuke {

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

// What a selection shows and plays.
struct SelectionOutputs {
    SoundOutput& sound;
    SelectionLabels& labels;
    Surface& board;
    MessageDisplay& messages;
    WindowClosing& closing;
};

// The kanji selection of every front end: a kanji button's click plays the
// kanji's sound, fills the labels and draws the kanji stroke by stroke, and
// shows a failure to draw as a message that names the file or the kanji.
//
// The selection never waits. A front end drives its drawing from its own
// timer or animation frames: advance draws what is due and says when it is
// next needed. Input reaches the front end meanwhile, and the selection
// keeps the order of the program: a kanji clicked during a drawing is kept
// and runs once the drawing, and those kept before it, are done; a kanji
// that is being drawn or already waits is not kept twice (waiting() lists
// them, for the front end to show).
//
// A close of the window that comes during a drawing is held back to its end
// (mayClose); a failure of that drawing is still shown, the entries kept
// behind it are dropped and the window is closed through WindowClosing. Once
// a close is accepted, input that reaches the front end afterwards is the
// front end's to drop: the desktop disables its window.
//
// The teacher's controls act at once, never kept: pause and resume, one
// stroke further (stepStroke), the last kanji again (replay) and the
// strokes' numbers (showNumbers).
class KanjiSelection {
public:
    using Duration = Clock::Duration;

    KanjiSelection(ProgramState& state, const DrawingSources& sources, const SelectionOutputs& outputs);

    // The click of the entry's kanji button at `now`. With nothing being
    // drawn, runs the selection: sound, labels, loading and the drawing's
    // start, which advance then draws. During a drawing keeps the entry.
    void SelectKanji(const KanjiEntry& entry, Duration now);

    // The front end's timer: draws what is due by `now`, at most maxDots
    // dots; at a drawing's end shows its failure, carries out a close held
    // back and starts the next entry kept. Returns when to call it again;
    // nothing when no drawing runs, it is stopped or its stroke file is
    // still being fetched.
    NextCall advance(Duration now, long long maxDots = AllDueDots);

    // A stroke file that the sources fetch first (StrokeFiles::fetchFirst)
    // has come, or failed: reading it and the drawing go on.
    void strokeFileFetched(Duration now);

    // True while a selection runs: its file is fetched or it is drawn.
    bool drawing() const { return busy_ && !showingMessage_; }
    // The entries kept to run after the drawing, in order.
    const std::deque<const KanjiEntry*>& waiting() const { return waiting_; }
    // The entry whose drawing runs, or null.
    const KanjiEntry* current() const { return busy_ ? current_ : nullptr; }

    // A request to close the window: true when it may close now, and the
    // entries kept for later are dropped. During a drawing false: the close
    // is held back and carried out through WindowClosing when the drawing is
    // over; a stopped drawing goes on at `now`, so that its end comes.
    bool mayClose(Duration now = {});

    void pause(Duration now);
    void resume(Duration now);
    bool paused() const;
    void stepStroke(Duration now);
    // Draws the last kanji drawn whole again from its first stroke; kept
    // entries still wait for its end.
    void replay(Duration now);
    // Whether the strokes' numbers are shown, now and in later drawings.
    void showNumbers(bool shown);
    bool numbersShown() const { return numbersShown_; }

private:
    // The steps of one selection up to its drawing's start.
    void start(const KanjiEntry& entry, Duration now);
    void load(Duration now);
    // A drawing's end: its failure, a close held back, the next entry.
    void finish(const std::string& failure, Duration now);
    std::string failureOf(const KanjiEntry& entry) const;
    bool rendering() const { return busy_ && !fetching_ && !showingMessage_ && renderer_ && !renderer_->finished(); }

    ProgramState& state_;
    DrawingSources sources_;
    SelectionOutputs outputs_;
    std::deque<const KanjiEntry*> waiting_;
    const KanjiEntry* current_ = nullptr;
    const KanjiEntry* last_ = nullptr; // the entry whose drawing replay repeats
    std::optional<StrokeRenderer> renderer_;
    bool busy_ = false;
    bool fetching_ = false;
    bool showingMessage_ = false;
    bool closeHeldBack_ = false;
    bool replayable_ = false;
    bool numbersShown_ = false;
};

} // namespace suminosuke
