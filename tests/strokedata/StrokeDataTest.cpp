// SPDX-License-Identifier: MIT
#include "Catalogue.h"
#include "CatalogueText.h"
#include "FileError.h"
#include "KanjiVgFile.h"
#include "StrokeCorrections.h"
#include "StrokeFile.h"
#include "StrokeNumbers.h"
#include "StrokeRenderer.h"
#include "StrokeTables.h"

#include <gtest/gtest.h>

#include <stdlib.h> // mkdtemp

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace suminosuke {
namespace {

namespace fs = std::filesystem;

const fs::path StrokeDir = SUMINOSUKE_STROKE_DIR;
// Unlike the folder of stroke files, this one may be missing: the two tests that read it then skip
// instead of failing.
const fs::path KanjiVgDir = SUMINOSUKE_KANJIVG_DIR;

// The drawing board: 1935 twips with a one-pixel (15-twip) border all round,
// the renderer's offset, its dots and the bottom guide line.
constexpr double DrawingArea = 1935 - 2 * 15;
constexpr double RendererOffset = BoardOffset;
constexpr double DotRadiusTwips = DotRadius;
constexpr double BottomGuideLine = GuideLines[2].y1;

// Returns the whole file as one string and throws if it cannot be opened. CommittedFields turns
// that exception into a failure of the one file.
std::string readFile(const fs::path& path)
{
    // Binary mode leaves the line ends as they are, so the byte-for-byte comparison with freshly
    // converted files sees every difference.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes a stroke file apart field by field in the order the stroke file
// reader reads it: fields end at a comma or a line end, numbers also at a
// blank, blanks around fields and empty lines before a number are skipped, a
// text may be quoted. Our files hold whole numbers only, so every number
// field must be one.
class FieldReader {
public:
    // Only a view is kept, so the caller's text must outlive the reader. In CommittedFields the
    // string is a temporary, which lives until ReadFields has returned.
    explicit FieldReader(std::string_view text) : text_(text) {}

    // Takes the next number and the separator behind it. With " 12 , 7\r\n" the first call skips
    // the blank, reads 12 and uses up the blank and the comma; the second skips a blank, reads 7
    // and uses up the line end.
    std::int64_t number()
    {
        while (pos_ < text_.size() && (IsSpaceOrTab(text_[pos_]) || isLineEnd(text_[pos_])))
            ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpaceOrTab(text_[pos_]) && !isLineEnd(text_[pos_]) && text_[pos_] != ',')
            ++pos_;
        if (start == pos_)
            fail("the file ends where a number is expected");
        std::int64_t value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // from_chars stops at the first character that does not belong to a whole number, so for
        // "12.5" end points at the dot and not at last, and the field is refused. A value too
        // large for 64 bits is refused through error.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            fail("\"" + std::string(first, last) + "\" is not a whole number");
        skipSeparator();
        return value;
    }

    // Takes the next text field. Only blanks are skipped in front of it, not line ends, so a text
    // missing at the end of a line comes back empty instead of being taken from the next line.
    std::string text()
    {
        skipBlanks();
        if (pos_ == text_.size())
            fail("the file ends where a text is expected");
        std::string value;
        // A quoted text may contain commas and line ends; the next quotation mark closes it, as
        // there is no escape for one inside.
        if (text_[pos_] == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos)
                fail("a quoted text is not closed");
            value = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
        } else {
            // Without quotes the text runs to the comma or line end, and blanks before that belong
            // to it.
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !isLineEnd(text_[pos_]) && text_[pos_] != ',')
                ++pos_;
            value = std::string(text_.substr(start, pos_ - start));
        }
        skipSeparator();
        return value;
    }

    // True if nothing but blanks and line ends is left. It moves past them, so it belongs after
    // the last field.
    bool atEnd()
    {
        while (pos_ < text_.size() && (IsSpaceOrTab(text_[pos_]) || isLineEnd(text_[pos_])))
            ++pos_;
        return pos_ == text_.size();
    }

private:
    static bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

    void skipBlanks()
    {
        while (pos_ < text_.size() && IsSpaceOrTab(text_[pos_]))
            ++pos_;
    }

    // Uses up one separator at most. Two commas in a row therefore still enclose an empty field,
    // and where a blank alone parts two numbers, nothing more is taken and the next field begins
    // at once.
    void skipSeparator()
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ',')
            ++pos_;
        else if (text_.substr(pos_, 2) == "\r\n")
            pos_ += 2;
        else if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    }

    [[noreturn]] void fail(const std::string& problem) const
    {
        // Counts the line ends before the reading position, so the first line is 1. The position
        // already lies behind a field that was read but refused.
        const auto line = std::count(text_.begin(), text_.begin() + std::ptrdiff_t(pos_), '\n') + 1;
        throw std::runtime_error("line " + std::to_string(line) + ": " + problem);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// One drawn segment as it stands in the file. The coordinates are in thirds of a twip, and
// consecutive records with the same stroke number form one stroke.
struct FileRecord {
    std::int64_t stroke;
    std::int64_t x1, y1, x2, y2, shape, spare, radius, colour, filled, aspect;
};

struct FileCaption {
    std::int64_t first, second, colour;
    std::string text;
};

// The file's content together with how each of its two lists ended: a flag is set if an end mark
// was read and stays false if the list stopped because it was full.
struct StrokeFileFields {
    std::int64_t header = 0;
    std::vector<FileRecord> records;
    bool endRecord = false;
    std::vector<FileCaption> captions;
    bool captionEndMark = false;
    bool nothingBehind = false;
};

// Reads the header, the segments, the captions and then checks for leftovers. It throws on a
// malformed field but judges no values; the tests do that.
StrokeFileFields ReadFields(std::string_view text)
{
    FieldReader fields(text);
    StrokeFileFields file;
    file.header = fields.number();
    // A full table has no end record behind it, so the loop must stop by count; reading on would
    // take the first caption for a segment.
    while (file.records.size() < std::size_t(MaxStrokeRecords)) {
        FileRecord r{};
        r.stroke = fields.number();
        r.x1 = fields.number();
        // The end record consists of a stroke number and the mark in place of x1. The next field
        // already belongs to the captions.
        if (r.x1 == EndMark) {
            file.endRecord = true;
            break;
        }
        // The order of this list is the order of the fields in the file, and must stay so.
        for (std::int64_t* field : {&r.y1, &r.x2, &r.y2, &r.shape, &r.spare, &r.radius, &r.colour, &r.filled,
                                    &r.aspect})
            *field = fields.number();
        file.records.push_back(r);
    }
    while (file.captions.size() < std::size_t(MaxCaptionRecords)) {
        FileCaption c{};
        c.first = fields.number();
        // The caption end mark stands alone, with no further fields to read.
        if (c.first == EndMark) {
            file.captionEndMark = true;
            break;
        }
        c.second = fields.number();
        c.colour = fields.number();
        c.text = fields.text();
        file.captions.push_back(c);
    }
    file.nothingBehind = fields.atEnd();
    return file;
}

fs::path committedPath(const KanjiEntry& entry) { return StrokeDir / StrokeFileName(entry); }

// Reports an unreadable or malformed file as a failure that does not stop the test, and returns
// nothing, so that callers can go on to the next kanji.
std::optional<StrokeFileFields> CommittedFields(const KanjiEntry& entry)
{
    try {
        return ReadFields(readFile(committedPath(entry)));
    } catch (const std::exception& error) {
        ADD_FAILURE() << StrokeFileName(entry) << ": " << error.what();
        return std::nullopt;
    }
}

int StrokeCount(const StrokeFileFields& file)
{
    // Counts different stroke numbers, not records: segments numbered 1, 1, 2 make two strokes.
    std::set<std::int64_t> strokes;
    for (const FileRecord& r : file.records)
        strokes.insert(r.stroke);
    return int(strokes.size());
}

// The stroke file reader's conversion from thirds of a twip to whole twips.
float ToTwips(std::int64_t thirds) { return std::floor(float(thirds) / 3 + 0.5f); }

// Why the tests that read KanjiVG skip: where its folder comes from and how
// to point at another.
std::string KanjiVgAbsent()
{
    return "KanjiVG folder " + KanjiVgDir.string() +
           " is absent. It holds KanjiVG's SVG files and lies by default in ../shared/kanjivg beside the "
           "checkout; configure with -DSUMINOSUKE_KANJIVG_DIR=<folder> to use another one";
}

TEST(CommittedStrokeFiles, FollowTheStrokeFileFormat)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        const std::optional<StrokeFileFields> file = CommittedFields(entry);
        if (!file)
            continue;
        const auto& records = file->records;
        // The header counts the segments without the end record.
        EXPECT_EQ(file->header, std::int64_t(records.size()));
        // The comparisons below need at least one record. An ASSERT leaves the whole test, so the
        // kanji after this one are not checked.
        ASSERT_FALSE(records.empty());
        EXPECT_LE(records.size(), std::size_t(MaxStrokeRecords));
        EXPECT_EQ(file->endRecord, records.size() < std::size_t(MaxStrokeRecords));

        for (std::size_t k = 0; k < records.size(); ++k) {
            const FileRecord& r = records[k];
            SCOPED_TRACE("record " + std::to_string(k + 1));
            // These six fields are the same in every record; comparing them as one list shows them
            // all together when one differs.
            EXPECT_EQ((std::vector<std::int64_t>{r.shape, r.spare, r.radius, r.colour, r.filled, r.aspect}),
                      (std::vector<std::int64_t>{1, 0, 0, 7, 0, 0}));
            EXPECT_FALSE(r.x1 == r.x2 && r.y1 == r.y2) << "segment of no length";
            // With 0 standing before the first record, the first stroke has to be number 1. The
            // test for k > 0 below keeps records[k - 1] from being reached at k = 0.
            const std::int64_t previous = k == 0 ? 0 : records[k - 1].stroke;
            if (k > 0 && r.stroke == previous) {
                EXPECT_EQ(r.x1, records[k - 1].x2) << "segments of a stroke must join";
                EXPECT_EQ(r.y1, records[k - 1].y2) << "segments of a stroke must join";
            } else {
                EXPECT_EQ(r.stroke, previous + 1) << "strokes numbered 1, 2, 3... in order";
            }
        }

        const int strokes = StrokeCount(*file);
        // There is one caption per stroke until the caption table is full; strokes beyond that
        // have none, and then the end mark is missing too.
        ASSERT_EQ(file->captions.size(), std::size_t(std::min(strokes, MaxCaptionRecords)));
        EXPECT_EQ(file->captionEndMark, strokes < MaxCaptionRecords);
        for (std::size_t j = 0; j < file->captions.size(); ++j) {
            EXPECT_EQ(file->captions[j].colour, 8);
            EXPECT_EQ(file->captions[j].text, std::to_string(j + 1));
        }
        EXPECT_TRUE(file->nothingBehind);
    }
}

