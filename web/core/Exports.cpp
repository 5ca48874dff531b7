// SPDX-License-Identifier: MIT
// The core's entry points for the page (web/site/main.js). The page calls
// them for its input; what they show and play goes back through the page's
// platform (PagePlatform.h, CanvasBoard.h).
//
// The page drives the drawing from its animation frames: it calls
// sm_advance at every frame for as long as that asks for another, and starts
// again when the core wakes it (Module.platform.wake) after input.
#include "CanvasBoard.h"
#include "Catalogue.h"
#include "DialogLayouts.h"
#include "FileError.h"
#include "HintPhrases.h"
#include "InformationTexts.h"
#include "KanjiSelection.h"
#include "MainWindowLayout.h"
#include "PaletteIndex.h"
#include "PagePlatform.h"
#include "ProgramState.h"
#include "SpeedSetting.h"
#include "StrokeNumbersSetting.h"
#include "StrokeModel.h"
#include "WritingSession.h"

#include <emscripten.h>

#include <cmath>
#include <memory>
#include <string>

namespace suminosuke::web {

namespace {

EM_JS(void, page_paint, (const double* shapes, int count), {
    Module.platform.paint(HEAPF64.subarray(shapes >> 3, (shapes >> 3) + count));
});

// The page's shown time in milliseconds (web/site/platform.js).
EM_JS(double, page_shown_time, (), { return Module.platform.shownTime(); });
// Asks the page for animation frames again: something changed the drawing.
EM_JS(void, page_wake, (), { Module.platform.wake(); });
// The buttons of the kanji that wait their turn, in order, as JSON.
EM_JS(void, page_show_waiting, (const char* buttons), { Module.platform.showWaiting(JSON.parse(UTF8ToString(buttons))); });

// Writing mode began, went on to its end or was left: the page shows its
// controls, the sentence and the marks as the core has them.
EM_JS(void, page_writing_changed, (), { Module.platform.writingChanged(); });

EM_JS(void, page_show_speed_dialog, (), { Module.platform.showSpeedDialog(); });
EM_JS(void, page_close_speed_dialog, (), { Module.platform.closeSpeedDialog(); });
EM_JS(void, page_show_working_level, (const char* text), {
    Module.platform.setLabel("Form5-Label1", UTF8ToString(text));
});

// A page has no window to close: the tab is the browser's.
class NoClosing : public WindowClosing {
public:
    void closeWindow() override {}
};

// The default "speed.dat" of the program (data/speed.dat), made part of the
// core at build time.
constexpr const char* DefaultSpeedLine = SUMINOSUKE_DEFAULT_SPEED_LINE;

// The program in the page: its state and the parts that the selection and
// the speed dialog work with, one object for the page's whole life.
class PageProgram {
public:
    PageProgram()
        : speed_(DefaultSpeedLine, messages_),
          selection_(state_, DrawingSources{speed_, strokes_},
                     SelectionOutputs{sound_, labels_, board_, messages_, closing_}),
          speedDialog_(state_.speedLevel, state_.workingLevel, speed_)
    {
        selection_.showNumbers(ReadStrokeNumbersShown(numbersStored_));
    }

    // The teacher's controls, at once.
    void pauseOrGoOn()
    {
        if (selection_.paused())
            selection_.resume(now());
        else
            selection_.pause(now());
        changed();
    }

    void step()
    {
        selection_.stepStroke(now());
        changed();
    }

    void replay()
    {
        selection_.replay(now());
        changed();
    }

    void showNumbers(bool shown)
    {
        selection_.showNumbers(shown);
        changed();
        try {
            SaveStrokeNumbersShown(numbersStored_, shown);
        } catch (const FileError& error) {
            messages_.showError(error.what());
        }
    }

    void greet() { sound_.play("m1.wav"); }

    void select(int button)
    {
        if (const KanjiEntry* entry = EntryOfButton(button)) {
            stopWriting();
            selection_.SelectKanji(*entry, now());
            changed();
        }
    }

