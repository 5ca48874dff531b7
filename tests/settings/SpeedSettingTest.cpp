// SPDX-License-Identifier: MIT
// The speed dialog's rules and the stored speed line, over a stored line in
// memory, as a browser keeps it.

#include "FileError.h"
#include "SpeedSetting.h"
#include "SpeedStorage.h"
#include "SpeedText.h"
#include "StrokeNumbersSetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace suminosuke;

namespace {

// A stored line in memory that counts its reads and writes; with nothing
// stored, or told to fail, it throws as a missing or unwritable file does.
class StoredLine : public SpeedStorage {
public:
    // With nothing in it the line counts as missing and read() throws; an empty string is still a
    // stored line and is handed back as it is.
    std::optional<std::string> bytes;
    bool refuseWrites = false;
    int reads = 0;
    int writes = 0;

    const std::string& name() const override { return name_; }
    std::string read() override
    {
        // Counted before the check, so a read that throws counts as well.
        ++reads;
        if (!bytes)
            throw FileError("「speed.dat」が見つかりません。");
        return *bytes;
    }
    void write(const std::string& line) override
    {
        // Counts attempts, not successes. A refused write throws before the assignment below, so
        // the old line survives, as the tests of failed saves expect.
        ++writes;
        if (refuseWrites)
            throw FileError("「speed.dat」に書きこめません：ディスクがいっぱいです。");
        bytes = line;
    }

private:
    std::string name_ = "speed.dat";
};

class SpeedDialogRulesTest : public ::testing::Test {
protected:
    StoredLine stored;
    // Zero stands for "not loaded yet", so the first open() of a test reads the stored line. Each
    // test gets a fresh fixture, and nothing carries over.
    std::int16_t speedLevel = 0;
    std::int16_t workingLevel = 0;
    // Has to stay below the members it is built from, because members are initialised in the order
    // of their declaration. The rules write through to both levels, which lets the tests check
    // them from outside.
    SpeedDialogRules rules{speedLevel, workingLevel, stored};