TEST(CommittedStrokeFiles, HaveTheCataloguesStrokeCount)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        if (const std::optional<StrokeFileFields> file = CommittedFields(entry)) {
            EXPECT_EQ(StrokeCount(*file), test::StrokeCountValue(entry.strokeCount)) << entry.strokeCount;
        }
    }
}

TEST(CommittedStrokeFiles, HaveKanjiVgsStrokeCount)
{
    if (!fs::is_directory(KanjiVgDir))
        GTEST_SKIP() << KanjiVgAbsent();
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        if (const std::optional<StrokeFileFields> file = CommittedFields(entry)) {
            EXPECT_EQ(StrokeCount(*file),
                      int(ReadKanjiVg((KanjiVgDir / KanjiVgFileName(entry.kanji)).string()).strokes.size()));
        }
    }
}

TEST(CommittedStrokeFiles, LoadWithTheStrokeFileReader)
{
    // One pair of tables for all files, as in the program: each load
    // overwrites what the one before left.
    StrokeTables tables;
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        const std::optional<StrokeFileFields> file = CommittedFields(entry);
        if (!file)
            continue;
        try {
            LoadStrokeFile(committedPath(entry).string(), tables);
        } catch (const FileError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        const auto& records = file->records;
        // The tables count from 1, the records read here from 0, hence k + 1.
        for (std::size_t k = 0; k < records.size(); ++k) {
            const StrokeRecord& loaded = tables.stroke(int(k + 1));
            const FileRecord& r = records[k];
            SCOPED_TRACE("record " + std::to_string(k + 1));
            // The file's thirds arrive rounded to whole twips: 100 thirds are 33.33 twips and
            // become 33, 101 are 33.67 and become 34.
            EXPECT_EQ(loaded.X1, ToTwips(r.x1));
            EXPECT_EQ(loaded.Y1, ToTwips(r.y1));
            EXPECT_EQ(loaded.X2, ToTwips(r.x2));
            EXPECT_EQ(loaded.Y2, ToTwips(r.y2));
            EXPECT_EQ(loaded.Shape, 1);
            EXPECT_EQ(loaded.Colour, 7);
            // The file holds 0 in this field, and the reader is expected to turn it into 1.
            EXPECT_EQ(loaded.Aspect, 1);
        }
        // The tables are reused, so segments of a longer kanji loaded earlier may still lie behind
        // this one's. The end mark right after the last segment is what separates them.
        if (records.size() < std::size_t(MaxStrokeRecords)) {
            EXPECT_EQ(tables.stroke(int(records.size() + 1)).X1, EndMark);
        }
        for (std::size_t j = 0; j < file->captions.size(); ++j) {
            const CaptionRecord& caption = tables.caption(int(j + 1));
            // Caption positions are compared as they stand, without the division by three that the
            // segments go through.
            EXPECT_EQ(caption.First, file->captions[j].first);
            EXPECT_EQ(caption.Second, file->captions[j].second);
            EXPECT_EQ(caption.Colour, 8);
            EXPECT_EQ(caption.Text, file->captions[j].text);
        }
    }
}

