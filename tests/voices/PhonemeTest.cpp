// SPDX-License-Identifier: MIT
// Every voice says exactly its kana: Open JTalk's labels for each text it is
// given must spell the same phonemes as the kana the labels of the program
// show. A long vowel written おう/オウ may come out as o+o and one written
// えい/エイ as e+e; nothing else may differ.

#include "Catalogue.h"
#include "VoiceText.h"
#include "WritingCues.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace suminosuke;
namespace fs = std::filesystem;

namespace {

// Kana, katakana and hiragana, to Open JTalk's phonemes.
const std::map<std::string, std::string>& KanaPhonemes()
{
    static const std::map<std::string, std::string> table = [] {
        const struct {
            const char* katakana;
            const char* hiragana;
            const char* phonemes;
        } rows[] = {
            {"ア", "あ", "a"},    {"イ", "い", "i"},    {"ウ", "う", "u"},    {"エ", "え", "e"},
            {"オ", "お", "o"},    {"カ", "か", "k a"},  {"キ", "き", "k i"},  {"ク", "く", "k u"},
            {"ケ", "け", "k e"},  {"コ", "こ", "k o"},  {"ガ", "が", "g a"},  {"ギ", "ぎ", "g i"},
            {"グ", "ぐ", "g u"},  {"ゲ", "げ", "g e"},  {"ゴ", "ご", "g o"},  {"サ", "さ", "s a"},
            {"シ", "し", "sh i"}, {"ス", "す", "s u"},  {"セ", "せ", "s e"},  {"ソ", "そ", "s o"},
            {"ザ", "ざ", "z a"},  {"ジ", "じ", "j i"},  {"ズ", "ず", "z u"},  {"ゼ", "ぜ", "z e"},
            {"ゾ", "ぞ", "z o"},  {"タ", "た", "t a"},  {"チ", "ち", "ch i"}, {"ツ", "つ", "ts u"},
            {"テ", "て", "t e"},  {"ト", "と", "t o"},  {"ダ", "だ", "d a"},  {"ヂ", "ぢ", "j i"},
            {"ヅ", "づ", "z u"},  {"デ", "で", "d e"},  {"ド", "ど", "d o"},  {"ナ", "な", "n a"},
            {"ニ", "に", "n i"},  {"ヌ", "ぬ", "n u"},  {"ネ", "ね", "n e"},  {"ノ", "の", "n o"},
            {"ハ", "は", "h a"},  {"ヒ", "ひ", "h i"},  {"フ", "ふ", "f u"},  {"ヘ", "へ", "h e"},
            {"ホ", "ほ", "h o"},  {"バ", "ば", "b a"},  {"ビ", "び", "b i"},  {"ブ", "ぶ", "b u"},
            {"ベ", "べ", "b e"},  {"ボ", "ぼ", "b o"},  {"パ", "ぱ", "p a"},  {"ピ", "ぴ", "p i"},
            {"プ", "ぷ", "p u"},  {"ペ", "ぺ", "p e"},  {"ポ", "ぽ", "p o"},  {"マ", "ま", "m a"},
            {"ミ", "み", "m i"},  {"ム", "む", "m u"},  {"メ", "め", "m e"},  {"モ", "も", "m o"},
            {"ヤ", "や", "y a"},  {"ユ", "ゆ", "y u"},  {"ヨ", "よ", "y o"},  {"ラ", "ら", "r a"},
            {"リ", "り", "r i"},  {"ル", "る", "r u"},  {"レ", "れ", "r e"},  {"ロ", "ろ", "r o"},
            {"ワ", "わ", "w a"},  {"ヲ", "を", "o"},    {"ン", "ん", "N"},    {"ッ", "っ", "cl"},
            // A kana before a small ya, yu or yo gives its consonant.
            {"キャ", "きゃ", "ky a"}, {"キュ", "きゅ", "ky u"}, {"キョ", "きょ", "ky o"},
            {"ギャ", "ぎゃ", "gy a"}, {"ギュ", "ぎゅ", "gy u"}, {"ギョ", "ぎょ", "gy o"},
            {"シャ", "しゃ", "sh a"}, {"シュ", "しゅ", "sh u"}, {"ショ", "しょ", "sh o"},
            {"ジャ", "じゃ", "j a"},  {"ジュ", "じゅ", "j u"},  {"ジョ", "じょ", "j o"},
            {"チャ", "ちゃ", "ch a"}, {"チュ", "ちゅ", "ch u"}, {"チョ", "ちょ", "ch o"},
            {"ニャ", "にゃ", "ny a"}, {"ニュ", "にゅ", "ny u"}, {"ニョ", "にょ", "ny o"},
            {"ヒャ", "ひゃ", "hy a"}, {"ヒュ", "ひゅ", "hy u"}, {"ヒョ", "ひょ", "hy o"},
            {"ビャ", "びゃ", "by a"}, {"ビュ", "びゅ", "by u"}, {"ビョ", "びょ", "by o"},
            {"ピャ", "ぴゃ", "py a"}, {"ピュ", "ぴゅ", "py u"}, {"ピョ", "ぴょ", "py o"},
            {"ミャ", "みゃ", "my a"}, {"ミュ", "みゅ", "my u"}, {"ミョ", "みょ", "my o"},
            {"リャ", "りゃ", "ry a"}, {"リュ", "りゅ", "ry u"}, {"リョ", "りょ", "ry o"},
            // Pauses: between readings, between the groups, and a space.
            {"、", "、", "pau"},  {"。", "。", "pau"},  {" ", " ", "pau"},
        };
        std::map<std::string, std::string> kana;
        for (const auto& row : rows) {
            kana[row.katakana] = row.phonemes;
            kana[row.hiragana] = row.phonemes;
        }
        return kana;
    }();
    return table;
}

std::size_t utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// One phoneme of a spoken text and the others it may come out as.
using Expected = std::vector<std::string>;

// The phonemes the kana spell. Throws on a kana the table does not know.
std::vector<Expected> spelled(const std::string& text)
{
    std::vector<Expected> phonemes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t one = utf8Length(static_cast<unsigned char>(text[at]));
        const std::size_t two = at + one < text.size()
                                    ? one + utf8Length(static_cast<unsigned char>(text[at + one]))
                                    : one;
        auto found = KanaPhonemes().find(text.substr(at, two));
        std::size_t length = two;
        if (found == KanaPhonemes().end()) {
            found = KanaPhonemes().find(text.substr(at, one));
            length = one;
        }
        if (found == KanaPhonemes().end())
            throw std::runtime_error("no phonemes for \"" + text.substr(at, one) + "\" in " + text);
        const std::string previous = phonemes.empty() ? "" : phonemes.back().front();
        std::istringstream words(found->second);
        for (std::string phoneme; words >> phoneme;) {
            if (previous == "o" && phoneme == "u" && length == one)
                phonemes.push_back({"u", "o"});
            else if (previous == "e" && phoneme == "i" && length == one)
                phonemes.push_back({"i", "e"});
            else
                phonemes.push_back({phoneme});
        }
        at += length;
    }
    while (!phonemes.empty() && phonemes.back().front() == "pau")
        phonemes.pop_back();
    return phonemes;
}

