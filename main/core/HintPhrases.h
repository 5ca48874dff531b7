// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suminosuke {

// A hint in its phrases (文節), in order, as a line of it may break: between
// two phrases and nowhere else, so never inside a word, before "。" or before
// a small kana. Joined, the phrases are the hint exactly, spaces included. A
// text that is no hint of the catalogue is one phrase.
std::vector<std::string> HintPhrases(std::string_view hint);

// The phrases of a hint with a line end between two, for a front end that
// takes them as one text.
std::string JoinedPhrases(std::string_view hint);

// The hint's lines at a width: as many whole phrases on each line as fit,
// by the width that measure gives a text; a phrase wider than a line stands
// on a line of its own.
template <typename Measure>
std::vector<std::string> HintLines(std::string_view hint, double width, Measure measure)
{
    std::vector<std::string> lines;
    for (const std::string& phrase : HintPhrases(hint)) {
        if (!lines.empty() && measure(lines.back() + phrase) <= width)
            lines.back() += phrase;
        else
            lines.push_back(phrase);
    }
    return lines;
}

} // namespace suminosuke
