// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "DecimalNumber.h"
#include "FileReading.h"
#include "ProgramName.h"
#include "Scale.h"

#include <algorithm>
#include <cmath>

namespace suminosuke {

namespace {

constexpr std::string_view ScaleOption = "--scale";

// An argument is shown with at most this many bytes.
constexpr std::size_t LongestShownArgument = 40;

// An argument as a line on stderr shows it, without the 「」: what could
// colour the terminal, hide or turn the line round as "?", and a long one
// cut, as the windows show a file's text.
std::string Shown(std::string_view argument)
{
    const std::string quoted = QuotedBytes(argument, LongestShownArgument);
    constexpr std::size_t Bracket = std::string_view("「").size();
    return quoted.substr(Bracket, quoted.size() - 2 * Bracket);
}

std::string ComplaintAbout(std::string_view name, std::string_view value)
{
    const std::string said = Shown(value);
    return StderrPrefix + std::string(name) + " の値「" + said +
           "」は 1 から 8 までの数ではありません。倍率は自動で決めます。 / The value \"" + said + "\" of " +
           std::string(name) + " is not a number from 1 to 8; the factor is chosen automatically.";
}

bool IsScaleOption(std::string_view argument)
{
    return argument == ScaleOption || argument.substr(0, ScaleOption.size() + 1) == "--scale=";
}

} // namespace

std::optional<double> ParseScale(std::string_view text)
{
    double value = 0;
    const char* const end = text.data() + text.size();
    // Read with the point whatever the desktop's locale.
    const auto [stop, error] = DecimalFromChars(text.data(), end, value, DecimalFormat::Fixed);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value < MinScale ||
        value > MaxScale)
        return std::nullopt;
    return value;
}

CommandLine ReadCommandLine(int argc, const char* const argv[], const char* scaleVariable)
{
    CommandLine line;
    std::optional<std::string_view> option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (IsScaleOption(argument))
            option = argument.substr(std::min(argument.size(), ScaleOption.size() + 1));
    }
    if (option) {
        line.scale = ParseScale(*option);
        if (!line.scale)
            line.complaints.push_back(ComplaintAbout(ScaleOption, *option));
    } else if (scaleVariable && *scaleVariable) {
        line.scale = ParseScale(scaleVariable);
        if (!line.scale)
            line.complaints.push_back(ComplaintAbout("SUMINOSUKE_SCALE", scaleVariable));
    }
    return line;
}

std::vector<std::string> ComplaintsAboutUnknown(int argc, const char* const argv[])
{
    std::vector<std::string> complaints;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || IsScaleOption(argument))
            continue;
        const std::string said = Shown(argument);
        complaints.push_back(StderrPrefix + ("「" + said) + "」は知らないオプションなので、使わずに続けます。 / Unknown option \"" +
                             said + "\", ignored.");
    }
    return complaints;
}

const char* UsageText()
{
    return "使い方: suminosuke [--scale=倍率]\n"
           "Usage:  suminosuke [--scale=FACTOR]\n"
           "\n"
           "墨乃介は、小学2年生で学ぶ漢字160字の書き順と読みを、音声付きで教えます。\n"
           "Suminosuke teaches the stroke order and the readings of the 160 kanji of the\n"
           "second school year, with their voices.\n"
           "\n"
           "  --scale=倍率    窓を大きくする倍率。1 から 8 まで(たとえば 1.5)。1 はもとの大きさ。\n"
           "                  指定しないときは、主画面に合う倍率を 0.25 きざみで自動で選びます。\n"
           "                  画面に収まらない倍率は、収まるいちばん大きな倍率に下げます。\n"
           "  --scale=FACTOR  the windows' scale factor, from 1 to 8 (e.g. 1.5); 1 is the\n"
           "                  original size. Without it the program picks the largest multiple\n"
           "                  of 0.25 at which the main window fits the primary screen. A factor\n"
           "                  at which it does not fit the screen is lowered until it does.\n"
           "  --help          この説明を表示して終わります。 Prints this help and exits.\n"
           "\n"
           "環境変数 / Environment:\n"
           "  SUMINOSUKE_SCALE=倍率   --scale と同じです。--scale のほうが優先されます。\n"
           "  SUMINOSUKE_SCALE=FACTOR the same as --scale; the option wins.\n"
           "\n"
           "書き順のファイル(<漢字>.mem)、音声(<漢字>.wav, m1.wav)と speed.dat は、利用者ごとの\n"
           "フォルダー ~/.local/share/suminosuke/ (XDG_DATA_HOME があればその下の suminosuke/)\n"
           "から読みます。インストールしたコマンド suminosuke が、そこを用意してプログラムを始めます。\n"
           "ビルドしたままのプログラムは、作業ディレクトリから読みます。\n"
           "The stroke files (<kanji>.mem), the voices (<kanji>.wav, m1.wav) and speed.dat\n"
           "are read from the user's own folder, ~/.local/share/suminosuke/ (suminosuke/\n"
           "under XDG_DATA_HOME when it is set), which the installed command suminosuke\n"
           "prepares and starts the program in. A program started straight from its build\n"
           "reads them from its working directory.\n";
}

} // namespace suminosuke
