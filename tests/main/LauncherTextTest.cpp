// SPDX-License-Identifier: MIT
// The launcher's text as its window shows it: long lines broken after whole
// characters, and a text with too many lines cut, saying so.

#include "LauncherText.h"

#include <gtest/gtest.h>

#include <string>

using namespace suminosuke;

namespace {

// Starts with the ellipsis, so it joins the end of the last line kept and puts the notice on a
// line of its own.
const std::string CutNote = "…\n（長すぎるので、ここまでを表示しています）";

std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(LauncherText, LongLinesAreBrokenAndLongTextsCutSayingSo)
{
    // Exactly at the bound in characters, though three times as many bytes in UTF-8; counting
    // bytes would break it too early.
    const std::string line = Repeated("漢", LongestLauncherLine);
    const std::string wide = Repeated("\xF0\xA0\x80\x80", LongestLauncherLine);
    // The last line has no line break, so the text has exactly MostLauncherLines lines. One more
    // character also makes one line too many, because it wraps.
    const std::string fullLines = Repeated(line + "\n", MostLauncherLines - 1) + line;
    // The slash counts as a character, so the path fills one line exactly.
    const std::string path = "/" + Repeated("a", LongestLauncherLine - 1);
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"short", "墨乃介を始められません。\n「/home/x」に書きこめません。", "墨乃介を始められません。\n「/home/x」に書きこめません。"},
        {"a line at the bound", line, line},
        {"a line one character longer", line + "字", line + "\n字"},
        {"a long path", path + path + "/b", path + "\n" + path + "\n/b"},
        {"four-byte characters", wide + wide, wide + "\n" + wide},
        {"lines at the bound", fullLines, fullLines},
        {"one line more", fullLines + "\n行", fullLines + CutNote},
        {"one character more", fullLines + "字", fullLines + CutNote},
        {"tens of thousands of kanji", Repeated("漢", 40000), Repeated(line + "\n", MostLauncherLines - 1) + line + CutNote},
        {"thousands of empty lines", "a" + Repeated("\n", 5000) + "b", "a" + CutNote},
    };
    // The trace adds the case name to a failure. In the case of empty lines, the blank lines
    // before the cut are dropped, so the note follows the "a" directly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownLauncherText(c.text), c.shown);
    }
}

} // namespace
