// SPDX-License-Identifier: MIT
// The catalogue against KANJIDIC2: the grade-2 kanji, their stroke counts
// and their readings.

#include "Catalogue.h"
#include "CatalogueText.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {
namespace {

using test::Characters;
using test::IsClosing;
using test::IsOpening;
using test::SplitReadings;
using test::WithoutBrackets;

// Checks the catalogue's kanji, stroke counts, readings and hints against a dictionary read from a
// gzipped KANJIDIC2 file. The file is unpacked into one string, cut into character elements by
// plain text search, and kept in a map keyed by the kanji. The fixture loads that map once for the
// suite and shares it through a static pointer; SetUp skips a test while the pointer is null, so
// test bodies use it unchecked. Catalogue readings are brought into the dictionary's notation
// before they are compared.
struct DictionaryEntry {
    int grade = 0;
    int strokeCount = 0;
    std::vector<std::string> onReadings;
    std::vector<std::string> kunReadings;
};

using Dictionary = std::map<std::string, DictionaryEntry>;

std::optional<std::string> ReadGzipFile(const char* path)
{
    // The deleter closes the file on every return path; unique_ptr does not call it when gzopen
    // gave null.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path, "rb"), gzclose);
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    int read = 0;
    while ((read = gzread(file.get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(read));
    // The loop ends on 0 at the end of the data and on a negative value for an error, so the sign
    // of the last read tells them apart. Text gathered before an error is dropped.
    if (read < 0)
        return std::nullopt;
    return text;
}

// The texts of every element <tag ...>text</tag> whose opening tag holds
// `attribute`, in the order they appear in `xml`.
std::vector<std::string> ElementTexts(std::string_view xml, const std::string& tag,
                                      const std::string& attribute = {})
{
    std::vector<std::string> texts;
    const std::string open = "<" + tag;
    const std::string close = "</" + tag + ">";
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
        const std::size_t openEnd = xml.find('>', at);
        // When no ">" was found, openEnd is npos and this search yields npos as well, so an
        // element cut off at either point ends the scan.
        const std::size_t closeAt = xml.find(close, openEnd);
        if (openEnd == std::string_view::npos || closeAt == std::string_view::npos)
            break;
        const std::string_view openTag = xml.substr(at, openEnd - at);
        // The search matches a prefix, so the name must end here. The ">" is not part of openTag:
        // "<grade>" leaves "<grade", which has no further character and counts as followed by a
        // space.
        const char after = openTag.size() > open.size() ? openTag[open.size()] : ' ';
        if (after == ' ' && openTag.find(attribute) != std::string_view::npos)
            texts.emplace_back(xml.substr(openEnd + 1, closeAt - openEnd - 1));
        at = closeAt + close.size();
    }
    return texts;
}

Dictionary ParseKanjidic(const std::string& xml)
{
    Dictionary dictionary;
    const std::string open = "<character>";
    const std::string close = "</character>";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos)
            break;
        const std::string_view character(xml.data() + at, end - at);
        // Moved on before the checks below, because a skipped record would otherwise be found
        // again without end.
        at = end + close.size();
        const std::vector<std::string> literal = ElementTexts(character, "literal");
        if (literal.size() != 1)
            continue;
        DictionaryEntry entry;
        const std::vector<std::string> grade = ElementTexts(character, "grade");
        const std::vector<std::string> strokes = ElementTexts(character, "stroke_count");
        // A missing grade becomes 0, which no test accepts as a school grade. With several
        // elements only the first counts, and std::stoi throws on text that does not start with a
        // number.
        entry.grade = grade.empty() ? 0 : std::stoi(grade.front());
        entry.strokeCount = strokes.empty() ? 0 : std::stoi(strokes.front());
        entry.onReadings = ElementTexts(character, "reading", "r_type=\"ja_on\"");
        entry.kunReadings = ElementTexts(character, "reading", "r_type=\"ja_kun\"");
        dictionary.emplace(literal.front(), std::move(entry));
    }
    return dictionary;
}

// A kun-reading as KANJIDIC2 writes it: a bracketed whole reading unwrapped,
// and bracketed okurigana after a "." ("はし（る）" is "はし.る").
std::string AsKanjidicKun(const std::string& reading)
{
    std::vector<std::string> characters = Characters(reading);
    // Unwrapping comes before the loop, which would turn the outer bracket into a leading ".".
    // "（しる（す））" first becomes "しる（す）" and then "しる.す".
    if (characters.size() >= 2 && IsOpening(characters.front()) && IsClosing(characters.back())) {
        characters.erase(characters.begin());
        characters.pop_back();
    }
    std::string written;
    for (const std::string& character : characters) {
        if (IsOpening(character))
            written += ".";
        else if (!IsClosing(character))
            written += character;
    }
    return written;
}

// KANJIDIC2 marks readings used only as a prefix or a suffix with "-".
bool HasKunReading(const DictionaryEntry& entry, const std::string& written)
{
    // Each reading is taken by value, so removing the "-" leaves the shared dictionary unchanged.
    // The "." stays, so the okurigana must begin at the same place in both.
    return std::any_of(entry.kunReadings.begin(), entry.kunReadings.end(), [&](std::string kun) {
        kun.erase(std::remove(kun.begin(), kun.end(), '-'), kun.end());
        return kun == written;
    });
}

// Rows handed over that write an on-reading against the conventions; they
// are shown as they are.
const std::map<std::string, const char*> OnReadingsShownAsHandedOver = {
    {"帰", "written with a leading half-width space"},
    {"話", "written in hiragana"},
};

