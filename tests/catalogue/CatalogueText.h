// SPDX-License-Identifier: MIT
#pragma once

// Helpers the catalogue tests share: UTF-8 text split into characters, and
// the rows that are taken as they were handed over, with their quirks.

#include "Catalogue.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace suminosuke::test {

// The UTF-8 text split into its characters, each as its own UTF-8 string.
inline std::vector<std::string> Characters(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

inline char32_t CodePoint(std::string_view character)
{
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(character[i])); };
    switch (character.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// ASCII and the half-width katakana block (with "･" and "｡").
inline bool IsHalfWidth(std::string_view character)
{
    const char32_t c = CodePoint(character);
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
}

inline bool IsKanji(std::string_view character)
{
    const char32_t c = CodePoint(character);
    return c >= 0x4E00 && c <= 0x9FFF;
}

// The number a stroke count shows, read from half-width or full-width
// digits; -1 when the text holds anything else.
inline int StrokeCountValue(std::string_view text)
{
    int value = 0;
    const std::vector<std::string> characters = Characters(text);
    if (characters.empty())
        return -1;
    for (const std::string& character : characters) {
        const char32_t c = CodePoint(character);
        if (c >= U'0' && c <= U'9')
            value = value * 10 + int(c - U'0');
        else if (c >= U'０' && c <= U'９')
            value = value * 10 + int(c - U'０');
        else
            return -1;
    }
    return value;
}

// The readings of a display text, split on "・" or "･".
inline std::vector<std::string> SplitReadings(std::string_view text)
{
    std::vector<std::string> readings(1);
    for (const std::string& character : Characters(text)) {
        if (character == "・" || character == "･")
            readings.emplace_back();
        else
            readings.back() += character;
    }
    return readings;
}

inline bool IsOpening(std::string_view c) { return c == "（" || c == "("; }
inline bool IsClosing(std::string_view c) { return c == "）" || c == ")"; }

inline std::string WithoutBrackets(std::string_view reading)
{
    std::string bare;
    for (const std::string& character : Characters(reading))
        if (!IsOpening(character) && !IsClosing(character))
            bare += character;
    return bare;
}

// True when one pair of brackets holds the whole reading: "（エ）",
// "（しる（す））", but not "はし（る）".
inline bool StandsWholeInBrackets(std::string_view reading)
{
    const std::vector<std::string> characters = Characters(reading);
    if (characters.empty() || !IsOpening(characters.front()))
        return false;
    int depth = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        depth += IsOpening(characters[i]) ? 1 : IsClosing(characters[i]) ? -1 : 0;
        if (depth == 0)
            return i + 1 == characters.size();
    }
    return false;
}

// The 80 kanji of the first school year (学年別漢字配当表). The readings-table
// test checks this list against the copy in the shared readings folder, so
// that the hints can be held to it where that folder is absent.
inline constexpr std::string_view FirstYearKanji =
    "一右雨円王音下火花貝学気九休玉金空月犬見五口校左三山子四糸字耳七車手十出女小上森人水正生青夕石赤千川"
    "先早草足村大男竹中虫町天田土二日入年白八百文木本名目立力林六";

// The rows handed over in full, exactly as they are to be shown. Several
// depart from the writing conventions of the other rows on purpose; they
// also hold the edge cases: 顔 "18", 刀 "２", 雲 "１２", 秋 "9", 帰's leading
// space, 通's "。。", 話 in the last cell and 引 in the first.
inline constexpr std::array<KanjiEntry, 27> GivenRows = {{
    {3, "回", 1200, 600, "６", "カイ・（エ）", "まわ（る）・まわ（す）", "書きじゅんに注意"},
    {10, "活", 840, 960, "９", "カツ", "", "右からはらう。"},
    {14, "顔", 2520, 960, "18", "ガン", "かお", "とめる。"},
    {17, "帰", 480, 1320, "10", " キ", "かえ（る）・かえ（す）", "つき出ないよ。"},
    {18, "弓", 840, 1320, "３", "キュウ", "ゆみ", "つなげて書いて最後は はねる。"},
    {23, "教", 2880, 1320, "11", "キョウ", "おし（える）・おそ（わる）", "右上に はねる。"},
    {25, "兄", 480, 1680, "５", "ケイ･(キョウ)", "あに", "上にはねる。"},
    {34, "後", 840, 2280, "９", "ゴ・コウ", "あと・うしろ・のち", "おる"},
    {37, "公", 2160, 2280, "４", "コウ", "(おおやけ)", "おる。"},
    {49, "引", 120, 240, "４", "イン", "ひ（く）・ひ(ける)", "つなげて書いて最後は はねる。"},
    {51, "雲", 840, 240, "１２", "ウン", "くも", "上の横ぼうより長く。"},
    {53, "遠", 1800, 240, "13", "エン・オン", "とお(い)", "つなげて書いてね。"},
    {58, "谷", 2520, 2640, "７", "(コク)", "たに", "点のうち方に注意してね。"},
    {59, "黒", 120, 3000, "11", "コク", "くろ・くろ(い)", "点のうち方に注意してね。"},
    {69, "思", 840, 3360, "９", "シ", "おも（う）", "ゆるくまげて、最後は はねる。"},
    {76, "弱", 480, 3720, "10", "ジャク", "よわ（い）・よわ（る）", "つなげて書いて最後は はねる。"},
    {78, "秋", 1200, 3720, "9", "シュウ", "あき", "点のうち方に注意してね。"},
    {85, "心", 6720, 240, "４", "シン", "こころ", "ゆるくまげて、最後は はねる。"},
    {97, "線", 8400, 600, "15", "セン", "", "おる"},
    {100, "走", 6360, 960, "７", "ソウ", "はし（る）", "上の横ぼうより長くしてね。"},
    {114, "通", 5640, 1680, "10", "ツウ・（ツ）", "とお（る）・とお（す）・かよ（う）", "つなげて書いてね。。"},
    {119, "刀", 7680, 1680, "２", "トウ", "かたな", "つき出ないよ。"},
    {120, "冬", 8040, 1680, "５", "トウ", "ふゆ", "点のうち方に注意してね"},
    {121, "当", 8400, 1680, "６", "トウ", "あ（たる）・あ（てる）", "この形に注意してね"},
    {134, "麦", 7320, 2640, "７", "バク", "むぎ", "又 ではないよ。"},
    {149, "明", 6720, 3360, "８", "メイ・ミョウ", "あか(るい)･あ(かり)･あき(らか)･あ(く)", "はねる。"},
    {161, "話", 8400, 3720, "13", "わ", "はな（す）・はなし", "右からはらう。"},
}};

inline bool IsGivenRow(const KanjiEntry& entry)
{
    for (const KanjiEntry& given : GivenRows)
        if (given.button == entry.button)
            return true;
    return false;
}

} // namespace suminosuke::test
