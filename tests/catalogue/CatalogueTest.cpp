// SPDX-License-Identifier: MIT
#include "Catalogue.h"
#include "CatalogueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace suminosuke {
namespace {

using test::Characters;
using test::CodePoint;

constexpr std::array<int, 16> GridColumns = {120, 480, 840, 1200, 1800, 2160, 2520, 2880,
                                             5640, 6000, 6360, 6720, 7320, 7680, 8040, 8400};
constexpr std::array<int, 10> GridRows = {240, 600, 960, 1320, 1680, 2280, 2640, 3000, 3360, 3720};

// The main window's kanji buttons as they are laid out: one string per row,
// the left block's eight cells and then the right block's eight.
constexpr std::array<const char*, 10> GridKanji = {
    "引羽雲園遠何科夏場色食心新親図数",
    "家歌画回会海絵外西声星晴切雪船線",
    "角楽活間丸岩顔汽前組走多太体台地",
    "記帰弓牛魚京強教池知茶昼長鳥朝直",
    "近兄形計元言原戸通弟店点電刀冬当",
    "古午後語工公広交東答頭同道読内南",
    "光考行高黄合谷国肉馬売買麦半番父",
    "黒今才細作算止市風分聞米歩母方北",
    "矢姉思紙寺自時室毎妹万明鳴毛門夜",
    "社弱首秋週春書少野友用曜来里理話",
};

// The kanji of Command2, Command3, ... Command161.
constexpr const char* KanjiInButtonOrder =
    "画回会海絵外角楽活間丸岩顔汽記帰弓牛魚京強教近兄形計元言原戸古午後語工公広交光考行高黄合国場"
    "歌引羽雲園遠何科夏家谷黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少色食心新親図数西声星晴"
    "切雪船線前組走多太体台地池知茶昼長鳥朝直通弟店点電刀冬当東答頭同道読内南肉馬売買麦半番父風分"
    "聞米歩母方北毎妹万明鳴毛門夜野友用曜来里理話";

// The kanji whose kun-reading is left empty.
constexpr const char* KanjiWithoutKunReading = "画絵活汽京工才算週線電茶点肉番万曜理科台地毎午";

const KanjiEntry* EntryOfKanji(const std::string& kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (kanji == entry.kanji)
            return &entry;
    return nullptr;
}

// The width of a text as the labels were laid out for it: one unit for a
// half-width character, two for any other.
std::size_t DisplayWidth(const char* text)
{
    std::size_t width = 0;
    for (const std::string& character : Characters(text))
        width += test::IsHalfWidth(character) ? 1 : 2;
    return width;
}

TEST(Catalogue, EveryKanjiButtonHasExactlyOneEntry)
{
    const std::vector<std::string> kanji = Characters(KanjiInButtonOrder);
    ASSERT_EQ(kanji.size(), std::size_t(KanjiCount));
    for (int button = FirstKanjiButton; button <= LastKanjiButton; ++button) {
        const KanjiEntry* entry = EntryOfButton(button);
        ASSERT_NE(entry, nullptr) << "Command" << button;
        EXPECT_EQ(entry->button, button);
        EXPECT_EQ(entry, &KanjiCatalogue()[std::size_t(button - FirstKanjiButton)]);
        EXPECT_EQ(entry->kanji, kanji[std::size_t(button - FirstKanjiButton)]) << "Command" << button;
    }
    for (int button : {-1, 0, 1, 162, 1000})
        EXPECT_EQ(EntryOfButton(button), nullptr) << "Command" << button;
}

TEST(Catalogue, KanjiAndCellsAreAllDifferent)
{
    std::set<std::string> kanji;
    std::set<std::pair<int, int>> cells;
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        EXPECT_EQ(Characters(entry.kanji).size(), 1u) << entry.kanji;
        EXPECT_TRUE(kanji.insert(entry.kanji).second) << "twice: " << entry.kanji;
        EXPECT_TRUE(cells.insert({entry.left, entry.top}).second)
            << "cell taken twice: " << entry.left << "," << entry.top;
    }
}