TEST(CommittedStrokeFiles, StrokeNumbersCoverNoStrokesStartNorEachOtherAndStayOnTheBoard)
{
    StrokeTables tables;
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        LoadStrokeFile(committedPath(entry).string(), tables);
        const std::vector<StrokeNumberLabel> labels = PlaceStrokeNumbers(tables);
        ASSERT_EQ(int(labels.size()), test::StrokeCountValue(entry.strokeCount));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const StrokeNumberLabel& label = labels[i];
            SCOPED_TRACE(label.number);
            EXPECT_EQ(label.number, int(i + 1));
            // A width of 0 means that the number found no place, and the checks below would say
            // nothing about such a label.
            ASSERT_GT(label.width, 0) << "no place found";
            EXPECT_GE(label.left, 0);
            EXPECT_GE(label.top, 0);
            EXPECT_LE(label.left + label.width, DrawingArea);
            EXPECT_LE(label.top + label.height, DrawingArea);
            for (const StrokeNumberLabel& other : labels) {
                // The distance along one axis from a stroke's start to the label, 0 if the start
                // lies within its extent. For a label from 100 to 150, a start at 170 gives
                // max(-70, 0, 20) = 20, and one at 120 gives 0.
                const double dx = std::max({label.left - other.startX, 0.0, other.startX - label.left - label.width});
                const double dy = std::max({label.top - other.startY, 0.0, other.startY - label.top - label.height});
                // This includes the label's own stroke: a number may not cover the dot at its own
                // start either.
                EXPECT_GE(std::hypot(dx, dy), DotRadiusTwips) << "over the start of stroke " << other.number;
                if (&other != &label) {
                    // Two rectangles overlap if they do so on both axes. The comparisons are
                    // strict, so labels that merely touch pass.
                    EXPECT_FALSE(label.left < other.left + other.width && other.left < label.left + label.width &&
                                 label.top < other.top + other.height && other.top < label.top + label.height)
                        << "over the number " << other.number;
                }
            }
        }
    }
}