class Kanjidic : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Parsed once because all tests only read the result. An unreadable file leaves the
        // pointer null, which SetUp reports as a skip.
        if (const std::optional<std::string> xml = ReadGzipFile(KANJIDIC2_PATH))
            dictionary = new Dictionary(ParseKanjidic(*xml));
    }
    static void TearDownTestSuite()
    {
        delete dictionary;
        // Set back to null so that a repeated run of the suite in the same process cannot see the
        // deleted map.
        dictionary = nullptr;
    }
    void SetUp() override
    {
        if (std::string_view(KANJIDIC2_PATH).empty())
            GTEST_SKIP() << "KANJIDIC2 was not found when the build was configured: install the Debian package "
                            "kanjidic-xml and configure again, or set the CMake cache variable SUMINOSUKE_KANJIDIC2 "
                            "to a kanjidic2.xml.gz";
        if (!dictionary)
            GTEST_SKIP() << KANJIDIC2_PATH << " cannot be read (Debian package kanjidic-xml; the CMake cache "
                            "variable SUMINOSUKE_KANJIDIC2 names the file)";
        // A fatal failure in SetUp keeps the test body from running, so a short dictionary gives
        // one clear message instead of many mismatches.
        ASSERT_GT(dictionary->size(), 10000u) << KANJIDIC2_PATH << " looks truncated";
    }
    // at() throws for a kanji the dictionary lacks, which fails the test instead of adding an
    // empty entry.
    static const DictionaryEntry& Lookup(const KanjiEntry& entry) { return dictionary->at(entry.kanji); }

    static Dictionary* dictionary;
};

Dictionary* Kanjidic::dictionary = nullptr;

TEST_F(Kanjidic, CatalogueHoldsExactlyTheSecondGradeKanji)
{
    std::set<std::string> secondGrade;
    for (const auto& [kanji, entry] : *dictionary)
        if (entry.grade == 2)
            secondGrade.insert(kanji);
    std::set<std::string> catalogue;
    for (const KanjiEntry& entry : KanjiCatalogue())
        catalogue.insert(entry.kanji);
    // Comparing sets catches both missing and surplus kanji, but a kanji listed twice in the
    // catalogue counts once.
    EXPECT_EQ(catalogue, secondGrade);
}

TEST_F(Kanjidic, StrokeCountsMatch)
{
    // StrokeCountValue gives -1 for text that is not a number, while an absent dictionary count is
    // 0, so the two cannot agree by accident.
    for (const KanjiEntry& entry : KanjiCatalogue())
        EXPECT_EQ(test::StrokeCountValue(entry.strokeCount), Lookup(entry).strokeCount) << entry.kanji;
}

TEST_F(Kanjidic, OnReadingsAreKanjidicReadings)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (OnReadingsShownAsHandedOver.count(entry.kanji))
            continue;
        const std::vector<std::string>& known = Lookup(entry).onReadings;
        // "カイ・（エ）" is looked up as "カイ" and "エ". An empty on-reading still yields one empty piece
        // and is looked up too.
        for (const std::string& reading : SplitReadings(entry.onReading))
            EXPECT_NE(std::find(known.begin(), known.end(), WithoutBrackets(reading)), known.end())
                << entry.kanji << ": " << reading;
    }
}

TEST_F(Kanjidic, HandedOverOnReadingsStillDepartFromKanjidic)
{
    for (const auto& [kanji, reason] : OnReadingsShownAsHandedOver) {
        const KanjiEntry* entry = nullptr;
        for (const KanjiEntry& candidate : KanjiCatalogue())
            if (kanji == candidate.kanji)
                entry = &candidate;
        ASSERT_NE(entry, nullptr) << kanji;
        const std::vector<std::string>& known = Lookup(*entry).onReadings;
        // The text is compared whole, neither split nor stripped of brackets, so the leading space
        // of " キ" is what keeps it from matching. This suits exempted rows with a single
        // on-reading.
        EXPECT_EQ(std::find(known.begin(), known.end(), std::string(entry->onReading)), known.end())
            << kanji << " no longer needs its exemption (" << reason << ")";
    }
}

TEST_F(Kanjidic, KunReadingsAreKanjidicReadings)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        // SplitReadings returns one empty piece for empty text, which would be looked up as a
        // reading, so rows without a kun-reading are left out first.
        if (std::string(entry.kunReading).empty())
            continue;
        for (const std::string& reading : SplitReadings(entry.kunReading))
            EXPECT_TRUE(HasKunReading(Lookup(entry), AsKanjidicKun(reading)))
                << entry.kanji << ": " << reading << " (as " << AsKanjidicKun(reading) << ")";
    }
}

// A second-grader reads the hints: besides kana they use kanji of the first
// two grades only. The rows handed over are shown as they are.
TEST_F(Kanjidic, HintsUseFirstAndSecondGradeKanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (test::IsGivenRow(entry))
            continue;
        for (const std::string& character : Characters(entry.hint)) {
            if (!test::IsKanji(character))
                continue;
            const auto found = dictionary->find(character);
            // An unknown kanji ends the whole test, since found could not be dereferenced below; a
            // wrong grade is only recorded and the loop goes on.
            ASSERT_NE(found, dictionary->end()) << character;
            EXPECT_TRUE(found->second.grade == 1 || found->second.grade == 2)
                << entry.kanji << ": " << entry.hint << " uses " << character;
        }
    }
}

} // namespace
} // namespace suminosuke
