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
#include "SpeedSetting.h"
#include "StrokeFile.h"
#include "StrokeSource.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

namespace suminosuke {

namespace {

// Runs a step of a selection; what goes wrong in it comes back as the
// message that names the file or the kanji, nothing when all went well.
template <typename Step>
std::string Failure(const KanjiEntry& entry, Step&& step)
{
    try {
        step();
    } catch (const FileError& error) {
        return error.what();
    } catch (const std::bad_alloc&) {
        return Quoted(entry.kanji) + "を描くためのメモリが足りません。";
    } catch (const std::exception& error) {
        return Quoted(entry.kanji) + "を描いているときに思いがけないエラーが起きました（" + error.what() + "）。";
    }
    return {};
}

} // namespace

KanjiSelection::KanjiSelection(ProgramState& state, const DrawingSources& sources, const SelectionOutputs& outputs)
    : state_(state), sources_(sources), outputs_(outputs)
{
}

void KanjiSelection::SelectKanji(const KanjiEntry& entry, Duration now)
{
    if (busy_) {
        if (current_ != &entry && std::find(waiting_.begin(), waiting_.end(), &entry) == waiting_.end())
            waiting_.push_back(&entry);
        return;
    }
    start(entry, now);
}

void KanjiSelection::start(const KanjiEntry& entry, Duration now)
{
    busy_ = true;
    current_ = &entry;
    last_ = &entry;
    outputs_.sound.play(SoundFileName(entry));
    state_.strokeFileName = StrokeFileName(entry);
    outputs_.labels.setStrokeCount(entry.strokeCount);
    outputs_.labels.setOnReading(entry.onReading);
    outputs_.labels.setKunReading(entry.kunReading);
    outputs_.labels.setHintColour(LightRed);
    outputs_.labels.setHint(entry.hint);

    // Whatever goes wrong, the labels already show the new kanji; the board
    // keeps what was drawn up to the failure, and the program goes on.
    const std::string failure = Failure(entry, [&] {
        LoadSpeedLevel(state_.speedLevel, sources_.speed);
        if (sources_.strokes.fetchFirst(state_.strokeFileName)) {
            fetching_ = true;
            return;
        }
        load(now);
    });
    if (!failure.empty())
        finish(failure, now);
}

void KanjiSelection::load(Duration now)
{
    renderer_.reset();
    replayable_ = false;
    ReadStrokeText(sources_.strokes.read(state_.strokeFileName), state_.strokeFileName, state_.tables);
    renderer_.emplace(state_.tables, state_.speedLevel, outputs_.board);
    renderer_->showNumbers(numbersShown_);
    renderer_->PrepareBoard(now);
    replayable_ = true;
}

void KanjiSelection::strokeFileFetched(Duration now)
{
    if (!fetching_)
        return;
    fetching_ = false;
    const std::string failure = Failure(*current_, [&] { load(now); });
    if (!failure.empty())
        finish(failure, now);
}

NextCall KanjiSelection::advance(Duration now, long long maxDots)
{
    for (;;) {
        // A message of a drawing's end is being shown (a front end's modal
        // box serves events meanwhile): the end goes on once it is closed.
        if (!busy_ || fetching_ || showingMessage_)
            return std::nullopt;
        NextCall next;
        const std::string failure = Failure(*current_, [&] {
            if (renderer_ && !renderer_->finished())
                next = renderer_->advance(now, maxDots);
        });
        if (failure.empty() && (next || (renderer_ && renderer_->paused())))
            return next;
        finish(failure, now);
    }
}

void KanjiSelection::finish(const std::string& failure, Duration now)
{
    if (!failure.empty()) {
        showingMessage_ = true;
        outputs_.messages.showError(failure);
        showingMessage_ = false;
    }
    busy_ = false;
    fetching_ = false;
    current_ = nullptr;
    if (closeHeldBack_) {
        // Closed during the drawing: what was kept behind the close is
        // dropped, and the window goes now, before anything else can open a
        // message or start another drawing.
        closeHeldBack_ = false;
        waiting_.clear();
        outputs_.closing.closeWindow();
        return;
    }
    if (!waiting_.empty()) {
        const KanjiEntry& next = *waiting_.front();
        waiting_.pop_front();
        start(next, now);
    }
}

bool KanjiSelection::mayClose(Duration now)
{
    if (drawing()) {
        closeHeldBack_ = true;
        resume(now);
        return false;
    }
    waiting_.clear();
    return true;
}

void KanjiSelection::pause(Duration now)
{
    if (rendering())
        renderer_->pause(now);
}

void KanjiSelection::resume(Duration now)
{
    if (rendering())
        renderer_->resume(now);
}

bool KanjiSelection::paused() const { return rendering() && renderer_->paused(); }

void KanjiSelection::stepStroke(Duration now)
{
    if (rendering())
        renderer_->stepStroke(now);
}

void KanjiSelection::replay(Duration now)
{
    if (!replayable_ || !renderer_ || !last_ || fetching_ || showingMessage_)
        return;
    // The labels still show the kanji last selected, which this is.
    busy_ = true;
    current_ = last_;
    renderer_->replay(now);
}

void KanjiSelection::showNumbers(bool shown)
{
    numbersShown_ = shown;
    if (renderer_)
        renderer_->showNumbers(shown);
}

} // namespace suminosuke