    // One animation frame: what is due is drawn and goes to the canvas.
    bool advance()
    {
        bool more = selection_.advance(now()).has_value();
        if (!more && writeAfterDrawing_ && !selection_.drawing()) {
            writeAfterDrawing_ = false;
            startWriting(mode_);
        }
        // Writing mode's cue grows on the same frames.
        if (writing_ && writing_->advance(now()))
            more = true;
        showDrawing();
        return more;
    }

    const KanjiSelection& selection() const { return selection_; }

    // Writing mode for the kanji drawn last (its drawing ends at once).
    bool startWriting(WritingMode mode)
    {
        const KanjiEntry* entry = selection_.writable();
        StrokeModel model = StrokeModelOf(state_.tables);
        if (!entry || model.strokes.empty())
            return false;
        selection_.stopForWriting();
        mode_ = mode;
        writingEntry_ = entry;
        writing_ = std::make_unique<WritingSession>(board_, std::move(model), mode);
        writing_->begin();
        answer(WritingCue::Begin, CueSentence(WritingCue::Begin));
        showDrawing();
        page_writing_changed();
        return true;
    }

    void stopWriting()
    {
        writeAfterDrawing_ = false;
        if (!writing_)
            return;
        writing_.reset();
        writingEntry_ = nullptr;
        sentence_.clear();
        page_writing_changed();
    }

    // The pen on the board, in the canvas's device pixels: 0 down, 1 move,
    // 2 up, 3 cancelled.
    void pen(int phase, double x, double y, double t, double pressure)
    {
        if (!writing_)
            return;
        const TracePoint point{board_.toTwips(x), board_.toTwips(y), t, pressure};
        if (phase == 0)
            writing_->penDown(point);
        else if (phase == 1)
            writing_->penMove(point);
        else if (phase == 3)
            writing_->cancelStroke();
        else if (writing_->penIsDown()) {
            writing_->penMove(point);
            if (const std::optional<LessonStep> step = writing_->penUp())
                judged(*step);
        }
        showDrawing();
    }

    // 0 not writing, 1 writing, 2 ended without a miss, 3 ended with one.
    int writingState() const
    {
        if (!writing_)
            return 0;
        if (!writing_->finished())
            return 1;
        return writing_->withoutAMiss() ? 2 : 3;
    }
    const std::string& sentence() const { return sentence_; }

    void writeAgain()
    {
        if (writing_)
            startWriting(mode_);
    }

    // The next kanji button's kanji is drawn, then written.
    void writeNext()
    {
        if (!writingEntry_)
            return;
        const int next = writingEntry_->button + 1 > LastKanjiButton ? FirstKanjiButton : writingEntry_->button + 1;
        select(next);
        writeAfterDrawing_ = true;
    }

    // The kanji written without a miss, one a line.
    std::string writtenText() const { return written_.text(); }

    void loadWritten()
    {
        const std::string message = written_.load(writtenStorage_);
        if (!message.empty())
            messages_.showError(message);
    }

    void clearWritten()
    {
        try {
            written_.clear(writtenStorage_);
        } catch (const FileError& error) {
            messages_.showError(error.what());
        }
        page_writing_changed();
    }

    void strokeFileFetched(char* bytes, int length, int status)
    {
        strokes_.fetched(bytes, length, status);
        selection_.strokeFileFetched(now());
        changed();
    }

    bool drawing() const { return selection_.drawing(); }

    CanvasBoard& board() { return board_; }

    static Clock::Duration now()
    {
        return Clock::Duration(static_cast<Clock::Duration::rep>(std::llround(page_shown_time() * 1e6)));
    }

    // After input: what it drew shows, and the frames start again.
    void changed()
    {
        showDrawing();
        page_wake();
    }

    void openSpeedDialog()
    {
        try {
            speedDialog_.open();
        } catch (const FileError& error) {
            messages_.showError(error.what());
            return;
        }
        page_show_speed_dialog();
        showWorkingLevel();
    }