// With 160 different kanji and cells, this places every button in exactly
// the two blocks of 8 columns by 10 rows.
TEST(Catalogue, ButtonsFillTheTwoBlocksOfTheGrid)
{
    for (std::size_t row = 0; row < GridRows.size(); ++row) {
        const std::vector<std::string> cells = Characters(GridKanji[row]);
        ASSERT_EQ(cells.size(), GridColumns.size()) << "row " << row;
        for (std::size_t column = 0; column < GridColumns.size(); ++column) {
            const KanjiEntry* entry = EntryOfKanji(cells[column]);
            ASSERT_NE(entry, nullptr) << cells[column];
            EXPECT_EQ(entry->left, GridColumns[column]) << entry->kanji;
            EXPECT_EQ(entry->top, GridRows[row]) << entry->kanji;
        }
    }
}

TEST(Catalogue, RowsHandedOverAreTakenExactly)
{
    for (const KanjiEntry& given : test::GivenRows) {
        SCOPED_TRACE(given.kanji);
        const KanjiEntry* entry = EntryOfButton(given.button);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->kanji, given.kanji);
        EXPECT_EQ(entry->left, given.left);
        EXPECT_EQ(entry->top, given.top);
        EXPECT_STREQ(entry->strokeCount, given.strokeCount);
        EXPECT_STREQ(entry->onReading, given.onReading);
        EXPECT_STREQ(entry->kunReading, given.kunReading);
        EXPECT_STREQ(entry->hint, given.hint);
    }
}

TEST(Catalogue, FileNamesAreTheKanjiWithTheirExtension)
{
    const KanjiEntry& katsu = *EntryOfButton(10);
    EXPECT_EQ(SoundFileName(katsu), "活.wav");
    EXPECT_EQ(StrokeFileName(katsu), "活.mem");
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        EXPECT_EQ(SoundFileName(entry), std::string(entry.kanji) + ".wav");
        EXPECT_EQ(StrokeFileName(entry), std::string(entry.kanji) + ".mem");
    }
}

TEST(Catalogue, ExactlyTheseKanjiHaveNoKunReading)
{
    std::set<std::string> expected;
    for (const std::string& kanji : Characters(KanjiWithoutKunReading))
        expected.insert(kanji);
    ASSERT_EQ(expected.size(), 23u);
    std::set<std::string> empty;
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (std::string(entry.kunReading).empty())
            empty.insert(entry.kanji);
    EXPECT_EQ(empty, expected);
}

// Up to 9 one full-width digit, from 10 two half-width digits; 秋 and 雲 show
// theirs the other way round.
TEST(Catalogue, StrokeCountsAreWrittenByTheirSize)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(entry.kanji);
        const int count = test::StrokeCountValue(entry.strokeCount);
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 18);
        const std::string kanji = entry.kanji;
        if (kanji == "秋" || kanji == "雲")
            continue;
        const std::vector<std::string> digits = Characters(entry.strokeCount);
        if (count <= 9) {
            ASSERT_EQ(digits.size(), 1u);
            EXPECT_FALSE(test::IsHalfWidth(digits[0]));
        } else {
            ASSERT_EQ(digits.size(), 2u);
            EXPECT_TRUE(test::IsHalfWidth(digits[0]) && test::IsHalfWidth(digits[1]));
        }
    }
}

// The labels were laid out for these lengths (in half-width units).
TEST(Catalogue, TextsFitTheirLabels)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(entry.kanji);
        EXPECT_FALSE(std::string(entry.onReading).empty());
        EXPECT_LE(Characters(entry.hint).size(), 17u) << entry.hint;
        EXPECT_LE(DisplayWidth(entry.onReading), 22u) << entry.onReading;
        EXPECT_LE(DisplayWidth(entry.kunReading), 38u) << entry.kunReading;
        EXPECT_LE(DisplayWidth(entry.hint), 34u) << entry.hint;
    }
}

