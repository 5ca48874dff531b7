// SPDX-License-Identifier: MIT
// The kanji selection apart from any window: sound, labels, drawing and
// failure message, selections that come during a drawing, and a close.

#include "Catalogue.h"
#include "Clock.h"
#include "FileError.h"
#include "KanjiSelection.h"
#include "MessageDisplay.h"
#include "ProgramState.h"
#include "SelectionLabels.h"
#include "SoundOutput.h"
#include "SpeedStorage.h"
#include "StrokeSource.h"
#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace suminosuke;

namespace {

// One straight stroke from (x1, y1) to (x2, y2) in twips, written with a
// shape below 2 and above, so that it grows on either side of 2.
std::string strokeFile(int x1, int y1, int x2, int y2)
{
    // Each coordinate is written three times as large: strokeFile(900, 300, 900, 360) gives the
    // record "2700, 900, 2700, 1080". The StrokeFileCutShort case below is this record cut off
    // after its third number.
    const std::string record = std::to_string(x1 * 3) + ", " + std::to_string(y1 * 3) + ", " +
                               std::to_string(x2 * 3) + ", " + std::to_string(y2 * 3);
    return "1\r\n1, " + record + ", 1, 0, 0, 7, 0, 0\r\n2, " + record + ", 3, 0, 0, 7, 0, 0\r\n3, 99999\r\n99999\r\n";
}

// Compares by text and dereferences the match directly, so the kanji asked for must be in the
// catalogue.
const KanjiEntry& EntryOf(const std::string& kanji)
{
    const auto& catalogue = KanjiCatalogue();
    return *std::find_if(catalogue.begin(), catalogue.end(), [&](const KanjiEntry& e) { return e.kanji == kanji; });
}

// Every output of the selection writes one line into a shared log, so that
// a test sees what happened in which order.
class Recorder : public SoundOutput, public SelectionLabels, public MessageDisplay, public WindowClosing, public Surface {
public:
    std::vector<std::string> log;
    // Told of every dot once it is drawn.
    std::function<void()> afterDot;
    // Runs while a message is shown, as a modal message box serves events.
    std::function<void()> whileMessageShows;

    // The first word of a line tells which output wrote it, and linesStartingWith picks lines by
    // it. "hint" alone would match the colour line too, so the tests ask for "hint colour".
    void play(const std::string& fileName) override { log.push_back("sound " + fileName); }
    void setStrokeCount(const std::string& text) override { log.push_back("count " + text); }
    void setOnReading(const std::string& text) override { log.push_back("on " + text); }
    void setKunReading(const std::string& text) override { log.push_back("kun " + text); }
    void setHintColour(int paletteIndex) override { log.push_back("hint colour " + std::to_string(paletteIndex)); }
    void setHint(const std::string& text) override { log.push_back("hint " + text); }
    void showError(const std::string& text) override
    {
        // Logged before the callback runs, so whatever the callback causes comes after the message
        // in the log. An empty std::function throws when called, hence the check.
        log.push_back("message " + text);
        if (whileMessageShows)
            whileMessageShows();
    }
    void closeWindow() override { log.push_back("close"); }

    void setBackColour(int colour) override { log.push_back("board back " + std::to_string(colour)); }
    // The colour is left out of the line, as are the coordinates of lines, dots and arcs below:
    // the log shows the kind and order of board calls, not their geometry.
    void setFillColour(int) override { log.push_back("board fill"); }
    void setFillSolid() override { log.push_back("board solid"); }
    void drawLine(double, double, double, double, int) override { log.push_back("board line"); }
    void drawCircle(double, double, double) override
    {
        // The dot is in the log before afterDot runs, so an action that throws or selects another
        // kanji finds it already recorded.
        log.push_back("board dot");
        if (afterDot)
            afterDot();
    }
    void drawArc(double, double, double, int, double, double, double) override { log.push_back("board arc"); }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
};

// The front end's timer, run through at once: the time jumps to every due
// time. The renderer pauses after every dot, and a test may act at a given
// pause, as input reaching a front end during a drawing would; the action
// runs inside the drawing, right after its dot.
class SteppingClock {
public:
    int waits = 0;
    // Keyed by the value of waits after the dot is counted, so 1 is the first dot. The count runs
    // on from one drawing to the next, so an action fires once unless a test sets waits back.
    std::map<int, std::function<void()>> atWait;