    void lowerSpeed()
    {
        speedDialog_.lower();
        showWorkingLevel();
    }

    void raiseSpeed()
    {
        speedDialog_.raise();
        showWorkingLevel();
    }

    void saveSpeed()
    {
        try {
            speedDialog_.save();
        } catch (const FileError& error) {
            messages_.showError(error.what());
            return;
        }
        page_close_speed_dialog();
    }

    std::int16_t speedLevel() const { return state_.speedLevel; }

    // Another tab of the site saved a level: the next drawing or opening of
    // the dialog reads it, so that all tabs follow the last save.
    void forgetSpeedLevel() { state_.speedLevel = 0; }

    // The shapes drawn since the last frame go to the canvas.
    void showDrawing()
    {
        const auto& shapes = board_.pending();
        if (!shapes.empty())
            page_paint(shapes.data(), int(shapes.size()));
        board_.clearPending();
        showWaiting();
    }

private:
    void showWaiting()
    {
        std::string buttons = "[";
        for (const KanjiEntry* entry : selection_.waiting())
            buttons += (buttons.size() > 1 ? "," : "") + std::to_string(entry->button);
        buttons += "]";
        if (buttons == shownWaiting_)
            return;
        shownWaiting_ = buttons;
        page_show_waiting(buttons.c_str());
    }

    void judged(const LessonStep& step)
    {
        page_wake();
        answer(step.cue, step.sentence);
        if (step.finished && writing_->withoutAMiss()) {
            try {
                written_.add(writingEntry_->kanji, writtenStorage_);
            } catch (const FileError& error) {
                // Marked for this visit; the page says it could not keep it.
                messages_.showError(error.what());
            }
        }
        page_writing_changed();
    }

    // The cue's sentence over the board and its sound, which cuts off a
    // sentence still being spoken.
    void answer(WritingCue cue, const std::string& sentence)
    {
        sentence_ = sentence;
        if (const std::string file = CueSoundFile(cue); !file.empty())
            sound_.play(file);
    }

    void showWorkingLevel() { page_show_working_level(std::to_string(speedDialog_.workingLevel()).c_str()); }

    ProgramState state_;
    CanvasBoard board_;
    PageSound sound_;
    PageLabels labels_;
    PageMessages messages_;
    NoClosing closing_;
    SiteStrokeFiles strokes_;
    StoredSpeed speed_;
    KanjiSelection selection_;
    SpeedDialogRules speedDialog_;
    StoredLine numbersStored_{StrokeNumbersFileName};
    std::string shownWaiting_ = "[]";
    std::unique_ptr<WritingSession> writing_;
    const KanjiEntry* writingEntry_ = nullptr;
    WritingMode mode_ = WritingMode::Trace;
    bool writeAfterDrawing_ = false;
    std::string sentence_;
    StoredWritten writtenStorage_;
    WrittenKanji written_;
};

PageProgram& RunningPage()
{
    static PageProgram page;
    return page;
}

// The catalogue as the page lays it out: [{button, kanji, left, top, tab,
// sound}], the sound being the file that a tap on the kanji plays.
std::string CatalogueJson()
{
    std::string json = "[";
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (json.size() > 1)
            json += ',';
        json += "{\"button\":" + std::to_string(entry.button) + ",\"kanji\":\"" + entry.kanji +
                "\",\"left\":" + std::to_string(entry.left) + ",\"top\":" + std::to_string(entry.top) +
                ",\"tab\":" + std::to_string(TabIndexOf(entry)) + ",\"sound\":\"" + SoundFileName(entry) + "\"}";
    }
    return json + "]";
}

// A JSON string: the designs' texts hold no control characters.
std::string Quoted(const char* text)
{
    std::string quoted = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\')
            quoted += '\\';
        quoted += *c;
    }
    return quoted + '"';
}

