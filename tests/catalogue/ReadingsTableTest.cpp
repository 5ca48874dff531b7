// SPDX-License-Identifier: MIT
// The readings of the catalogue against the ministry's table of the school
// stage at which each reading is taught (小 primary, 中 lower secondary, 高
// upper secondary), and the first-year kanji the hints may use against the
// ministry's list. Both lists lie in the shared readings folder; without it
// the tests say so and are skipped.

#include "Catalogue.h"
#include "CatalogueText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace suminosuke {
namespace {

namespace fs = std::filesystem;
using test::Characters;

const fs::path ReadingsDir = SUMINOSUKE_READINGS_DIR;

// Kanji, then reading (kana, no okurigana mark), then its stage.
using StageTable = std::map<std::string, std::map<std::string, std::string>>;

// The table's rows "kanji<TAB>reading<TAB>stage<TAB>special" after its
// header; lines starting with "#" are comments.
StageTable ReadStageTable(std::istream& in)
{
    StageTable table;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string kanji, reading, stage;
        std::getline(fields, kanji, '\t');
        std::getline(fields, reading, '\t');
        std::getline(fields, stage, '\t');
        table[kanji][reading] = stage;
    }
    return table;
}

// The file's contents, or the reason the test is skipped.
bool ReadShared(const char* name, std::string& text, std::string& skipReason)
{
    const fs::path path = ReadingsDir / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        skipReason = path.string() + " is not there (the CMake cache variable SUMINOSUKE_READINGS_DIR names "
                                     "the folder of the reading lists)";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

TEST(ReadingsTable, OtherRowsShowTheirLaterReadingsInBrackets)
{
    std::string text, skipReason;
    if (!ReadShared("grade2-readings.tsv", text, skipReason))
        GTEST_SKIP() << skipReason;
    std::istringstream in(text);
    const StageTable table = ReadStageTable(in);
    ASSERT_EQ(table.size(), std::size_t(KanjiCount)) << "the table of reading stages looks truncated";

    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (test::IsGivenRow(entry))
            continue;
        SCOPED_TRACE(entry.kanji);
        const auto readings = table.find(entry.kanji);
        ASSERT_NE(readings, table.end()) << "not in the table";
        for (const char* shown : {entry.onReading, entry.kunReading}) {
            if (*shown == '\0')
                continue;
            for (const std::string& reading : test::SplitReadings(shown)) {
                const auto stage = readings->second.find(test::WithoutBrackets(reading));
                ASSERT_NE(stage, readings->second.end()) << reading << " is not a reading of the table";
                if (stage->second != "小") {
                    EXPECT_TRUE(test::StandsWholeInBrackets(reading))
                        << reading << " is taught at " << stage->second << " but is shown as one learned now";
                }
            }
        }
    }
}

TEST(ReadingsTable, FirstYearKanjiAreTheMinistrysList)
{
    std::string text, skipReason;
    if (!ReadShared("grade1-kanji.txt", text, skipReason))
        GTEST_SKIP() << skipReason;
    std::set<std::string> listed;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            for (const std::string& character : Characters(line))
                if (test::IsKanji(character))
                    listed.insert(character);
    std::set<std::string> ours;
    for (const std::string& character : Characters(test::FirstYearKanji))
        ours.insert(character);
    EXPECT_EQ(listed.size(), 80u);
    EXPECT_EQ(ours, listed);
}

TEST(ReadingsTable, BracketsStandWholeOnlyAroundAWholeReading)
{
    const struct {
        const char* reading;
        bool whole;
    } cases[] = {
        {"（エ）", true},        {"（しる（す））", true}, {"(コク)", true},     {"はし（る）", false},
        {"（し）る（す）", false}, {"エ", false},           {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::StandsWholeInBrackets(c.reading), c.whole) << c.reading;
}

} // namespace
} // namespace suminosuke