    Clock::Duration now() const { return now_; }
    void dotDrawn()
    {
        ++waits;
        // An exception thrown by the action passes through drawCircle into the drawing, which is
        // how a test makes a drawing fail midway.
        if (auto action = atWait.find(waits); action != atWait.end())
            action->second();
    }
    void run(KanjiSelection& selection)
    {
        // An action may call select, which comes back here while the outer loop is still inside
        // advance. The inner call returns at once and leaves the work to the outer loop, so
        // advance is not entered a second time.
        if (running_)
            return;
        running_ = true;
        // An empty result ends the loop; otherwise it holds the time of the next call. std::max
        // keeps time from running backwards: at 50, a call due at 40 is made at 50.
        while (const NextCall next = selection.advance(now_))
            now_ = std::max(now_, *next);
        running_ = false;
    }

private:
    Clock::Duration now_{0};
    bool running_ = false;
};

// The speed file held in memory. Empty bytes stand for a missing file, and read then throws the
// FileError whose text the SpeedLevelMissing case expects.
class StoredSpeed : public SpeedStorage {
public:
    // The blanks and the line end around the digit are part of what the reader must accept: the
    // tests expect level 2 from this.
    std::optional<std::string> bytes = std::string(" 2 \r\n");
    int reads = 0;

    const std::string& name() const override { return name_; }
    std::string read() override
    {
        // Counted before the check, so a failed read counts as well.
        ++reads;
        if (!bytes)
            throw FileError("「speed.dat」が見つかりません。");
        return *bytes;
    }
    void write(const std::string& line) override { bytes = line; }

private:
    std::string name_ = "speed.dat";
};

class StoredStrokeFiles : public StrokeFiles {
public:
    // One level and one upright stroke, 40 and 60 twips long. The tests measure how many dots each
    // takes with waitsOf instead of assuming a number.
    std::map<std::string, std::string> files{{"活.mem", strokeFile(300, 300, 340, 300)},
                                             {"走.mem", strokeFile(900, 300, 900, 360)}};
    std::vector<std::string> reads;

    std::string read(const std::string& fileName) override
    {
        // Recorded before the lookup, so a request for a missing file shows up too.
        reads.push_back(fileName);
        const auto file = files.find(fileName);
        if (file == files.end())
            throw FileError("「" + fileName + "」が見つかりません。");
        return file->second;
    }
};

class KanjiSelectionTest : public ::testing::Test {
protected:
    ProgramState state;
    StoredSpeed speed;
    StoredStrokeFiles strokes;
    Recorder out;
    SteppingClock clock;
    // Declared last because members are built in order of declaration and this one is given those
    // above. The same recorder serves as all five outputs, which puts their calls into one common
    // order.
    KanjiSelection selection{state, {speed, strokes}, {out, out, out, out, out}};

    void SetUp() override { out.afterDot = [this] { clock.dotDrawn(); }; }

    // Outside a drawing this returns once everything selected has been drawn. Called from an
    // action at a pause, run returns at once and the kanji can at most be kept for later.
    void select(const char* kanji)
    {
        selection.SelectKanji(EntryOf(kanji), clock.now());
        clock.run(selection);
    }