std::string LayoutJson(const WindowLayout& layout)
{
    std::string json = "{\"caption\":" + Quoted(layout.caption) + ",\"width\":" + std::to_string(layout.clientWidth) +
                       ",\"height\":" + std::to_string(layout.clientHeight) +
                       ",\"left\":" + std::to_string(layout.clientLeft) +
                       ",\"top\":" + std::to_string(layout.clientTop) + ",\"controls\":[";
    for (const ControlPlace& place : layout.controls) {
        if (json.back() != '[')
            json += ',';
        json += "{\"name\":" + Quoted(place.name) + ",\"caption\":" + Quoted(place.caption) +
                ",\"left\":" + std::to_string(place.left) + ",\"top\":" + std::to_string(place.top) +
                ",\"width\":" + std::to_string(place.width) + ",\"height\":" + std::to_string(place.height) + "}";
    }
    return json + "]}";
}

// The windows' design as the page lays it out: {twipsPerPixel, kanjiButton,
// palette: ["#rrggbb"...], menu: [{name, caption, menu}], windows: {Form1: {caption,
// width, height, left, top, controls: [{name, caption, left, top, width, height}]}, ...}}.
std::string DesignJson()
{
    std::string json = "{\"twipsPerPixel\":" + std::to_string(TwipsPerPixel) +
                       ",\"kanjiButton\":" + std::to_string(KanjiButtonSide) + ",\"palette\":[";
    for (std::uint32_t rgb : PaletteColours) {
        // By hand: printf's formatting would add a tenth to the core's size.
        std::string colour = "\"#";
        for (int shift = 20; shift >= 0; shift -= 4)
            colour += "0123456789abcdef"[(rgb >> shift) & 0xF];
        json += (json.back() == '[' ? "" : ",") + colour + "\"";
    }
    json += "],\"menu\":[";
    for (const MenuEntry& entry : MainWindowMenu()) {
        if (json.back() != '[')
            json += ',';
        json += "{\"name\":" + Quoted(entry.name) + ",\"caption\":" + Quoted(entry.caption) +
                ",\"menu\":" + (entry.menu ? Quoted(entry.menu) : std::string("null")) + "}";
    }
    json += "],\"windows\":{";
    for (const WindowLayout* layout :
         {&MainWindowLayout(), &SpeedDialogLayout(), &NotesWindowLayout(), &VersionWindowLayout()}) {
        if (json.back() != '{')
            json += ',';
        json += Quoted(layout->name) + ":" + LayoutJson(*layout);
    }
    return json + "}}";
}

} // namespace

} // namespace suminosuke::web

using suminosuke::web::RunningPage;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sm_catalogue()
{
    static const std::string json = suminosuke::web::CatalogueJson();
    return json.c_str();
}

