// SPDX-License-Identifier: MIT
#include "FileError.h"
#include "StrokeFile.h"
#include "TestSupport.h"
#include "../FifoGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace suminosuke {
namespace {

// Checks how stroke text becomes stroke and caption tables, first from strings and then from files
// on disk. A readable text is a leading number, stroke records closed by an end mark in X1, then
// captions closed by an end mark in First. The helpers read into fresh tables or over tables
// already filled, which shows what a second read leaves behind. The error tests compare Japanese
// message text, so a change of wording fails them too. The disk tests use relative names in a
// temporary directory.
const std::string FileName = "活.mem";

// The two records that the stroke files' format description gives: a
// connector and a circle mark.
const std::string ConnectorFields = "1,300,601,3000,600,2,0,150,7,0,0";
const std::string CircleMarkFields = "1,900,900,1.5708,3.1416,4,0,300,6,0,0.5";

void read(const std::string& text, StrokeTables& tables) { ReadStrokeText(text, FileName, tables); }

StrokeTables read(const std::string& text)
{
    StrokeTables tables;
    read(text, tables);
    return tables;
}

// The message of the error that reading the text raises.
std::string ErrorOf(const std::string& text, StrokeTables& tables)
{
    try {
        read(text, tables);
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(FileName), std::string::npos) << "the message names the file";
        return error.what();
    }
    ADD_FAILURE() << "the text was read without an error";
    return {};
}

std::string ErrorOf(const std::string& text)
{
    StrokeTables tables;
    return ErrorOf(text, tables);
}

// Number is left out, so comparisons through this helper do not notice a wrong stroke number.
// Expected arrays are matched by position: index 6 is Radius, index 9 is Aspect.
std::array<float, 10> fields(const StrokeRecord& r)
{
    return {r.X1, r.Y1, r.X2, r.Y2, r.Shape, r.Spare, r.Radius, r.Colour, r.Filled, r.Aspect};
}

auto fields(const CaptionRecord& r) { return std::tie(r.First, r.Second, r.Colour, r.Text); }

// Slots behind the end marks are compared too, so a stray write into a slot the text never reached
// shows up. Stroke numbers are not compared.
void ExpectSameTables(const StrokeTables& a, const StrokeTables& b)
{
    for (int k = 1; k <= MaxStrokeRecords; ++k)
        EXPECT_EQ(fields(a.stroke(k)), fields(b.stroke(k))) << "stroke slot " << k;
    for (int j = 1; j <= MaxCaptionRecords; ++j)
        EXPECT_EQ(fields(a.caption(j)), fields(b.caption(j))) << "caption slot " << j;
}

// count straight strokes whose coordinates (in file units) grow with the
// slot and with base, without the end record.
std::string StrokeRecords(int count, int base)
{
    std::string text;
    for (int k = 1; k <= count; ++k) {
        // Multiples of 3 convert without rounding, so slot k gets X1 = base + k. With base 100,
        // slot 1 is written as 303,306,309,312 and stored as 101 to 104.
        const int v = 3 * (base + k);
        text += std::to_string(k) + "," + std::to_string(v) + "," + std::to_string(v + 3) + "," +
                std::to_string(v + 6) + "," + std::to_string(v + 9) + ",1,0,150,7,0,1\n";
    }
    return text;
}

std::string strokeFile(int count, int base)
{
    return "1\n" + StrokeRecords(count, base) + "0,99999\n99999\n";
}

