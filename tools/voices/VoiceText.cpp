// SPDX-License-Identifier: MIT
#include "VoiceText.h"

#include <vector>

namespace suminosuke {

namespace {

constexpr std::string_view Open = "（";
constexpr std::string_view Close = "）";
constexpr std::string_view Separator = "・";

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, as an empty text is found at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool EndsWith(std::string_view text, std::string_view end)
{
    // The sizes are compared first because the subtraction would wrap round for a text shorter
    // than end.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// True when the whole reading is one bracket, "（エ）" or "（しる（す））".
bool BracketedWhole(std::string_view reading)
{
    if (reading.substr(0, Open.size()) != Open)
        return false;
    // The bracket opened first must close at the very end. In "（し）る（す）" the depth is back at 0
    // before the る, so the answer is false; a bracket left open also gives false.
    int depth = 0;
    for (std::size_t at = 0; at < reading.size();) {
        if (reading.substr(at, Open.size()) == Open) {
            ++depth;
            at += Open.size();
        } else if (reading.substr(at, Close.size()) == Close) {
            at += Close.size();
            if (--depth == 0)
                return at == reading.size();
        } else {
            ++at;
        }
    }
    return false;
}

// The spoken readings of one catalogue text, in order.
std::vector<std::string> ReadingsSpoken(std::string_view written)
{
    // The variants are brought to one form first, since the splitting and bracket tests below know
    // only the full-width signs.
    std::string text(written);
    ReplaceAll(text, "(", Open);
    ReplaceAll(text, ")", Close);
    ReplaceAll(text, "･", Separator);
    ReplaceAll(text, " ", "");
    std::vector<std::string> readings;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find(Separator, from);
        if (to == std::string::npos)
            to = text.size();
        std::string reading = text.substr(from, to - from);
        // After the last piece this passes the end of the text and stops the loop. A separator at
        // the end of the text yields one more, empty piece, which is skipped.
        from = to + Separator.size();
        if (reading.empty() || BracketedWhole(reading))
            continue;
        // Brackets may go only after the BracketedWhole test; otherwise "（エ）" would become "エ" and
        // be spoken.
        ReplaceAll(reading, Open, "");
        ReplaceAll(reading, Close, "");
        // A reading ending in a small tsu only stands before another sound.
        if (EndsWith(reading, "ッ") || EndsWith(reading, "っ"))
            continue;
        readings.push_back(reading);
    }
    return readings;
}

std::string Joined(const std::vector<std::string>& readings)
{
    std::string text;
    for (const std::string& reading : readings)
        text += (text.empty() ? "" : "、") + reading;
    return text;
}

} // namespace

std::optional<std::string> SpokenReadings(const KanjiEntry& entry)
{
    const std::string on = Joined(ReadingsSpoken(entry.onReading));
    const std::string kun = Joined(ReadingsSpoken(entry.kunReading));
    if (on.empty() && kun.empty())
        return std::nullopt;
    // One of the two is empty here, so the sum is the other group without a pause mark.
    if (on.empty() || kun.empty())
        return on + kun;
    return on + "。" + kun;
}

// Said as it is heard: "こんにちわ" with わ, whatever reads the text.
std::string GreetingText() { return "こんにちわ。いっしょにかんじをかこうね。"; }

// Must be kept in step with GreetingText: the two differ only in how かこう is written.
std::string GreetingSynthesiserInput() { return "こんにちわ。いっしょにかんじを書こうね。"; }

std::string SynthesiserInput(std::string_view spoken)
{
    // Hiragana ぁ (U+3041) to ゖ (U+3096) lie 0x60 below their katakana; in
    // UTF-8 all of them are E3 81 xx or E3 82 xx.
    std::string text;
    for (std::size_t at = 0; at < spoken.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(spoken[at + i]); };
        // The length test comes first so that byte(1) and byte(2) stay inside the text. は is E3 81
        // AF, code 0x306F; adding 0x60 gives 0x30CF, written E3 83 8F, which is ハ.
        if (at + 2 < spoken.size() && byte(0) == 0xE3 && (byte(1) == 0x81 || byte(1) == 0x82)) {
            const unsigned code = ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu) | 0x3000u;
            // E3 82 also begins katakana such as ア, so the range decides; those are copied
            // unchanged.
            if (code >= 0x3041 && code <= 0x3096) {
                const unsigned katakana = code + 0x60;
                text += char(0xE3);
                text += char(0x80 | ((katakana >> 6) & 0x3F));
                text += char(0x80 | (katakana & 0x3F));
                at += 3;
                continue;
            }
        }
        text += spoken[at++];
    }
    return text;
}

std::string SpokenSentence(std::string_view sentence)
{
    std::string text(sentence);
    ReplaceAll(text, "１かくめ", "いっかくめ");
    return text;
}

std::string SentenceSynthesiserInput(std::string_view sentence)
{
    // For example "１かくめを かこう" becomes "いっかくめを かこう", then loses its space and ends as "いっかくめを書こう".
    std::string text = SpokenSentence(sentence);
    ReplaceAll(text, " ", "");
    ReplaceAll(text, "かこう", "書こう");
    return text;
}

} // namespace suminosuke