bool IsKatakana(char32_t c) { return c >= U'ァ' && c <= U'ヶ'; }
bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }

// A reading: readings in kana joined by "・", okurigana or a whole reading
// in full-width brackets, every bracket closed. An empty text is no reading.
void ExpectReading(const char* reading, bool (*isKana)(char32_t))
{
    if (*reading == '\0')
        return;
    int depth = 0;
    char32_t previous = U'・';
    for (const std::string& character : Characters(reading)) {
        const char32_t c = CodePoint(character);
        if (c == U'（')
            ++depth;
        else if (c == U'）')
            EXPECT_GE(--depth, 0) << reading;
        else if (c == U'・')
            EXPECT_TRUE(depth == 0 && previous != U'・') << reading;
        else
            EXPECT_TRUE(isKana(c)) << reading << ": " << character;
        previous = c;
    }
    EXPECT_EQ(depth, 0) << reading;
    EXPECT_NE(previous, U'・') << reading;
}

TEST(Catalogue, OtherRowsFollowTheWritingConventions)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (test::IsGivenRow(entry))
            continue;
        SCOPED_TRACE(entry.kanji);
        ExpectReading(entry.onReading, IsKatakana);
        ExpectReading(entry.kunReading, IsHiragana);
        const std::vector<std::string> hint = Characters(entry.hint);
        ASSERT_FALSE(hint.empty());
        EXPECT_EQ(hint.back(), "。");
        EXPECT_TRUE(std::none_of(hint.begin(), hint.end(), test::IsHalfWidth)) << entry.hint;
    }
}

// A second-grader reads the hints: besides kana they use only kanji of the
// first year and of the second, which are the kanji of the catalogue itself,
// and they name a part by where it is and what it looks like, not by the
// names of radicals, which are taught from the third year.
TEST(Catalogue, OtherRowsHintInASecondGradersWords)
{
    std::set<std::string> known;
    for (const std::string& kanji : Characters(test::FirstYearKanji))
        known.insert(kanji);
    ASSERT_EQ(known.size(), 80u);
    for (const KanjiEntry& entry : KanjiCatalogue())
        known.insert(entry.kanji);
    ASSERT_EQ(known.size(), 80u + KanjiCount);
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (test::IsGivenRow(entry))
            continue;
        for (const std::string& character : Characters(entry.hint))
            EXPECT_TRUE(!test::IsKanji(character) || known.count(character))
                << entry.kanji << ": " << entry.hint << " uses " << character;
        for (const char* radicalName : {"へん", "べん", "つくり", "づくり", "かんむり", "にょう", "がまえ", "かまえ"})
            EXPECT_EQ(std::string(entry.hint).find(radicalName), std::string::npos)
                << entry.kanji << ": " << entry.hint << " says " << radicalName;
    }
}

TEST(Catalogue, TabOrderFollowsTheGridWithShouLast)
{
    std::vector<std::string> readingOrder;
    for (std::size_t block = 0; block < 2; ++block)
        for (const char* row : GridKanji) {
            const std::vector<std::string> cells = Characters(row);
            readingOrder.insert(readingOrder.end(), cells.begin() + std::ptrdiff_t(block * 8),
                                cells.begin() + std::ptrdiff_t(block * 8 + 8));
        }
    ASSERT_EQ(readingOrder.front(), "引");
    ASSERT_EQ(readingOrder.back(), "話");

    int expected = FirstKanjiButton;
    for (const std::string& kanji : readingOrder) {
        if (kanji == "少")
            continue;
        EXPECT_EQ(TabIndexOf(*EntryOfKanji(kanji)), expected++) << kanji;
    }
    EXPECT_EQ(expected, LastKanjiButton);
    EXPECT_EQ(TabIndexOf(*EntryOfButton(82)), LastKanjiButton);
    EXPECT_EQ(TabIndexOf(*EntryOfButton(49)), FirstKanjiButton);
}

} // namespace
} // namespace suminosuke