// A stored value is the written one divided by 3, with exact halves going up. So 4.5 gives 1.5 and
// then 2, but -4.5 gives -1.5 and then -1. Rounding halves away from zero, as std::round does,
// would fail here.
TEST(StrokeFileConversion, RoundsThirdsOfATwipToTheNearestTwipHalfUp)
{
    const struct {
        const char* file;
        float twips;
    } cases[] = {
        {"4", 1},   {"5", 2},      {"4.5", 2},      {"-4", -1},     {"-4.5", -1},    {"0", 0},
        {"1", 0},   {"1.5", 1},    {"-1.5", 0},     {"2", 1},       {"3", 1},        {"-6", -2},
        {"300", 100}, {"30000", 10000}, {"-30000", -10000}, {"29998.4", 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string v = c.file;
        // The record is copied out because its tables are a temporary that ends with this
        // statement. One number fills all five converted fields.
        const StrokeRecord r = read("1\n1," + v + "," + v + "," + v + "," + v + ",1,0," + v +
                                    ",7,0,1\n0,99999\n99999\n")
                                   .stroke(1);
        EXPECT_EQ(r.X1, c.twips);
        EXPECT_EQ(r.Y1, c.twips);
        EXPECT_EQ(r.X2, c.twips);
        EXPECT_EQ(r.Y2, c.twips);
        EXPECT_EQ(r.Radius, c.twips);
    }
}

// The connector's 601 becomes 200.33 and is stored as 200, and its radius of 150 becomes 50. Its
// Aspect is written as 0 but stored as 1, while the circle mark's 0.5 stays.
TEST(StrokeFileRecords, ConnectorAndCircleMarkAreStoredConverted)
{
    const StrokeTables tables = read("1\n" + ConnectorFields + "\n" + CircleMarkFields + "\n0,99999\n99999\n");
    EXPECT_EQ(fields(tables.stroke(1)), (std::array<float, 10>{100, 200, 1000, 200, 2, 0, 50, 7, 0, 1}));
    // A circle mark keeps its angles as written.
    EXPECT_EQ(fields(tables.stroke(2)), (std::array<float, 10>{300, 300, 1.5708f, 3.1416f, 4, 0, 100, 6, 0, 0.5f}));
    EXPECT_EQ(tables.stroke(3).X1, EndMark);
    EXPECT_EQ(tables.caption(1).First, EndMark);
}

// A sign, leading zeros or a zero decimal part do not hide the mark, and the stroke number before
// it is free. Caption 2 takes the mark in First alone, so its old text survives.
TEST(StrokeFileRecords, EndMarksAreComparedAsNumbers)
{
    for (const std::string mark : {"99999", "99999.0", "+99999", "099999.000"}) {
        SCOPED_TRACE(mark);
        StrokeTables tables;
        tables.caption(2).Text = "old";
        read("1\n" + ConnectorFields + "\n7," + mark + "\n1,2,3,text\n" + mark + "\n", tables);
        EXPECT_EQ(tables.stroke(2).X1, EndMark);
        EXPECT_EQ(fields(tables.caption(1)), std::make_tuple(1, 2, 3, std::string("text")));
        EXPECT_EQ(tables.caption(2).First, EndMark);
        EXPECT_EQ(tables.caption(2).Text, "old");
    }
}

// Without the two marks, the records of the previous file would still count as current. The
// expected tables are copied before the second read, so any other change to them is caught.
TEST(StrokeFileRecords, FileWithoutRecordsWritesOnlyTheEndMarks)
{
    StrokeTables tables;
    read(strokeFile(3, 100), tables);
    tables.caption(1) = {1, 2, 3, "old"};
    StrokeTables expected = tables;
    read("1\n0,99999\n99999\n", tables);
    expected.stroke(1).X1 = EndMark;
    expected.caption(1).First = EndMark;
    ExpectSameTables(tables, expected);
}

// Slot 6 ends up mixed: the new end mark in X1, the older stroke's values elsewhere. Slots 7 to 12
// are untouched and slot 13 still has the first file's mark, so code walking the table must stop
// at the first mark it meets.
TEST(StrokeFileRecords, ShorterFileLeavesTheLaterSlotsOfALongerOne)
{
    StrokeTables tables;
    read(strokeFile(12, 0), tables);
    const StrokeTables twelve = tables;
    read(strokeFile(5, 500), tables);
    const StrokeTables five = read(strokeFile(5, 500));

    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(fields(tables.stroke(k)), fields(five.stroke(k))) << k;
    StrokeRecord endSlot = twelve.stroke(6);
    endSlot.X1 = EndMark;
    EXPECT_EQ(fields(tables.stroke(6)), fields(endSlot));
    for (int k = 7; k <= 13; ++k)
        EXPECT_EQ(fields(tables.stroke(k)), fields(twelve.stroke(k))) << k;
    EXPECT_EQ(tables.stroke(13).X1, EndMark);
}

// Record 1000 is written with 3000 and gives X1 1000, so the last slot is still filled. The 99999
// ends nothing here, because it lands in Second and a caption section ends by First.
TEST(StrokeFileRecords, ThousandRecordsEndTheSectionWithoutAnEndRecord)
{
    // The end record written after record 1000 is read as the first caption's
    // First and Second.
    const StrokeTables tables = read("1\n" + StrokeRecords(1000, 0) + "0,99999\n7,after\n99999\n");
    EXPECT_EQ(tables.stroke(1000).X1, 1000);
    EXPECT_EQ(tables.stroke(1000).Aspect, 1);
    EXPECT_EQ(fields(tables.caption(1)), std::make_tuple(0, 99999, 7, std::string("after")));
    EXPECT_EQ(tables.caption(2).First, EndMark);
}

TEST(StrokeFileRecords, TwentyCaptionsEndTheFileWhateverFollows)
{
    // Caption 21 and the junk behind it are never parsed. If the reader went on, the words in a
    // number field would raise an error.
    std::string text = "1\n0,99999\n";
    for (int j = 1; j <= 21; ++j)
        text += std::to_string(j) + ",2,3,\"caption " + std::to_string(j) + "\"\n";
    const StrokeTables tables = read(text + "not, a, stroke file \x01\x02\"");
    for (int j = 1; j <= MaxCaptionRecords; ++j)
        EXPECT_EQ(fields(tables.caption(j)), std::make_tuple(j, 2, 3, "caption " + std::to_string(j)));
}

// Inside quotes, commas, blanks and line breaks are kept; without quotes, the blanks around the
// words are dropped. Blanks after the closing quote are ignored. Bytes are not decoded, so texts
// in different encodings come back unchanged.
TEST(StrokeFileRecords, CaptionTextsKeepTheirBytes)
{
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {
        {"\"a, b, c\"", "a, b, c"},
        {"  plain words  ", "plain words"},
        {"\"  kept blanks \" ", "  kept blanks "},
        {"\"two\nlines\"", "two\nlines"},
        {"\x8a\xbf\x8e\x9a", "\x8a\xbf\x8e\x9a"}, // Shift JIS bytes
        {"漢字 かな ", "漢字 かな"},
        {"", ""},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const StrokeTables tables = read(std::string("1\n0,99999\n1,2,3,") + c.written + "\n99999\n");
        EXPECT_EQ(tables.caption(1).Text, c.stored);
    }
}

// Commas, blanks, tabs and all three kinds of line break separate fields alike, and a record may
// run over several lines. A byte order mark at the start is skipped.
TEST(StrokeFileRecords, LayoutOfTheFieldsDoesNotMatter)
{
    const std::string oneLinePerRecord =
        "1\n" + ConnectorFields + "\n" + CircleMarkFields + "\n0,99999\n5,6,7,text\n99999\n";
    const StrokeTables expected = read(oneLinePerRecord);

    std::string onePerLine = oneLinePerRecord;
    std::replace(onePerLine.begin(), onePerLine.end(), ',', '\n');
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text;
        for (char c : oneLinePerRecord)
            text += std::string(1, c) == from ? to : std::string(1, c);
        return text;
    };
    const std::string layouts[] = {
        onePerLine,
        replaced("\n", "\r\n"),
        replaced("\n", "\r"),
        replaced(",", " "),
        "\xEF\xBB\xBF" + oneLinePerRecord,
        "  1  \n\n\n 1 , 300 ,\t601, 3000\n600,2,0,\n150,7,0,0\r\n\n1 900 900 1.5708 3.1416\n\n 4 0 300 6 0 "
        "0.5\n\n0\n\n99999\n\n5\t6\t7,text  \n99999",
    };
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        ExpectSameTables(read(layout), expected);
    }
}

