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
#include "FileError.h"
#include "InformationTexts.h"
#include "KanjiSelection.h"
#include "PagePlatform.h"
#include "ProgramState.h"
#include "SpeedSetting.h"

#include <emscripten.h>

#include <cmath>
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
    }

    void greet() { sound_.play("m1.wav"); }

    void select(int button)
    {
        if (const KanjiEntry* entry = EntryOfButton(button)) {
            selection_.SelectKanji(*entry, now());
            changed();
        }
    }

    // One animation frame: what is due is drawn and goes to the canvas.
    bool advance()
    {
        const bool more = selection_.advance(now()).has_value();
        showDrawing();
        return more;
    }

    void strokeFileFetched(char* bytes, int length, int status)
    {
        strokes_.fetched(bytes, length, status);
        selection_.strokeFileFetched(now());
        changed();
    }

    bool drawing() const { return selection_.drawing(); }
    KanjiSelection& selection() { return selection_; }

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

    // The shapes drawn since the last frame go to the canvas.
    void showDrawing()
    {
        const auto& shapes = board_.pending();
        if (!shapes.empty())
            page_paint(shapes.data(), int(shapes.size()));
        board_.clearPending();
    }

private:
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
};

PageProgram& RunningPage()
{
    static PageProgram page;
    return page;
}

// The catalogue as the page lays it out: [{button, kanji, left, top, tab}].
std::string CatalogueJson()
{
    std::string json = "[";
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (json.size() > 1)
            json += ',';
        json += "{\"button\":" + std::to_string(entry.button) + ",\"kanji\":\"" + entry.kanji +
                "\",\"left\":" + std::to_string(entry.left) + ",\"top\":" + std::to_string(entry.top) +
                ",\"tab\":" + std::to_string(TabIndexOf(entry)) + "}";
    }
    return json + "]";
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

EMSCRIPTEN_KEEPALIVE void sm_board_ratio(double ratio) { RunningPage().board().setRatio(ratio); }
EMSCRIPTEN_KEEPALIVE int sm_board_side() { return RunningPage().board().areaSide() + 2 * RunningPage().board().borderWidth(); }
EMSCRIPTEN_KEEPALIVE int sm_board_border() { return RunningPage().board().borderWidth(); }

EMSCRIPTEN_KEEPALIVE void sm_speed_open() { RunningPage().openSpeedDialog(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_lower() { RunningPage().lowerSpeed(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_raise() { RunningPage().raiseSpeed(); }
EMSCRIPTEN_KEEPALIVE void sm_speed_save() { RunningPage().saveSpeed(); }
EMSCRIPTEN_KEEPALIVE int sm_speed_level() { return RunningPage().speedLevel(); }

} // extern "C"
