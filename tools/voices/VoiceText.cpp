#include "VoiceText.h"

#include <string_view>

namespace suminosuke {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string spoken(std::string_view readings)
{
    std::string text(readings);
    for (std::string_view bracket : {"（", "）", "(", ")"})
        replaceAll(text, bracket, "");
    for (std::string_view separator : {"・", "･"})
        replaceAll(text, separator, "、");
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool written(std::string_view text) { return text != "?"; }

} // namespace

std::optional<std::string> SpokenReadings(const KanjiEntry& entry)
{
    if (!written(entry.onReading) || !written(entry.kunReading))
        return std::nullopt;
    std::string text = spoken(entry.onReading);
    const std::string kun = spoken(entry.kunReading);
    if (!kun.empty())
        text += "、" + kun;
    return text;
}

// The synthesiser reads kana only, and は as written: hence "こんにちわ".
std::string GreetingText() { return "こんにちわ。いっしょに かんじを かこうね。"; }

} // namespace suminosuke