// A stroke number has the range of 16 bits and a caption's numbers that of 32 bits, both ends
// included. A zero decimal part is accepted, as in 7.0 and -32768.00.
TEST(StrokeFileRecords, WholeNumberFieldsTakeTheirWholeRange)
{
    const StrokeTables tables =
        read("1\n32767," + ConnectorFields.substr(2) + "\n-32768.00,99999\n2147483647,-2147483648,7.0,x\n99999\n");
    EXPECT_EQ(tables.stroke(2).X1, EndMark);
    EXPECT_EQ(fields(tables.caption(1)), std::make_tuple(2147483647, -2147483647 - 1, 7, std::string("x")));
}

TEST(StrokeFileErrors, NameTheFileTheLineAndTheProblem)
{
    const std::string header = "1\n";
    const std::string record = ConnectorFields + "\n";
    // The long negative Colour would not fit even 64 bits, yet it must be reported as out of range
    // and not wrap round. A text whose quote is never closed counts as missing, so its message is
    // about the end of the file.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "「活.mem」は1行目で終わっています：先頭の数 がありません。"},
        {header, "「活.mem」は1行目で終わっています：1番目の線の 番号 がありません。"},
        {header + "1,300,601\n", "「活.mem」は2行目で終わっています：1番目の線の X2 がありません。"},
        {header + record + record + "0,99999",
         "「活.mem」は4行目で終わっています：1番目の説明の First がありません。"},
        {header + "0,99999\n5,6,7", "「活.mem」は3行目で終わっています：1番目の説明の Text がありません。"},
        {header + "0,99999\n5,6,7,\"open\n", "「活.mem」は3行目で終わっています：1番目の説明の Text がありません。"},
        {header + "1,abc,601",
         "「活.mem」の2行目が正しくありません：数のはずのところに「abc」があります（1番目の線の X1）。"},
        {header + "\n\n1,,601", "「活.mem」の4行目が正しくありません：数のはずのところに何もありません（1番目の線の X1）。"},
        {header + record + "2,300,601,3000,600,2,0,150,7,0,x",
         "「活.mem」の3行目が正しくありません：数のはずのところに「x」があります（2番目の線の Aspect）。"},
        {"1\r\n\r\n1\r300\r\nabc",
         "「活.mem」の5行目が正しくありません：数のはずのところに「abc」があります（1番目の線の Y1）。"},
        {header + "1.5,300",
         "「活.mem」の2行目が正しくありません：整数のはずのところに「1.5」があります（1番目の線の 番号）。"},
        {header + "32768,300",
         "「活.mem」の2行目が正しくありません：「32768」は -32768 から 32767 までの範囲にありません（1番目の線の 番号）。"},
        {header + "-32769,300",
         "「活.mem」の2行目が正しくありません：「-32769」は -32768 から 32767 までの範囲にありません（1番目の線の 番号）。"},
        {header + "0,99999\n2147483648,0,0,x",
         "「活.mem」の3行目が正しくありません：「2147483648」は -2147483648 から 2147483647 "
         "までの範囲にありません（1番目の説明の First）。"},
        {header + "0,99999\n1,2,-99999999999999999999,x",
         "「活.mem」の3行目が正しくありません：「-99999999999999999999」は -2147483648 から 2147483647 "
         "までの範囲にありません（1番目の説明の Colour）。"},
        {header + "0,99999\n1,2.5,3,x",
         "「活.mem」の3行目が正しくありません：整数のはずのところに「2.5」があります（1番目の説明の Second）。"},
        {header + "0,99999\n1,2,3,\"a\" b\n",
         "「活.mem」の3行目が正しくありません：「\"」で閉じた文字のあとに「b」があります（1番目の説明の Text）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), c.message);
    }
}

