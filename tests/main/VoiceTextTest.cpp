// What the voices say: the readings as the catalogue writes them, made
// speakable.

#include "Catalogue.h"
#include "VoiceText.h"

#include <gtest/gtest.h>

#include <string>

using namespace suminosuke;

namespace {

const KanjiEntry& entryOf(const std::string& kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (kanji == entry.kanji)
            return entry;
    throw std::out_of_range(kanji);
}

} // namespace

TEST(VoiceText, ReadingsAsSpoken)
{
    const struct {
        const char* kanji;
        const char* spoken;
    } cases[] = {
        {"活", "カツ"},                                      // no kun-reading
        {"走", "ソウ、はしる"},                              // okurigana spoken whole
        {"回", "カイ、エ、まわる、まわす"},                  // a bracketed reading is spoken too
        {"帰", "キ、かえる、かえす"},                        // leading half-width space
        {"兄", "ケイ、キョウ、あに"},                        // half-width "･" and brackets
        {"明", "メイ、ミョウ、あかるい、あかり、あきらか、あく"},
        {"公", "コウ、おおやけ"},
    };
    for (const auto& c : cases) {
        const auto spoken = SpokenReadings(entryOf(c.kanji));
        ASSERT_TRUE(spoken) << c.kanji;
        EXPECT_EQ(*spoken, c.spoken) << c.kanji;
    }
}

TEST(VoiceText, EveryWrittenEntryIsSpeakable)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const auto spoken = SpokenReadings(entry);
        if (!spoken)
            continue;
        EXPECT_FALSE(spoken->empty()) << entry.kanji;
        for (const char* mark : {"（", "）", "(", ")", "・", "･", " ", "?", "、、"})
            EXPECT_EQ(spoken->find(mark), std::string::npos) << entry.kanji << " " << *spoken;
        EXPECT_NE(spoken->rfind("、"), spoken->size() - std::string("、").size()) << entry.kanji;
    }
}

TEST(VoiceText, EntryWithoutReadingsHasNoVoice)
{
    const KanjiEntry unwritten{2, "画", 840, 600, "?", "?", "?", "?"};
    EXPECT_FALSE(SpokenReadings(unwritten));
}

TEST(VoiceText, GreetingIsAShortSentenceInKana)
{
    const std::string greeting = GreetingText();
    EXPECT_FALSE(greeting.empty());
    EXPECT_LT(greeting.size(), std::size_t(100));
    EXPECT_NE(greeting.find("。"), std::string::npos);
}