TEST(CommittedStrokeFiles, EveryDotLiesOnTheBoardAboveTheBottomGuideLine)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        const std::optional<StrokeFileFields> file = CommittedFields(entry);
        if (!file)
            continue;
        // Lowest room left between a dot and each edge: left, top, right, bottom guide line.
        double room[4] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (const FileRecord& r : file->records) {
            // The dots exactly as the renderer lays them from the loaded record.
            const float sx = ToTwips(r.x1), sy = ToTwips(r.y1), ex = ToTwips(r.x2), ey = ToTwips(r.y2);
            // One dot per whole twip of length: from (0, 0) to (30, 40) there are 50 dots, each
            // 0.6 and 0.8 further on. Counting from 1 leaves out the start point and ends on the
            // end point. A length below one twip gives n = 0, and the loop never divides by it.
            const int n = int(std::sqrt((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy)));
            for (int i = 1; i <= n; ++i) {
                const double x = sx + i * ((ex - sx) / n) + 0.5 + RendererOffset;
                const double y = sy + i * ((ey - sy) / n) + 0.5 + RendererOffset;
                // Measured from the rim of the dot, not its centre, so a negative value means that
                // part of the dot is over the edge.
                room[0] = std::min(room[0], x - DotRadiusTwips);
                room[1] = std::min(room[1], y - DotRadiusTwips);
                room[2] = std::min(room[2], DrawingArea - (x + DotRadiusTwips));
                room[3] = std::min(room[3], BottomGuideLine - (y + DotRadiusTwips));
            }
        }
        EXPECT_GE(room[0], 0) << "a dot crosses the left edge";
        EXPECT_GE(room[1], 0) << "a dot crosses the top edge";
        EXPECT_GE(room[2], 0) << "a dot crosses the right edge";
        EXPECT_GE(room[3], 0) << "a dot reaches below the bottom guide line";
    }
}