struct Synthesiser {
    std::string program = SUMINOSUKE_OPEN_JTALK;
    fs::path dictionary = SUMINOSUKE_OPEN_JTALK_DICTIONARY;
    fs::path voice = SUMINOSUKE_MEI_VOICE;

    std::string missing() const
    {
        if (program.empty())
            return "Open JTalk (open_jtalk) is not installed";
        if (!fs::is_directory(dictionary))
            return "Open JTalk's dictionary " + dictionary.string() + " is not installed";
        if (!fs::is_regular_file(voice))
            return "the voice " + voice.string() + " was not fetched at set-up";
        return {};
    }

    // The phonemes of Open JTalk's labels for a text, devoiced vowels as
    // their vowels, without the silence at both ends.
    std::vector<std::string> phonemes(const std::string& text, const fs::path& work) const
    {
        const fs::path input = work / "text", trace = work / "trace";
        std::ofstream(input, std::ios::binary) << text << '\n';
        const std::string command = "'" + program + "' -x '" + dictionary.string() + "' -m '" + voice.string() +
                                    "' -ot '" + trace.string() + "' -ow /dev/null '" + input.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("open_jtalk failed on " + text);
        std::ifstream labels(trace);
        std::vector<std::string> phonemes;
        bool inLabels = false;
        for (std::string line; std::getline(labels, line);) {
            if (line == "[Output label]") {
                inLabels = true;
            } else if (inLabels) {
                if (line.empty())
                    break;
                const std::size_t minus = line.find('-'), plus = line.find('+', minus);
                std::string phoneme = line.substr(minus + 1, plus - minus - 1);
                if (phoneme == "sil")
                    continue;
                if (phoneme == "I" || phoneme == "U")
                    phoneme = char(phoneme[0] - 'A' + 'a');
                phonemes.push_back(phoneme);
            }
        }
        return phonemes;
    }
};

std::string shown(const std::vector<std::string>& phonemes)
{
    std::string text;
    for (const std::string& phoneme : phonemes)
        text += (text.empty() ? "" : " ") + phoneme;
    return text;
}

std::string shown(const std::vector<Expected>& phonemes)
{
    std::string text;
    for (const Expected& phoneme : phonemes) {
        text += text.empty() ? "" : " ";
        for (std::size_t i = 0; i < phoneme.size(); ++i)
            text += (i ? "|" : "") + phoneme[i];
    }
    return text;
}

bool matches(const std::vector<std::string>& heard, const std::vector<Expected>& spelt)
{
    if (heard.size() != spelt.size())
        return false;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (std::find(spelt[i].begin(), spelt[i].end(), heard[i]) == spelt[i].end())
            return false;
    return true;
}

// The readings of a voice's text, split where it pauses ("、", "。").
std::vector<std::string> SplitAtPauses(const std::string& text)
{
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(text[at]));
        const std::string character = text.substr(at, length);
        if (character == "、" || character == "。")
            pieces.emplace_back();
        else
            pieces.back() += character;
        at += length;
    }
    return pieces;
}