// The phrases of the hint of a kanji button, joined with "\n", for the
// browser test to lay every hint out.
EMSCRIPTEN_KEEPALIVE const char* sm_hint_phrases(int button)
{
    static std::string phrases;
    phrases.clear();
    for (const suminosuke::KanjiEntry& entry : suminosuke::KanjiCatalogue())
        if (entry.button == button)
            phrases = suminosuke::JoinedPhrases(entry.hint);
    return phrases.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sm_design()
{
    static const std::string json = suminosuke::web::DesignJson();
    return json.c_str();
}

// The texts of 「注 意」 and 「バージョン情報」, their lines joined with "\n".
EMSCRIPTEN_KEEPALIVE const char* sm_notes_text()
{
    static const std::string text = suminosuke::JoinedLines(suminosuke::NotesLines());
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sm_version_text()
{
    static const std::string text = suminosuke::JoinedLines(suminosuke::VersionLines());
    return text.c_str();
}

// The start screen's tap: the greeting, as the main window plays it when it loads.
EMSCRIPTEN_KEEPALIVE void sm_start() { RunningPage().greet(); }

EMSCRIPTEN_KEEPALIVE void sm_press(int button) { RunningPage().select(button); }
EMSCRIPTEN_KEEPALIVE int sm_busy() { return RunningPage().drawing() ? 1 : 0; }
// An animation frame; 1 when the drawing wants the next one.
EMSCRIPTEN_KEEPALIVE int sm_advance() { return RunningPage().advance() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void sm_stroke_file_fetched(char* bytes, int length, int status)
{
    RunningPage().strokeFileFetched(bytes, length, status);
}
// The dots drawn so far; the renderer pauses after every one, so the
// benchmark takes a drawing's nominal time from them.
EMSCRIPTEN_KEEPALIVE double sm_clock_waits() { return double(RunningPage().board().dots()); }

// The teacher's controls.
EMSCRIPTEN_KEEPALIVE void sm_pause_or_go_on() { RunningPage().pauseOrGoOn(); }
EMSCRIPTEN_KEEPALIVE void sm_step() { RunningPage().step(); }
EMSCRIPTEN_KEEPALIVE void sm_replay() { RunningPage().replay(); }
EMSCRIPTEN_KEEPALIVE void sm_numbers(int shown) { RunningPage().showNumbers(shown != 0); }
EMSCRIPTEN_KEEPALIVE int sm_numbers_shown() { return RunningPage().selection().numbersShown() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int sm_paused() { return RunningPage().selection().paused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void sm_board_ratio(double ratio) { RunningPage().board().setRatio(ratio); }
EMSCRIPTEN_KEEPALIVE int sm_board_side() { return RunningPage().board().areaSide() + 2 * RunningPage().board().borderWidth(); }
EMSCRIPTEN_KEEPALIVE int sm_board_border() { return RunningPage().board().borderWidth(); }

EMSCRIPTEN_KEEPALIVE void sm_speed_open() { RunningPage().openSpeedDialog(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_lower() { RunningPage().lowerSpeed(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_raise() { RunningPage().raiseSpeed(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_save() { RunningPage().saveSpeed(); }
EMSCRIPTEN_KEEPALIVE int sm_speed_level() { return RunningPage().speedLevel(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_stored_elsewhere() { RunningPage().forgetSpeedLevel(); }

// Writing the kanji oneself. sm_write_start: 1 trace (「なぞる」), 0 watch
// (「見ないで」); 1 when writing mode began. sm_pen: the pointer in the
// canvas's device pixels, its time in ms and its pressure (negative for
// none); phase 0 down, 1 move, 2 up, 3 cancelled. sm_writing: 0 not writing,
// 1 writing, 2 ended without a miss, 3 ended with one.
EMSCRIPTEN_KEEPALIVE int sm_write_start(int trace)
{
    return RunningPage().startWriting(trace ? suminosuke::WritingMode::Trace : suminosuke::WritingMode::Watch) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void sm_pen(int phase, double x, double y, double t, double pressure)
{
    RunningPage().pen(phase, x, y, t, pressure);
}
EMSCRIPTEN_KEEPALIVE int sm_writing() { return RunningPage().writingState(); }
EMSCRIPTEN_KEEPALIVE const char* sm_writing_sentence() { return RunningPage().sentence().c_str(); }
EMSCRIPTEN_KEEPALIVE void sm_write_again() { RunningPage().writeAgain(); }
EMSCRIPTEN_KEEPALIVE void sm_write_next() { RunningPage().writeNext(); }
EMSCRIPTEN_KEEPALIVE void sm_write_stop() { RunningPage().stopWriting(); }
// The sound files of writing mode's answers, one a line.
EMSCRIPTEN_KEEPALIVE const char* sm_writing_sounds()
{
    static std::string files;
    if (files.empty())
        for (const suminosuke::CueSound& cue : suminosuke::WritingCueSounds())
            files += suminosuke::CueSoundFile(cue.cue) + '\n';
    return files.c_str();
}
// The kanji written without a miss, one a line; read from the page's
// storage at the first call.
EMSCRIPTEN_KEEPALIVE const char* sm_written()
{
    static std::string text;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        RunningPage().loadWritten();
    }
    text = RunningPage().writtenText();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void sm_written_clear() { RunningPage().clearWritten(); }

} // extern "C"