// The strokes that the converter ends on the stroke they meet (聞's rising
// stroke on its long vertical) end there in the committed files: within a
// twip of that stroke's centre line, as the writer rounds to thirds.
TEST(CommittedStrokeFiles, CorrectedStrokesEndOnTheStrokeTheyMeet)
{
    for (const StrokeCorrection& correction : StrokeCorrections) {
        const std::string kanji(correction.kanji);
        SCOPED_TRACE(kanji);
        const KanjiEntry* entry = nullptr;
        for (const KanjiEntry& candidate : KanjiCatalogue())
            if (kanji == candidate.kanji)
                entry = &candidate;
        ASSERT_NE(entry, nullptr);
        const std::optional<StrokeFileFields> file = CommittedFields(*entry);
        ASSERT_TRUE(file);
        // Each matching record replaces the one before, which leaves the stroke's final segment;
        // its second point is where the stroke ends.
        std::optional<FileRecord> last;
        for (const FileRecord& r : file->records)
            if (r.stroke == correction.stroke)
                last = r;
        ASSERT_TRUE(last) << "no stroke " << correction.stroke;
        // Divided without rounding to whole twips, as the tolerance below is only one twip.
        const double px = double(last->x2) / 3, py = double(last->y2) / 3;
        // Stays infinite if the stroke to be met has no segments, so the check at the end fails in
        // that case as well.
        double distance = std::numeric_limits<double>::infinity();
        for (const FileRecord& r : file->records) {
            if (r.stroke != correction.endsOnStroke)
                continue;
            const double ax = double(r.x1) / 3, ay = double(r.y1) / 3, bx = double(r.x2) / 3, by = double(r.y2) / 3;
            const double dx = bx - ax, dy = by - ay;
            // The share of the way along the segment at which the point nearest to the stroke's
            // end lies. For a segment from (0, 0) to (0, 100), the point (3, 50) gives t = 0.5 and
            // a distance of 3; (0, 130) gives 1.3, held to 1, and a distance of 30. A segment of
            // no length would divide by zero; the format test rules those out.
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            distance = std::min(distance, std::hypot(px - ax - t * dx, py - ay - t * dy));
        }
        EXPECT_LE(distance, 1.0) << "stroke " << correction.stroke << " ends " << distance << " twips from stroke "
                                 << correction.endsOnStroke;
    }
}

// Comparing the two sets of names catches both a missing file and a stray one. Any other entry put
// in this folder, a subfolder included, fails the test.
TEST(CommittedStrokeFiles, FolderHoldsTheCatalogueAndTheNotice)
{
    std::set<std::string> expected{"NOTICE"};
    for (const KanjiEntry& entry : KanjiCatalogue())
        expected.insert(StrokeFileName(entry));
    std::set<std::string> present;
    for (const fs::directory_entry& file : fs::directory_iterator(StrokeDir))
        present.insert(file.path().filename().string());
    EXPECT_EQ(present, expected);
}

TEST(CommittedStrokeFiles, RegenerateFromKanjiVgByteForByte)
{
    if (!fs::is_directory(KanjiVgDir))
        GTEST_SKIP() << KanjiVgAbsent();
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/suminosuke-strokedata-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path outDir = pattern;
    try {
        ConvertCatalogue(KanjiVgDir.string(), outDir.string());
    } catch (const FileError& error) {
        // A failed conversion is reported without ending the test here; the loop below then stops
        // at the first file that was not written.
        ADD_FAILURE() << error.what();
    }
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(StrokeFileName(entry));
        const fs::path fresh = outDir / StrokeFileName(entry);
        ASSERT_TRUE(fs::exists(fresh));
        // Comparing inside EXPECT_TRUE keeps the contents of both files out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(readFile(fresh) == readFile(committedPath(entry))) << "differs from its KanjiVG source";
    }
    fs::remove_all(outDir);
}

} // namespace
} // namespace suminosuke
