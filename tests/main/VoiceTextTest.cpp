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
        {"活", "カツ"},                                       // no kun-reading: on only
        {"走", "ソウ。はしる"},                               // okurigana spoken whole
        {"回", "カイ。まわる、まわす"},                       // a reading bracketed whole is not spoken
        {"記", "キ"},                                         // nor one with okurigana inside its bracket
        {"帰", "キ。かえる、かえす"},                         // leading half-width space
        {"兄", "ケイ。あに"},                                 // half-width "･" and brackets
        {"谷", "たに"},                                       // no on-reading left: kun only
        {"合", "ゴウ。あう、あわせる、あわす"},               // ガッ and カッ cannot be said alone
        {"明", "メイ、ミョウ。あかるい、あかり、あきらか、あく"},
        {"話", "わ。はなす、はなし"},
    };
    for (const auto& c : cases) {
        const auto spoken = SpokenReadings(entryOf(c.kanji));
        ASSERT_TRUE(spoken) << c.kanji;
        EXPECT_EQ(*spoken, c.spoken) << c.kanji;
    }
}

TEST(VoiceText, SynthesiserIsGivenKatakana)
{
    EXPECT_EQ(SynthesiserInput("わ。はなす、はなし"), "ワ。ハナス、ハナシ");
    EXPECT_EQ(SynthesiserInput("ぁゖ。ゔ"), "ァヶ。ヴ"); // the ends of the hiragana block
    EXPECT_EQ(SynthesiserInput("ゴウ、ー"), "ゴウ、ー");
}

TEST(VoiceText, EveryWrittenEntryIsSpeakable)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const auto spoken = SpokenReadings(entry);
        if (!spoken)
            continue;
        EXPECT_FALSE(spoken->empty()) << entry.kanji;
        for (const char* mark : {"（", "）", "(", ")", "・", "･", " ", "?", "、、", "ッ、", "ッ。", "。、", "、。"})
            EXPECT_EQ(spoken->find(mark), std::string::npos) << entry.kanji << " " << *spoken;
        for (const char* end : {"、", "。", "ッ"})
            EXPECT_NE(spoken->rfind(end), spoken->size() - std::string(end).size()) << entry.kanji;
        EXPECT_NE(spoken->find("。"), 0u) << entry.kanji;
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