// A number needs at least one digit and may have one sign and one point. Exponents, hex, inf and
// nan are refused although strtod would take them, and so are full-width digits.
TEST(StrokeFileErrors, OnlyPlainDecimalsAreNumbers)
{
    for (const std::string token : {"12abc", "1.2.3", "+", "-", ".", "-.", "1e5", "0x10", "inf", "nan", "１２",
                                    "--1", "1-", "\"1\""}) {
        SCOPED_TRACE(token);
        EXPECT_EQ(ErrorOf("1\n1," + token + ",601"),
                  "「活.mem」の2行目が正しくありません：数のはずのところに「" + token + "」があります（1番目の線の X1）。");
    }
    for (const std::string number : {"1.", ".5", "-.5", "+3", "0012.50"})
        EXPECT_NO_THROW(read("1\n1," + number + ",0,0,0,1,0,0,7,0,1\n0,99999\n99999\n")) << number;
}

// The bound applies to the number as written, before the division by 3. It also holds for the
// radius and for a circle mark's Y2, although that is an angle. 99999 is an end mark in X1 but
// merely out of bounds in Y2.
TEST(StrokeFileErrors, CoordinatesBeyondTheBoundFail)
{
    const struct {
        std::string fields;
        std::string message;
    } cases[] = {
        {"1,30001,0,0,0,1,0,0,7,0,1", "座標「30001」は -30000 から 30000 までの範囲にありません（1番目の線の X1）。"},
        {"1,0,-30000.5,0,0,1,0,0,7,0,1",
         "座標「-30000.5」は -30000 から 30000 までの範囲にありません（1番目の線の Y1）。"},
        {"1,0,0,0,99999,4,0,0,7,0,1", "座標「99999」は -30000 から 30000 までの範囲にありません（1番目の線の Y2）。"},
        {"1,0,0,0,0,4,0,1000000,7,0,1",
         "座標「1000000」は -30000 から 30000 までの範囲にありません（1番目の線の Radius）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(ErrorOf("1\n" + c.fields + "\n0,99999\n99999\n"), "「活.mem」の2行目が正しくありません：" + c.message);
    }
}

// Shape has no coordinate bound, so a huge number there gets as far as the float check. The first
// number exceeds the float maximum of about 3.4e38 but fits a double; the 400 digits overflow a
// double too. A message quotes at most 40 bytes of a field, then an ellipsis.
TEST(StrokeFileErrors, NumbersBeyondTheFloatRangeFail)
{
    const std::string huge(400, '9');
    const struct {
        std::string number;
        std::string shown;
    } cases[] = {
        {"999999999999999999999999999999999999999", "999999999999999999999999999999999999999"}, // above FLT_MAX
        {"-" + huge, "-" + huge.substr(0, 39) + "…"},
        {"1" + std::string(40, '0') + ".5", "1" + std::string(39, '0') + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ErrorOf("1\n1,0,0,0,0," + c.number + ",0,0,7,0,1\n"),
                  "「活.mem」の2行目が正しくありません：「" + c.shown + "」は大きすぎて扱えません（1番目の線の Shape）。");
    }
    // A number too small for a double is as good as 0.
    const StrokeTables tables = read("1\n1,0.000" + std::string(400, '0') + "1,0,0,0,1,0,0,7,0,1\n0,99999\n99999\n");
    EXPECT_EQ(tables.stroke(1).X1, 0);
}

TEST(StrokeFileErrors, FailedLoadKeepsWhatWasReadBeforeTheFailingField)
{
    StrokeTables tables;
    tables.stroke(2).Y1 = 77;
    // Fields are stored one by one, and conversion waits until the record is complete. The third
    // field fails here, so X1 holds 600 and not 200. After a failed load the tables are a mix of
    // old and new.
    ErrorOf("1\n" + ConnectorFields + "\n2,600,bad\n", tables);
    EXPECT_EQ(fields(tables.stroke(1)), (std::array<float, 10>{100, 200, 1000, 200, 2, 0, 50, 7, 0, 1}));
    EXPECT_EQ(tables.stroke(2).X1, 600); // read, not yet converted
    EXPECT_EQ(tables.stroke(2).Y1, 77);
}

TEST(StrokeFileErrors, OddBytesFailAsAnyOtherBadField)
{
    // The explicit length keeps the zero bytes, since a plain literal would stop at the first one.
    // The long runs of junk must also end in a FileError.
    const std::string texts[] = {
        std::string("1\n1,\0\0,3", 8),
        std::string(100000, '\n') + "x",
        std::string(100000, ',') + "1",
        "\xff\xfe" + std::string(1000, '\xff'),
        std::string(20000, '"'),
        "1\n0,99999\n1,2,3,\"" + std::string(100000, ','),
    };
    for (const std::string& text : texts)
        EXPECT_THROW(read(text), FileError) << text.substr(0, 20);
    const std::string prefix = "「活.mem」の100001行目が正しくありません";
    EXPECT_EQ(ErrorOf(std::string(100000, '\n') + "x").substr(0, prefix.size()), prefix);
}

TEST(StrokeFileErrors, FileTooLongToDrawIsRefused)
{
    // Straight strokes along x of the given lengths in twips, colour 7
    // unless the length is negative (then a red line of that length).
    const auto along = [](std::initializer_list<int> lengths, const std::string& extra = "") {
        std::string text = "1\n";
        int k = 0;
        for (const int length : lengths) {
            // Starting at -15000 keeps both ends within the coordinate bound. A length of 10000
            // gives 30000 units and an end at 15000, which counts as 10000 dots.
            const int units = 3 * std::abs(length);
            text += std::to_string(++k) + ",-15000,0," + std::to_string(units - 15000) + ",0,1,0,0," +
                    (length < 0 ? "6" : "7") + ",0,1\n";
        }
        return text + extra + "0,99999\n99999\n";
    };
    const std::string tooLong = "「活.mem」は線が長すぎて描けません（点が 30001 個あります。30000 個まで）。";
    // In the last case the straight strokes make 29999 dots and the connector adds 2, which gives
    // 30001. Record 5 has colour 5 and adds nothing, but the connector needs its end point.
    const struct {
        const char* name;
        std::string text;
        const char* message; // null: the file loads
    } cases[] = {
        {"exactly the bound", along({10000, 10000, 10000}), nullptr},
        {"one dot more", along({10000, 10000, 10000, 1}), tooLong.c_str()},
        {"red lines do not count", along({10000, 10000, 10000, -10000}), nullptr},
        // The connector grows from the next record's end point (0, 2) to its own (1, 0): 2 dots.
        {"a connector counts", along({10000, 10000, 9999}, "4,0,0,3,0,2,0,0,7,0,1\n5,0,0,0,6,1,0,0,5,0,1\n"),
         tooLong.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message)
            EXPECT_EQ(ErrorOf(c.text), c.message);
        else
            EXPECT_NO_THROW(read(c.text));
    }

    // A thousand strokes at the coordinate bound: hours of drawing.
    std::string hours = "1\n";
    // Each diagonal spans 60000 units, or 20000 twips, along both axes, so two strokes already
    // pass the limit. The section ends by its count, which is why no stroke end record follows.
    for (int k = 1; k <= MaxStrokeRecords; ++k)
        hours += std::to_string(k) + (k % 2 ? ",-30000,-30000,30000,30000" : ",30000,-30000,-30000,30000") +
                 ",1,0,0,7,0,1\n";
    const std::string prefix = "「活.mem」は線が長すぎて描けません（点が ";
    EXPECT_EQ(ErrorOf(hours + "99999\n").substr(0, prefix.size()), prefix);
}

// A byte that is not valid UTF-8 gives one question mark, while a valid but unwanted character
// gives one for all its bytes. So C0 AF, ED A0 80 and 1B make six marks, but F3 A0 81 81 makes
// one.
TEST(StrokeFileErrors, FileBytesAreQuotedVisiblyAndTheMessageStaysWhole)
{
    const std::string x1 = "（1番目の線の X1）。";
    // The literal with FF FE is split because a hex escape would swallow the 1 after it. The last
    // case has 42 bytes, and the 40-byte limit falls inside its three-byte character, which is
    // dropped whole so that the quote stays valid.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {std::string("1\n1,\0\0x,3", 10), "「活.mem」の2行目が正しくありません：数のはずのところに「??x」があります" + x1},
        {std::string("\xFF\xFE" "1\0\n\0", 6),
         "「活.mem」の1行目が正しくありません：数のはずのところに「??1?」があります（先頭の数）。"},
        {"1\n1,漢\x80字,3", "「活.mem」の2行目が正しくありません：数のはずのところに「漢?字」があります" + x1},
        {"1\n1,\xC0\xAF\xED\xA0\x80\x1B[2J,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「??????[2J」があります" + x1},
        {"1\n1,\xE6\xBC", "「活.mem」の2行目が正しくありません：数のはずのところに「??」があります" + x1},
        // Characters that would turn the message round (U+202E), break its
        // line (U+2028, U+2029), show as boxes (C1 controls) or as nothing
        // (U+200B, U+FEFF, a tag), and unassigned ones; visible ones stay.
        {"1\n1,漢\xE2\x80\xAE" "字\xE2\x80\xA8\xE2\x80\xA9,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「漢?字??」があります" + x1},
        {"1\n1,\xC2\x85\xC2\x9B\xE2\x80\x8B\xEF\xBB\xBF\xF3\xA0\x81\x81,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「?????」があります" + x1},
        // Invisible ones: fillers (U+3164, U+115F), joiners and variation
        // selectors (U+034F, U+FE0F, U+E0100, U+180B), an inherent vowel
        // (U+17B4) and the blank braille pattern (U+2800).
        {"1\n1,\xE3\x85\xA4\xE1\x85\x9F\xCD\x8F\xEF\xB8\x8F\xF3\xA0\x84\x80\xE2\xA0\x80\xE1\xA0\x8B\xE1\x9E\xB4,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「????????」があります" + x1},
        {"1\n1,\xCD\xB8\xF4\x8F\xBF\xBF\xF0\xAF\xA8\xA0,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「???」があります" + x1},
        {"1\n1,ア\xF0\x9F\x98\x80\xF0\xA0\x80\x80\xC2\xA0,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「ア\xF0\x9F\x98\x80\xF0\xA0\x80\x80\xC2\xA0」があります" + x1},
        {"1\n1," + std::string(39, 'a') + "漢,3",
         "「活.mem」の2行目が正しくありません：数のはずのところに「" + std::string(39, 'a') + "…」があります" + x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), c.message);
    }
}