// A sentence as it is spoken whole: its spaces part the words without a
// pause, and a は that ends a word is the particle, said "wa".
std::vector<Expected> spelledSentence(const std::string& sentence)
{
    std::vector<Expected> phonemes;
    std::istringstream words(sentence);
    for (std::string word; words >> word;) {
        std::vector<Expected> spelt = spelled(word);
        if (word.size() >= 3 && word.compare(word.size() - 3, 3, "は") == 0)
            spelt[spelt.size() - 2] = {"h", "w"};
        phonemes.insert(phonemes.end(), spelt.begin(), spelt.end());
    }
    return phonemes;
}

fs::path TemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "suminosuke-phonemes-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    return pattern;
}

} // namespace

TEST(VoicePhonemes, KanaSpellTheTableOfPhonemes)
{
    const struct {
        const char* kana;
        const char* phonemes;
    } cases[] = {
        {"キョウ", "ky o u|o"},
        {"おとうと", "o t o u|o t o"},
        {"ケイ。あに", "k e i|e pau a n i"},
        {"かんじ", "k a N j i"},
        {"はし", "h a sh i"},
        {"とおい", "t o o i"},
        {"ガッコウ、", "g a cl k o u|o"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(spelled(c.kana)), c.phonemes) << c.kana;
    EXPECT_THROW(spelled("カ漢"), std::runtime_error);
    EXPECT_EQ(shown(spelledSentence("その せんは あとで")), "s o n o s e N h|w a a t o d e");
    EXPECT_EQ(shown(spelledSentence("はなそう")), "h a n a s o u|o");
}

TEST(VoicePhonemes, EveryVoiceSaysExactlyItsKana)
{
    const Synthesiser synthesiser;
    if (const std::string missing = synthesiser.missing(); !missing.empty())
        GTEST_SKIP() << "not checked: " << missing;

    // What Open JTalk is given, piece by piece as scripts/make-voices speaks
    // it: the greeting whole, a kanji's readings each on its own.
    std::vector<std::pair<std::string, std::string>> voices{{GreetingText(), GreetingSynthesiserInput()}};
    std::size_t kanjiVoices = 0;
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (const auto spoken = SpokenReadings(entry)) {
            ++kanjiVoices;
            const std::vector<std::string> readings = SplitAtPauses(*spoken);
            const std::vector<std::string> inputs = SplitAtPauses(SynthesiserInput(*spoken));
            ASSERT_EQ(readings.size(), inputs.size()) << *spoken;
            for (std::size_t i = 0; i < readings.size(); ++i)
                voices.emplace_back(readings[i], inputs[i]);
        }
    EXPECT_EQ(kanjiVoices, std::size_t(KanjiCount));

    const fs::path work = TemporaryFolder();
    for (const auto& [spoken, input] : voices) {
        const std::vector<std::string> heard = synthesiser.phonemes(input, work);
        const std::vector<Expected> spelt = spelled(spoken);
        EXPECT_TRUE(matches(heard, spelt)) << spoken << " (given as " << input << ")\n  heard   " << shown(heard)
                                           << "\n  written " << shown(spelt);
    }
    // Hello with わ, and 書こう (kakoo), not 囲う (kakou).
    const std::string greeting = shown(synthesiser.phonemes(GreetingSynthesiserInput(), work));
    EXPECT_EQ(greeting.rfind("k o N n i ch i w a pau ", 0), 0u) << greeting;
    EXPECT_NE(greeting.find(" k a k o o n e"), std::string::npos) << greeting;
    EXPECT_EQ(greeting.find("pau", greeting.find("pau") + 1), std::string::npos) << "a pause inside: " << greeting;
    fs::remove_all(work);
}

// The sentences of writing mode, each spoken whole as Open JTalk is given it,
// say the kana that the child reads on the screen.
TEST(VoicePhonemes, EverySentenceOfWritingSaysExactlyWhatIsShown)
{
    const Synthesiser synthesiser;
    if (const std::string missing = synthesiser.missing(); !missing.empty())
        GTEST_SKIP() << "not checked: " << missing;
    const fs::path work = TemporaryFolder();
    for (const CueSound& cue : WritingCueSounds()) {
        if (!*cue.sentence)
            continue;
        const std::string input = SentenceSynthesiserInput(cue.sentence);
        const std::vector<std::string> heard = synthesiser.phonemes(input, work);
        const std::vector<Expected> spelt = spelledSentence(SpokenSentence(cue.sentence));
        EXPECT_TRUE(matches(heard, spelt)) << cue.sentence << " (given as " << input << ")\n  heard   "
                                           << shown(heard) << "\n  written " << shown(spelt);
        // 書こう (kakoo, let us write), not 囲う (kakou, to fence in).
        if (std::string(cue.sentence).find("かこう") != std::string::npos) {
            EXPECT_NE(shown(heard).find("k a k o o"), std::string::npos) << cue.sentence << ": " << shown(heard);
        }
    }
    fs::remove_all(work);
}