    // Takes a pointer to the member function, so raise and lower share one loop.
    void steps(int count, void (SpeedDialogRules::*step)())
    {
        for (int i = 0; i < count; ++i)
            (rules.*step)();
    }
};

TEST_F(SpeedDialogRulesTest, OpeningLoadsTheLevelOnceAndShowsIt)
{
    stored.bytes = " 7 \r\n";
    rules.open();
    EXPECT_EQ(speedLevel, 7);
    EXPECT_EQ(rules.workingLevel(), 7);
    EXPECT_EQ(workingLevel, 7) << "the working level is the program-wide one";
    rules.open();
    EXPECT_EQ(stored.reads, 1) << "a loaded level is not read again";
}

TEST_F(SpeedDialogRulesTest, LeftTriangleLowersToOneRightTriangleRaisesToThirtyTwo)
{
    stored.bytes = " 2 \r\n";
    rules.open();
    rules.lower();
    EXPECT_EQ(rules.workingLevel(), 1);
    rules.lower();
    EXPECT_EQ(rules.workingLevel(), 1) << "lowering at 1 leaves 1";
    // From 1, 31 steps reach 32; the other nine must leave the level there.
    steps(40, &SpeedDialogRules::raise);
    EXPECT_EQ(rules.workingLevel(), 32);
    rules.lower();
    EXPECT_EQ(rules.workingLevel(), 31);
    EXPECT_EQ(speedLevel, 2) << "steps do not touch the speed level";
    EXPECT_EQ(stored.writes, 0);
}

TEST_F(SpeedDialogRulesTest, RaisingFromAStoredZeroOrBelowSkipsZero)
{
    for (const char* line : {"0", "-1"}) {
        // Back to "not loaded", so that open() reads this round's line instead of keeping an
        // earlier level.
        speedLevel = 0;
        stored.bytes = line;
        rules.open();
        EXPECT_EQ(rules.workingLevel(), std::stoi(line));
        // From 0 a step gives 1 in the plain way; from -1 it would give 0, so here the step has to
        // pass over it.
        rules.raise();
        EXPECT_EQ(rules.workingLevel(), 1) << "raising from " << line;
    }
}

TEST_F(SpeedDialogRulesTest, SavingStoresTheLineAndPutsTheLevelIntoEffect)
{
    stored.bytes = " 5 \r\n";
    rules.open();
    steps(7, &SpeedDialogRules::raise);
    rules.save();
    EXPECT_EQ(stored.bytes, " 12 \r\n");
    EXPECT_EQ(speedLevel, 12);
    // The saved 12 now comes from the speed level: the count of reads below stays at the one made
    // by the first opening.
    rules.open();
    EXPECT_EQ(rules.workingLevel(), 12);
    EXPECT_EQ(stored.reads, 1);
}

TEST_F(SpeedDialogRulesTest, CancelledStepsAreDroppedAtTheNextOpening)
{
    stored.bytes = " 5 \r\n";
    rules.open();
    steps(3, &SpeedDialogRules::lower);
    EXPECT_EQ(rules.workingLevel(), 2);
    // No cancel call is needed on the rules: opening again sets the working level from the speed
    // level, so the 2 becomes 5 again.
    rules.open();
    EXPECT_EQ(rules.workingLevel(), 5);
    EXPECT_EQ(speedLevel, 5);
    EXPECT_EQ(stored.bytes, " 5 \r\n");
    EXPECT_EQ(stored.writes, 0);
}

TEST_F(SpeedDialogRulesTest, FailedSaveKeepsTheSpeedLevelAndTheStoredLine)
{
    stored.bytes = " 5 \r\n";
    rules.open();
    rules.raise();
    stored.refuseWrites = true;
    // The write has to come before the speed level changes. In the other order a refused write
    // would leave 6 in effect while the stored line still says 5.
    EXPECT_THROW(rules.save(), FileError);
    EXPECT_EQ(speedLevel, 5);
    EXPECT_EQ(rules.workingLevel(), 6) << "the dialog stays open with its steps";
    EXPECT_EQ(stored.bytes, " 5 \r\n");
    stored.refuseWrites = false;
    // The working 6 outlived the failure, so a second try needs no new opening and no new step.
    rules.save();
    EXPECT_EQ(speedLevel, 6);
}

TEST_F(SpeedDialogRulesTest, FailedOpeningLeavesBothLevelsAndTriesAgainNextTime)
{
    // A value unlike both 0 and the stored levels, so a failed opening that touched the working
    // level would show.
    workingLevel = 3;
    // The first fails in read(), the second is read but is no number; callers see a FileError for
    // both.
    for (const std::optional<std::string>& broken : {std::optional<std::string>(), std::optional<std::string>("fast")}) {
        stored.bytes = broken;
        EXPECT_THROW(rules.open(), FileError);
        EXPECT_EQ(speedLevel, 0);
        EXPECT_EQ(workingLevel, 3);
    }
    stored.bytes = " 4 \r\n";
    rules.open();
    EXPECT_EQ(rules.workingLevel(), 4);
    // Two failed readings and the good one.
    EXPECT_EQ(stored.reads, 3);
}

TEST(SpeedLevelTest, StoredZeroCountsAsNotLoadedAndIsReadEveryTime)
{
    StoredLine stored;
    stored.bytes = "0";
    std::int16_t level = 0;
    LoadSpeedLevel(level, stored);
    // A stored 0 cannot be told from the "not loaded" mark, so this second call goes to the store
    // again.
    LoadSpeedLevel(level, stored);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(stored.reads, 2);
}

// The rules of the stored text, which a browser's storage and the desktop's
// file share; the file's own guards are SpeedFileTest's.
TEST(SpeedTextTest, ReadsTheFirstNumberAndNamesTheStoreInMessages)
{
    // A case without a level is one that must be refused, with exactly this message.
    struct Case {
        std::string text;
        std::optional<std::int16_t> level;
        std::string message;
    };
    const std::string wrong = "「speed.dat」の1行目が正しくありません：";
    for (const Case& c : {
             // Line ends and blanks before the number are passed over, and a comma or a blank ends
             // it. A fraction is refused rather than cut to 2, and -32769 lies just one below the
             // 16-bit range.
             Case{" 7 \r\n", 7, ""},
             Case{"\r\n\n -3,9", -3, ""},
             Case{"+32767 rest", 32767, ""},
             Case{"", std::nullopt, "「speed.dat」が空です。"},
             Case{" \r\n", std::nullopt, "「speed.dat」に数が書かれていません。"},
             Case{"2.5", std::nullopt, wrong + "整数のはずのところに「2.5」があります。"},
             Case{"-32769", std::nullopt, wrong + "「-32769」は-32768から32767までの範囲をこえています。"},
         }) {
        if (c.level) {
            EXPECT_EQ(ParseSpeedText(c.text, "speed.dat"), *c.level) << c.text;
            continue;
        }
        try {
            ParseSpeedText(c.text, "speed.dat");
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "read a level from \"" << c.text << "\"";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(SpeedTextTest, StoredLineReadsBackAsItsLevel)
{
    for (const std::int16_t level : {1, 5, 12, 32, 0, -1, -32768, 32767}) {
        const std::string line = SpeedFileLine(level);
        EXPECT_EQ(ParseSpeedText(line, "speed.dat"), level) << line;
        FirstItemScan scan;
        // The line as written must be enough for the scan to know that the number has ended.
        EXPECT_TRUE(scan.complete(line)) << "the line holds its whole number: " << line;
    }
    // The first column belongs to the sign: a blank for 12, the minus itself for -1.
    EXPECT_EQ(SpeedFileLine(12), " 12 \r\n");
    EXPECT_EQ(SpeedFileLine(-1), "-1 \r\n");
}

} // namespace

TEST(StrokeNumbersSettingTest, OnlyAStoredOneShowsTheNumbersAndNothingStoredStopsTheProgram)
{
    const struct {
        std::optional<std::string> stored;
        bool shown;
    } cases[] = {
        {" 1 \r\n", true}, {"1", true}, {" 0 \r\n", false}, {" 2 \r\n", false},
        {"yes", false},    {"", false}, {std::nullopt, false},
    };
    for (const auto& c : cases) {
        StoredLine line;
        // With nothing stored read() throws, so the reader has to turn the FileError into "not
        // shown"; one that escaped would fail the test.
        line.bytes = c.stored;
        EXPECT_EQ(ReadStrokeNumbersShown(line), c.shown) << (c.stored ? *c.stored : "(nothing)");
    }
}

TEST(StrokeNumbersSettingTest, SavingStoresTheSpeedFilesLineAndAFailureIsReported)
{
    StoredLine line;
    SaveStrokeNumbersShown(line, true);
    EXPECT_EQ(line.bytes, " 1 \r\n");
    SaveStrokeNumbersShown(line, false);
    EXPECT_EQ(line.bytes, " 0 \r\n");
    // Unlike the reading, a save lets the error through to its caller, and the earlier 0 stays
    // stored.
    line.refuseWrites = true;
    EXPECT_THROW(SaveStrokeNumbersShown(line, true), FileError);
    EXPECT_EQ(line.bytes, " 0 \r\n");
}