using LoadStrokeFileTest = test::InTemporaryDirectory;

TEST_F(LoadStrokeFileTest, ReadsTheNamedFileFromTheWorkingDirectory)
{
    writeFile(FileName, "1\n" + ConnectorFields + "\n0,99999\n99999\n");
    StrokeTables tables;
    LoadStrokeFile(FileName, tables);
    EXPECT_EQ(tables.stroke(1).X2, 1000);
    EXPECT_EQ(tables.stroke(2).X1, EndMark);
}

TEST_F(LoadStrokeFileTest, FilesThatCannotBeReadFailSayingWhy)
{
    std::filesystem::create_directory("folder.mem");
    ASSERT_EQ(::mkfifo("fifo.mem", 0600), 0);
    // This device never runs out of bytes, so it has to be refused by its kind and not by its
    // size.
    std::filesystem::create_symlink("/dev/zero", "zero.mem");
    std::filesystem::create_symlink("nowhere.mem", "dangling.mem");
    writeFile("big.mem", std::string(MaxStrokeFileBytes + 1, '\n'));
    writeFile("locked.mem", "1\n0,99999\n99999\n");
    std::filesystem::permissions("locked.mem", std::filesystem::perms::none);
    const bool root = ::geteuid() == 0; // root reads a file without permissions
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"無.mem", "「無.mem」が見つかりません。"},
        {"dangling.mem", "「dangling.mem」が見つかりません。"},
        {"folder.mem", "「folder.mem」を読めません：ファイルではなくフォルダになっています。"},
        {"fifo.mem", "「fifo.mem」を読めません：ふつうのファイルではありません。"},
        {"zero.mem", "「zero.mem」を読めません：ふつうのファイルではありません。"},
        {"big.mem", "「big.mem」は大きすぎて読めません（4 MB まで）。"},
        {"locked.mem", root ? nullptr : "「locked.mem」を読めません：読みこみが許可されていません。"},
    };
    for (const auto& c : cases) {
        if (!c.message)
            continue;
        SCOPED_TRACE(c.name);
        // Opening a FIFO for reading normally blocks until a writer appears. The load runs under a
        // guard, and a false result is taken as a load that waited.
        const bool returned = test::ReturnsWithoutWaitingOn(c.name, [&] {
            StrokeTables tables;
            try {
                LoadStrokeFile(c.name, tables);
                ADD_FAILURE() << c.name << " was read";
            } catch (const FileError& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        });
        EXPECT_TRUE(returned) << "the load waited for a writer";
    }
}

