// SPDX-License-Identifier: MIT
// What the voices say: the readings as the catalogue writes them, made
// speakable.

#include "Catalogue.h"
#include "CatalogueText.h"
#include "VoiceText.h"
#include "WritingCues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace suminosuke;

namespace {

const KanjiEntry& EntryOf(const std::string& kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (kanji == entry.kanji)
            return entry;
    throw std::out_of_range(kanji);
}

// Hiragana ぁ to ゖ, katakana ァ to ヺ and the long-vowel mark ー.
bool isHiragana(const std::string& character)
{
    const char32_t c = test::CodePoint(character);
    return c >= U'ぁ' && c <= U'ゖ';
}

bool isKatakana(const std::string& character)
{
    const char32_t c = test::CodePoint(character);
    return (c >= U'ァ' && c <= U'ヺ') || c == U'ー';
}

bool isKana(const std::string& character) { return isHiragana(character) || isKatakana(character); }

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
        const auto spoken = SpokenReadings(EntryOf(c.kanji));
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

// Every character of every voice of the catalogue is kana or a pause mark;
// the synthesiser is handed the same text in katakana.
TEST(VoiceText, EveryEntryIsSpokenInKana)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const auto spoken = SpokenReadings(entry);
        ASSERT_TRUE(spoken) << entry.kanji;
        EXPECT_FALSE(spoken->empty()) << entry.kanji;
        for (const std::string& character : test::Characters(*spoken))
            EXPECT_TRUE(isKana(character) || character == "。" || character == "、")
                << entry.kanji << " " << *spoken << ": \"" << character << "\"";
        for (const std::string& character : test::Characters(SynthesiserInput(*spoken)))
            EXPECT_TRUE(isKatakana(character) || character == "。" || character == "、")
                << entry.kanji << " " << SynthesiserInput(*spoken) << ": \"" << character << "\"";
        for (const char* mark : {"、、", "ッ、", "ッ。", "。、", "、。", "。。"})
            EXPECT_EQ(spoken->find(mark), std::string::npos) << entry.kanji << " " << *spoken;
        for (const char* end : {"、", "。", "ッ"})
            EXPECT_NE(spoken->rfind(end), spoken->size() - std::string(end).size()) << entry.kanji;
        EXPECT_NE(spoken->find("。"), 0u) << entry.kanji;
        EXPECT_NE(spoken->find("、"), 0u) << entry.kanji;
    }
}

TEST(VoiceText, EntryWithNothingToSpeakHasNoVoice)
{
    const struct {
        const char* on;
        const char* kun;
    } cases[] = {
        {"", ""},
        {"（エ）", "（しる（す））"},      // bracketed whole: learned later
        {"ガッ・(カッ)", " "},              // cannot be said alone; a blank
        {"･", "・"},                        // separators only
    };
    for (const auto& c : cases) {
        const KanjiEntry entry{2, "画", 840, 600, "８", c.on, c.kun, ""};
        EXPECT_FALSE(SpokenReadings(entry)) << c.on << " / " << c.kun;
    }
}

// Without spaces: Open JTalk would make each of them a pause.
TEST(VoiceText, GreetingIsAShortSentenceInKana)
{
    const std::string greeting = GreetingText();
    const std::vector<std::string> characters = test::Characters(greeting);
    ASSERT_FALSE(characters.empty());
    EXPECT_LT(characters.size(), std::size_t(40));
    for (const std::string& character : characters)
        EXPECT_TRUE(isKana(character) || character == "。" || character == "、")
            << greeting << ": \"" << character << "\"";
    EXPECT_EQ(characters.back(), "。");
    for (const std::string& character : test::Characters(GreetingSynthesiserInput()))
        EXPECT_TRUE(character != " " && character != "　") << GreetingSynthesiserInput();
}

// The sentences of writing mode are said as shown: in kana (a voice cannot
// say a kanji the screen does not show), the numeral said as read, and given
// to the synthesiser without spaces, which it would make pauses.
TEST(VoiceText, EverySentenceOfWritingIsSpokenInKana)
{
    EXPECT_EQ(SpokenSentence("１かくめから かこう"), "いっかくめから かこう");
    EXPECT_EQ(SentenceSynthesiserInput("１かくめから かこう"), "いっかくめから書こう");
    for (const CueSound& cue : WritingCueSounds()) {
        const std::string spoken = SpokenSentence(cue.sentence);
        for (const std::string& character : test::Characters(spoken))
            EXPECT_TRUE(isKana(character) || character == " " || character == "。") << cue.stem << ": " << character;
        EXPECT_EQ(SentenceSynthesiserInput(cue.sentence).find(' '), std::string::npos) << cue.stem;
    }
}
