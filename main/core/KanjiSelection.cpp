// SPDX-License-Identifier: MIT
#include "KanjiSelection.h"

#include "Catalogue.h"
#include "FileError.h"
#include "FileReading.h"
#include "MessageDisplay.h"
#include "PaletteIndex.h"
#include "ProgramState.h"
#include "SelectionLabels.h"
#include "SoundOutput.h"

#include <exception>
#include <new>
#include <string>

namespace suminosuke {

namespace {

// Sets a flag for as long as it lives, whatever ends the scope.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

KanjiSelection::KanjiSelection(ProgramState& state, const DrawingSources& sources, const SelectionOutputs& outputs)
    : state_(state), sources_(sources), outputs_(outputs)
{
}

void KanjiSelection::SelectKanji(const KanjiEntry& entry)
{
    if (running_) {
        waiting_.push_back(&entry);
        return;
    }
    const RaisedFlag running(running_);
    run(entry);
    while (!waiting_.empty()) {
        const KanjiEntry& next = *waiting_.front();
        waiting_.pop_front();
        run(next);
    }
}

bool KanjiSelection::mayClose()
{
    if (drawing_) {
        closeHeldBack_ = true;
        return false;
    }
    waiting_.clear();
    return true;
}

void KanjiSelection::run(const KanjiEntry& entry)
{
    outputs_.sound.play(SoundFileName(entry));
    state_.strokeFileName = StrokeFileName(entry);
    outputs_.labels.setStrokeCount(entry.strokeCount);
    outputs_.labels.setOnReading(entry.onReading);
    outputs_.labels.setKunReading(entry.kunReading);
    outputs_.labels.setHintColour(LightRed);
    outputs_.labels.setHint(entry.hint);

    // Whatever goes wrong, the labels already show the new kanji; the board
    // keeps what was drawn up to the failure, and the program goes on.
    std::string failure;
    try {
        draw();
    } catch (const FileError& error) {
        failure = error.what();
    } catch (const std::bad_alloc&) {
        failure = Quoted(entry.kanji) + "を描くためのメモリが足りません。";
    } catch (const std::exception& error) {
        failure = Quoted(entry.kanji) + "を描いているときに思いがけないエラーが起きました（" +
                  error.what() + "）。";
    }
    if (closeHeldBack_) {
        // Closed during the drawing: what was kept behind the close is
        // dropped, and the window goes now, before anything else can open a
        // message or start another drawing.
        closeHeldBack_ = false;
        waiting_.clear();
        outputs_.closing.closeWindow();
        return;
    }
    if (!failure.empty())
        outputs_.messages.showError(failure);
}

void KanjiSelection::draw()
{
    const RaisedFlag drawing(drawing_);
    AnimateStrokes(state_.strokeFileName, state_.speedLevel, sources_, state_.tables, outputs_.board, outputs_.clock);
}

} // namespace suminosuke
