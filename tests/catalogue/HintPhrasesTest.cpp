// SPDX-License-Identifier: MIT
// Where a hint's line may break: between its phrases only, never inside a
// word, before "。" or before a small kana; its text stays exactly as it is.

#include "Catalogue.h"
#include "HintPhrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suminosuke {
namespace {

std::size_t Characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

std::string Joined(const std::vector<std::string>& parts, const char* between = "")
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

TEST(HintPhrases, EveryHintIsPhrasedAndKeepsItsTextExactly)
{
    // Nothing may begin a line that has to follow what stands before it.
    const std::vector<std::string> neverFirst = {"。", "、", "」", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ",
                                                 "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        SCOPED_TRACE(std::string(entry.kanji) + " " + entry.hint);
        const std::vector<std::string> phrases = HintPhrases(entry.hint);
        EXPECT_EQ(Joined(phrases), entry.hint);
        // A hint longer than one word has its phrases in the table.
        if (Characters(entry.hint) > 7) {
            EXPECT_GT(phrases.size(), 1u);
        }
        for (const std::string& phrase : phrases) {
            ASSERT_FALSE(phrase.empty());
            for (const std::string& mark : neverFirst)
                EXPECT_NE(phrase.rfind(mark, 0), 0u) << "a phrase begins with " << mark << ": " << Joined(phrases, "／");
            EXPECT_FALSE(phrase.size() >= 3 && phrase.compare(phrase.size() - 3, 3, "「") == 0)
                << "a phrase ends in 「: " << Joined(phrases, "／");
        }
    }
    EXPECT_EQ(HintPhrases("注意点"), std::vector<std::string>{"注意点"});
}

// Laid out at 14 characters a line, as the label holds them: the hints that
// broke inside a word keep their words whole, and a space stays where it is.
TEST(HintPhrases, LinesHoldWholePhrases)
{
    const auto characters = [](const std::string& text) { return double(Characters(text)); };
    const struct {
        const char* hint;
        std::vector<std::string> lines;
    } cases[] = {
        {"つなげて書いて最後は はねる。", {"つなげて書いて最後は ", "はねる。"}},
        {"左と下をかこむ形の点は一つだけ。", {"左と下をかこむ形の点は", "一つだけ。"}},
        {"たてぼうをはねてから、はらう。", {"たてぼうをはねてから、", "はらう。"}},
        {"首を書いてから左と下をかこむ。", {"首を書いてから左と下を", "かこむ。"}},
        {"長いたては、よこ四本の後の六画目。", {"長いたては、よこ四本の後の", "六画目。"}},
        {"右がわは、たてから書く。", {"右がわは、たてから書く。"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintLines(c.hint, 14, characters), c.lines) << c.hint;
    // A phrase wider than the line stands alone on it, whole.
    EXPECT_EQ(HintLines("右からはらう。", 3, characters), (std::vector<std::string>{"右から", "はらう。"}));
}

} // namespace
} // namespace suminosuke
