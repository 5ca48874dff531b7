// SPDX-License-Identifier: MIT
// The reader's two entries: a file of the working directory, and a file's
// bytes that a browser has fetched. Both give the same tables and the same
// messages, and a drawing from either source is the same drawing.

#include "AnimateStrokes.h"
#include "FileError.h"
#include "SpeedStorage.h"
#include "StrokeFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <tuple>

namespace suminosuke {
namespace {

const std::string FileName = "活.mem";

struct Outcome {
    StrokeTables tables;
    std::optional<std::string> error;
};

template <typename Read>
Outcome ReadWith(Read read)
{
    Outcome outcome;
    try {
        read(outcome.tables);
    } catch (const FileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

std::array<float, 10> fields(const StrokeRecord& r)
{
    return {r.X1, r.Y1, r.X2, r.Y2, r.Shape, r.Spare, r.Radius, r.Colour, r.Filled, r.Aspect};
}

auto fields(const CaptionRecord& r) { return std::tie(r.First, r.Second, r.Colour, r.Text); }

void ExpectSameTables(const StrokeTables& a, const StrokeTables& b)
{
    for (int k = 1; k <= MaxStrokeRecords; ++k)
        ASSERT_EQ(fields(a.stroke(k)), fields(b.stroke(k))) << "stroke record " << k;
    for (int j = 1; j <= MaxCaptionRecords; ++j)
        ASSERT_EQ(fields(a.caption(j)), fields(b.caption(j))) << "caption record " << j;
}

struct TextCase {
    const char* name;
    std::string bytes;
    bool fails;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class StrokeTextTest : public test::InTemporaryDirectory, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StrokeTextTest, TextEntryReadsAsTheFileEntry)
{
    const std::string& bytes = GetParam().bytes;
    writeFile(FileName, bytes);
    const Outcome fromFile = ReadWith([](StrokeTables& t) { LoadStrokeFile(FileName, t); });
    const Outcome fromText = ReadWith([&](StrokeTables& t) { ReadStrokeText(bytes, FileName, t); });
    EXPECT_EQ(fromFile.error.has_value(), GetParam().fails) << fromFile.error.value_or("read");
    EXPECT_EQ(fromText.error, fromFile.error);
    ExpectSameTables(fromText.tables, fromFile.tables);
}

const std::string Stroke = "1, 900, 900, 3000, 900, 1, 0, 0, 7, 0, 0";

INSTANTIATE_TEST_SUITE_P(
    Contents, StrokeTextTest,
    ::testing::Values(
        TextCase{"OneStrokeAndACaption", "1\r\n" + Stroke + "\r\n2, 99999\r\n3, 4, 0, \"上, 下\"\r\n99999\r\n", false},
        TextCase{"ByteOrderMarkAndLoneCrAndLf", "\xEF\xBB\xBF" "1\r" + Stroke + "\n2, 99999\r99999", false},
        TextCase{"ConnectorAndCircleMark", "1\r\n1,300,601,3000,600,2,0,150,7,0,0\r\n"
                                           "2,900,900,1.5708,3.1416,4,0,300,6,0,0.5\r\n3,99999\r\n99999\r\n", false},
        TextCase{"Empty", "", true},
        TextCase{"CutShortInAStroke", "1\r\n1, 2700, 900, 2700", true},
        TextCase{"WordForANumber", "1\r\n1, abc, 900\r\n", true},
        TextCase{"CoordinateOutOfRange", "1\r\n1, 90000, 0, 0, 0, 1, 0, 0, 7, 0, 0\r\n", true},
        TextCase{"TextNotClosed", "1\r\n1, 99999\r\n1, 2, 3, \"open\r\n", true},
        TextCase{"TooManyDots", "1\r\n1, -29000, 0, 29000, 0, 1, 0, 0, 7, 0, 0\r\n"
                                "2, -29000, 3, 29000, 3, 1, 0, 0, 7, 0, 0\r\n3, 99999\r\n99999\r\n", true},
        TextCase{"NulAndBytesThatAreNotUtf8", std::string("1\r\n1, \xFF\0\xE6, 0\r\n", 14), true}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

// The stored speed line, in memory.
class StoredSpeed : public SpeedStorage {
public:
    const std::string& name() const override { return name_; }
    std::string read() override { return " 2 \r\n"; }
    void write(const std::string&) override {}

private:
    std::string name_ = "speed.dat";
};

// Stroke files fetched into memory.
class FetchedStrokeFiles : public StrokeFiles {
public:
    std::string content;
    std::string read(const std::string& fileName) override
    {
        if (fileName != FileName)
            throw FileError("「" + fileName + "」が見つかりません。");
        return content;
    }
};

using StrokeSourcesTest = test::InTemporaryDirectory;

TEST_F(StrokeSourcesTest, DrawingFromFetchedBytesIsTheDrawingFromTheFile)
{
    const std::string content = "1\r\n1,300,601,3000,600,2,0,150,7,0,0\r\n" + Stroke + "\r\n"
                                "3,900,900,1.5708,3.1416,4,1,300,0,1,0.5\r\n4,99999\r\n99999\r\n";
    writeFile(FileName, content);
    writeFile("speed.dat", " 2 \r\n");

    std::vector<std::string> fileLog;
    {
        test::RecordingSurface board(fileLog);
        test::FakeClock clock(fileLog);
        StrokeTables tables;
        std::int16_t level = 0;
        StrokeRenderer renderer = AnimateStrokes(FileName, level, tables, board, clock.now());
        test::DrawRecords(renderer, clock);
    }
    std::vector<std::string> fetchedLog;
    {
        test::RecordingSurface board(fetchedLog);
        test::FakeClock clock(fetchedLog);
        StrokeTables tables;
        std::int16_t level = 0;
        StoredSpeed speed;
        FetchedStrokeFiles strokes;
        strokes.content = content;
        StrokeRenderer renderer = AnimateStrokes(FileName, level, {speed, strokes}, tables, board, clock.now());
        test::DrawRecords(renderer, clock);
        EXPECT_EQ(level, 2);
    }
    EXPECT_GT(fileLog.size(), 50u);
    EXPECT_EQ(fetchedLog, fileLog);
}

} // namespace
} // namespace suminosuke
