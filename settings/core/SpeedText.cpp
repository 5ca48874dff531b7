// SPDX-License-Identifier: MIT
#include "SpeedText.h"

#include "FileError.h"
#include "FileReading.h"

#include <limits>

namespace suminosuke {

namespace {


// An offending item is shown in a message with at most this many bytes.
constexpr std::size_t LongestShownItem = 24;

bool IsSpaceOrLineEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

bool EndsItem(char c) { return IsSpaceOrLineEnd(c) || c == ','; }

} // namespace

std::int16_t ParseSpeedText(std::string_view text, const std::string& fileName)
{
    if (text.empty())
        throw FileError(Quoted(fileName) + "が空です。");

    std::size_t start = 0;
    int line = 1;
    for (; start < text.size() && IsSpaceOrLineEnd(text[start]); ++start) {
        const bool lineEnd = text[start] == '\n' || (text[start] == '\r' && (start + 1 == text.size() || text[start + 1] != '\n'));
        if (lineEnd)
            ++line;
    }
    if (start == text.size())
        throw FileError(Quoted(fileName) + "に数が書かれていません。");

    std::size_t end = start;
    while (end < text.size() && !EndsItem(text[end]))
        ++end;
    const std::string_view item = text.substr(start, end - start);
    const std::string wrongLine = Quoted(fileName) + "の" + std::to_string(line) + "行目が正しくありません：";

    const bool negative = !item.empty() && item[0] == '-';
    const std::size_t firstDigit = !item.empty() && (item[0] == '-' || item[0] == '+') ? 1 : 0;
    bool isNumber = firstDigit < item.size();
    for (std::size_t i = firstDigit; i < item.size(); ++i)
        isNumber = isNumber && item[i] >= '0' && item[i] <= '9';
    if (!isNumber) {
        const std::string_view shown = item.empty() ? text.substr(end, 1) : item;
        throw FileError(wrongLine + "整数のはずのところに" + QuotedBytes(shown, LongestShownItem) + "があります。");
    }

    // Accumulated as a magnitude; anything past 32768 is out of range already.
    long magnitude = 0;
    for (std::size_t i = firstDigit; i < item.size() && magnitude <= 32768; ++i)
        magnitude = magnitude * 10 + (item[i] - '0');
    const long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw FileError(wrongLine + QuotedBytes(item, LongestShownItem) + "は-32768から32767までの範囲をこえています。");
    return static_cast<std::int16_t>(value);
}

bool FirstItemScan::complete(std::string_view text)
{
    for (; scanned_ < text.size(); ++scanned_) {
        const char c = text[scanned_];
        if (inItem_ ? EndsItem(c) : c == ',')
            return true;
        inItem_ = inItem_ || !IsSpaceOrLineEnd(c);
    }
    return false;
}

std::string SpeedFileLine(std::int16_t level)
{
    const int value = level;
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " \r\n";
}

} // namespace suminosuke