// The file is swapped, atomically, between a regular file and a FIFO while
// it is loaded again and again: each load either reads the file or refuses
// the FIFO, and none waits on it.
TEST_F(LoadStrokeFileTest, FileSwappedWithAFifoNeverMakesTheLoadWait)
{
    const std::string content = "1\n" + ConnectorFields + "\n0,99999\n99999\n";
    writeFile("regular", content);
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    writeFile(FileName, content);

    std::atomic<bool> loading{true};
    int loaded = 0, refused = 0;
    std::thread swapper([&] {
        for (int i = 0; loading; ++i) {
            const char* source = i % 2 ? "fifo" : "regular";
            ::unlink("next");
            // rename replaces its target in one step, so the name never goes missing while a load
            // looks for it. link fails if next already exists, which is why next is unlinked at
            // the start of each round.
            if (::link(source, "next") == 0)
                ::rename("next", FileName.c_str());
        }
        ::unlink("next");
        if (::link("regular", "next") == 0)
            ::rename("next", FileName.c_str());
    });
    const bool returned = test::ReturnsWithoutWaitingOn("fifo", [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
            StrokeTables tables;
            try {
                LoadStrokeFile(FileName, tables);
                ++loaded;
            } catch (const FileError& error) {
                ++refused;
                // A load that opened the FIFO after all sees an empty file.
                EXPECT_STREQ(error.what(), "「活.mem」を読めません：ふつうのファイルではありません。");
            }
        }
    });
    // The swapper loops until this flag drops, so without it join would not return. Joining also
    // ends its use of the captured locals.
    loading = false;
    swapper.join();
    EXPECT_TRUE(returned) << "a load waited on the FIFO";
    // Both counts must have moved; otherwise the loads met just one kind of file and the swap was
    // not tested.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(LoadStrokeFileTest, FileOfTheLargestSizeIsRead)
{
    const std::string content = "1\n" + ConnectorFields + "\n0,99999\n99999\n";
    // The padding brings the file to exactly the limit, which is still allowed. The x bytes are
    // not parsed, because the caption end mark has already ended the reading.
    writeFile(FileName, content + std::string(MaxStrokeFileBytes - content.size(), 'x'));
    StrokeTables tables;
    LoadStrokeFile(FileName, tables);
    EXPECT_EQ(tables.stroke(1).X1, 100);
}

} // namespace
} // namespace suminosuke
