// SPDX-License-Identifier: MIT
#include "LauncherText.h"

namespace suminosuke {

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

} // namespace

std::string ShownLauncherText(std::string_view text)
{
    return ShownLauncherText(text, LongestLauncherLine, MostLauncherLines);
}

std::string ShownLauncherText(std::string_view text, std::size_t longestLine, std::size_t mostLines)
{
    std::string shown;
    std::size_t lines = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineEnd = text[i] == '\n';
        const bool wraps = StartsCharacter(text[i]) && !lineEnd && column == longestLine;
        if ((lineEnd || wraps) && lines == mostLines) {
            while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' '))
                shown.pop_back();
            return shown + "…\n（長すぎるので、ここまでを表示しています）";
        }
        if (lineEnd || wraps) {
            shown += '\n';
            ++lines;
            column = 0;
            if (lineEnd)
                continue;
        }
        if (StartsCharacter(text[i]))
            ++column;
        shown += text[i];
    }
    return shown;
}

} // namespace suminosuke