    // The waits that one drawing of the kanji takes on its own.
    int waitsOf(const char* kanji)
    {
        // A state, recorder and clock of its own keep the test's log, count and actions untouched.
        // The files are shared, so the measurement adds to their reads and sees any change a test
        // has made to them.
        ProgramState otherState;
        Recorder otherOut;
        SteppingClock otherClock;
        otherOut.afterDot = [&] { otherClock.dotDrawn(); };
        KanjiSelection other{otherState, {speed, strokes}, {otherOut, otherOut, otherOut, otherOut, otherOut}};
        other.SelectKanji(EntryOf(kanji), otherClock.now());
        otherClock.run(other);
        return otherClock.waits;
    }
};

TEST_F(KanjiSelectionTest, SoundThenTheFourLabelsThenTheDrawing)
{
    select("活");
    // Must stop the test when it fails, because the next line copies eight entries without looking
    // at the size.
    ASSERT_GE(out.log.size(), 8u);
    const std::vector<std::string> first(out.log.begin(), out.log.begin() + 8);
    EXPECT_EQ(first, (std::vector<std::string>{"sound 活.wav", "count ９", "on カツ", "kun ", "hint colour 12",
                                               "hint 右からはらう。", "board back 15", "board line"}));
    EXPECT_EQ(state.strokeFileName, "活.mem");
    EXPECT_EQ(strokes.reads, std::vector<std::string>{"活.mem"});
    EXPECT_FALSE(out.linesStartingWith("board dot").empty());
    EXPECT_TRUE(out.linesStartingWith("message").empty());
    // More than one dot means that an action at pause 1 falls inside the drawing, with dots still
    // to come; the tests below rely on that.
    EXPECT_GT(clock.waits, 1);
    EXPECT_FALSE(selection.drawing());
}

TEST_F(KanjiSelectionTest, EverySelectionSetsEveryLabelAgainAndDrawsAgain)
{
    // A different kanji first, then the same one twice: a repeat is dropped only while its kanji
    // is being drawn or waits, not once the drawing is over.
    select("走");
    select("活");
    select("活");
    EXPECT_EQ(out.linesStartingWith("sound"), (std::vector<std::string>{"sound 走.wav", "sound 活.wav", "sound 活.wav"}));
    // The line for 活 has no reading after the prefix but must still be there, or the label would
    // go on showing はし（る）.
    EXPECT_EQ(out.linesStartingWith("kun"), (std::vector<std::string>{"kun はし（る）", "kun ", "kun "}));
    EXPECT_EQ(out.linesStartingWith("hint colour").size(), 3u);
    EXPECT_EQ(out.linesStartingWith("board back").size(), 3u);
    EXPECT_EQ(speed.reads, 1) << "the speed level is read by the first drawing only";
    EXPECT_EQ(state.speedLevel, 2);
}

// breakIt is a plain function pointer, so its lambdas capture nothing and spoil only the two
// stores handed to them.
struct FailureCase {
    const char* name;
    void (*breakIt)(StoredSpeed&, StoredStrokeFiles&);
    std::string message;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SelectionFailureTest : public KanjiSelectionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SelectionFailureTest, ShowsOneMessageAfterTheLabelsAndLeavesTheBoard)
{
    // Must come before the first selection, since the speed level is not read again after a
    // drawing has succeeded.
    GetParam().breakIt(speed, strokes);
    select("走");
    // The whole log is compared, so a single board call before the failure would break the test:
    // the files are read before the board is touched.
    EXPECT_EQ(out.log, (std::vector<std::string>{"sound 走.wav", "count ７", "on ソウ", "kun はし（る）", "hint colour 12",
                                                 "hint 上の横ぼうより長くしてね。", "message " + GetParam().message}));
    EXPECT_EQ(clock.waits, 0);

    // The selection goes on: once the files are right, the next one draws.
    speed = StoredSpeed();
    // Assigning to the same objects lets the existing selection see the repaired files. A failed
    // read of the speed level must therefore not count as done.
    strokes = StoredStrokeFiles();
    out.log.clear();
    select("走");
    EXPECT_TRUE(out.linesStartingWith("message").empty());
    EXPECT_FALSE(out.linesStartingWith("board dot").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SelectionFailureTest,
    ::testing::Values(
        FailureCase{"StrokeFileMissing", [](StoredSpeed&, StoredStrokeFiles& s) { s.files.erase("走.mem"); },
                    "「走.mem」が見つかりません。"},
        FailureCase{"StrokeFileCutShort",
                    [](StoredSpeed&, StoredStrokeFiles& s) { s.files["走.mem"] = "1\r\n1, 2700, 900, 2700"; },
                    "「走.mem」は2行目で終わっています：1番目の線の Y2 がありません。"},
        FailureCase{"SpeedLevelMissing", [](StoredSpeed& s, StoredStrokeFiles&) { s.bytes.reset(); },
                    "「speed.dat」が見つかりません。"},
        FailureCase{"SpeedLevelBroken", [](StoredSpeed& s, StoredStrokeFiles&) { s.bytes = "fast"; },
                    "「speed.dat」の1行目が正しくありません：整数のはずのところに「fast」があります。"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(KanjiSelectionTest, UnexpectedFailureInTheDrawingNamesTheKanji)
{
    // Thrown at the second dot, when part of the kanji is already on the board; the failure below
    // comes at the first.
    clock.atWait[2] = [] { throw std::bad_alloc(); };
    select("走");
    clock.atWait.clear();
    // The count has already reached 2, so without this the action at 1 would not fire.
    clock.waits = 0;
    clock.atWait[1] = [] { throw std::logic_error("broken clock"); };
    select("走");
    EXPECT_EQ(out.linesStartingWith("message"),
              (std::vector<std::string>{"message 「走」を描くためのメモリが足りません。",
                                        "message 「走」を描いているときに思いがけないエラーが起きました（broken clock）。"}));
    EXPECT_FALSE(selection.drawing());
}

// Input reaches the front end during a drawing: each selection clicked
// meanwhile runs whole once the one before it is drawn, in order; a kanji
// that is being drawn or already waits is not kept again.
TEST_F(KanjiSelectionTest, SelectionsDuringADrawingRunAfterItInOrder)
{
    const int waitsOfKatsu = waitsOf("活");
    const int waitsOfSou = waitsOf("走");
    const struct {
        std::vector<const char*> during;
        std::vector<const char*> waiting; // what waits once they are clicked
    } cases[] = {
        {{"走"}, {"走"}},
        {{"活"}, {}},
        {{"走", "活"}, {"走"}},
        {{"走", "走", "活", "走"}, {"走"}},
    };
    for (const auto& c : cases) {
        out.log.clear();
        clock.waits = 0;
        // Filled from inside the drawing, because the queue is empty again by the time the outer
        // select returns.
        std::vector<const char*> waiting;
        clock.atWait[1] = [&] {
            for (const char* kanji : c.during)
                select(kanji);
            EXPECT_EQ(out.linesStartingWith("sound").size(), 1u) << "nothing starts during the drawing";
            for (const KanjiEntry* entry : selection.waiting())
                waiting.push_back(entry->kanji);
        };
        select("活");
        // The action refers to locals of this round and must not outlive it.
        clock.atWait.clear();

        ASSERT_EQ(waiting.size(), c.waiting.size());
        for (std::size_t i = 0; i < waiting.size(); ++i)
            EXPECT_EQ(std::string(waiting[i]), c.waiting[i]);
        std::vector<std::string> sounds{"sound 活.wav"};
        for (const char* kanji : c.waiting)
            sounds.push_back(std::string("sound ") + kanji + ".wav");
        EXPECT_EQ(out.linesStartingWith("sound"), sounds);
        // For the clicks 走, 活 the sum is one drawing of each: the 活 that started it and the 走 that
        // waited. The clicked 活 adds nothing, as it was being drawn.
        int expectedWaits = waitsOfKatsu;
        for (const char* kanji : c.waiting)
            expectedWaits += std::string(kanji) == "活" ? waitsOfKatsu : waitsOfSou;
        EXPECT_EQ(clock.waits, expectedWaits);
        EXPECT_TRUE(selection.waiting().empty());
        // Each selection's sound comes after the whole drawing before it.
        std::size_t lastSound = 0;
        for (std::size_t i = 0; i < out.log.size(); ++i)
            if (out.log[i].rfind("sound", 0) == 0) {
                // The first sound has no line before it. Any later one must directly follow a dot,
                // so no label or message may slip in between two selections.
                if (i > 0) {
                    EXPECT_EQ(out.log[i - 1], "board dot") << "sound at line " << i;
                }
                lastSound = i;
            }
        const std::string last = c.waiting.empty() ? "活" : c.waiting.back();
        // Two lines after a sound, past the stroke count, stands the on reading, which shows whose
        // labels were set last.
        EXPECT_EQ(out.log[lastSound + 2], std::string("on ") + (last == "活" ? "カツ" : "ソウ"));
    }
}

TEST_F(KanjiSelectionTest, CloseDuringADrawingWaitsForItsEndAndDropsWhatCameMeanwhile)
{
    const int waitsOfKatsu = waitsOf("活");
    // 走 is already kept when the close is asked for. The refusal is remembered: closeWindow is
    // called once the drawing has ended, and 走 gets neither sound nor dots.
    clock.atWait[1] = [&] {
        select("走");
        EXPECT_FALSE(selection.mayClose());
        select("活");
        EXPECT_TRUE(out.linesStartingWith("close").empty()) << "the window outlives the drawing";
    };
    select("活");
    EXPECT_EQ(clock.waits, waitsOfKatsu) << "the drawing runs to its end";
    EXPECT_EQ(out.log.back(), "close");
    EXPECT_EQ(out.linesStartingWith("close").size(), 1u);
    EXPECT_EQ(out.linesStartingWith("sound"), std::vector<std::string>{"sound 活.wav"});
    EXPECT_TRUE(out.linesStartingWith("message").empty());

    // Between drawings a close may go at once; the selection closes nothing itself.
    EXPECT_TRUE(selection.mayClose());
    EXPECT_EQ(out.linesStartingWith("close").size(), 1u);
}

TEST_F(KanjiSelectionTest, CloseDuringAFailedDrawingShowsNoMessage)
{
    // The close comes during the first drawing; the one kept behind it would fail.
    strokes.files.erase("走.mem");
    // The answer of mayClose is not needed here; asking is what makes the selection drop 走 before
    // its missing file is read.
    clock.atWait[1] = [&] {
        select("走");
        selection.mayClose();
    };
    select("活");
    EXPECT_EQ(out.log.back(), "close");
    EXPECT_TRUE(out.linesStartingWith("message").empty());
    EXPECT_EQ(out.linesStartingWith("sound"), std::vector<std::string>{"sound 活.wav"});
}

TEST_F(KanjiSelectionTest, CloseAcceptedWhileAFailureIsShownDropsWhatWaits)
{
    strokes.files.erase("走.mem");
    clock.atWait[1] = [&] {
        select("走");
        select("活");
    };
    // Starts as false, so the test also fails if no message is ever shown and the callback never
    // runs.
    bool mayClose = false;
    out.whileMessageShows = [&] { mayClose = selection.mayClose(); };
    select("活");
    EXPECT_TRUE(mayClose) << "no drawing runs while the message shows";
    // The sound of 走 shows that its selection had begun and failed only at its file, after the
    // drawing of 活 was complete.
    EXPECT_EQ(out.linesStartingWith("sound"), (std::vector<std::string>{"sound 活.wav", "sound 走.wav"}));
    EXPECT_TRUE(out.linesStartingWith("close").empty()) << "an accepted close is the front end's to carry out";
}

} // namespace
