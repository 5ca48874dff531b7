// SPDX-License-Identifier: MIT
// The scale factor as the user asks for it (--scale, SUMINOSUKE_SCALE,
// --help) and as the program picks it for a screen.

#include "CommandLine.h"
#include "Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace suminosuke;

namespace {

// The main window at factor 1 (599 × 350 client area under an 18-pixel menu
// bar) and the frame allowance, as the program measures them.
constexpr Extent MainWindow{599, 368};
constexpr Extent Frame = FrameAllowance().extent();

CommandLine read(std::vector<std::string> args, const char* variable)
{
    args.insert(args.begin(), "suminosuke");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return ReadCommandLine(int(argv.size()), argv.data(), variable);
}

} // namespace

TEST(ScaleChoice, ParsesFactorsFromOneToEight)
{
    struct Case {
        const char* text;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {"1", 1.0},     {"1.5", 1.5},  {"2.25", 2.25}, {"4", 4.0},    {"4.0", 4.0},  {"1.3", 1.3},
        {"5", 5.0},     {"8", 8.0},    {"8.0", 8.0},
        {"0.99", {}},   {"8.01", {}},  {"9", {}},      {"0", {}},     {"-2", {}},    {"", {}},      {"abc", {}},
        {"1,5", {}},    {"2x", {}},    {" 2", {}},     {"2 ", {}},    {"nan", {}},   {"inf", {}},
        {"1e0", {}},    {"+2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseScale(c.text), c.factor) << '"' << c.text << '"';
}

TEST(ScaleChoice, OptionWinsOverTheVariableAndBadValuesLeaveItAutomatic)
{
    struct Case {
        std::vector<std::string> args;
        const char* variable;
        std::optional<double> factor;
        std::vector<std::string> named; // what the one complaint names, if any
    };
    const Case cases[] = {
        {{}, nullptr, {}, {}},
        {{"--scale=2"}, nullptr, 2.0, {}},
        {{}, "1.5", 1.5, {}},
        {{"--scale=2"}, "3", 2.0, {}},
        {{"--scale=2"}, "junk", 2.0, {}},
        {{"--scale=1", "--scale=3"}, nullptr, 3.0, {}},
        {{}, "", {}, {}},
        {{"--scale=5"}, "2", 5.0, {}},
        {{"--scale=9"}, "2", {}, {"--scale", "「9」", "1 から 8", "\"9\"", "from 1 to 8"}},
        {{"--scale=zwei"}, nullptr, {}, {"--scale", "「zwei」", "1 から 8", "\"zwei\"", "is not a number"}},
        {{"--scale"}, nullptr, {}, {"--scale", "「」"}},
        {{}, "0.5", {}, {"SUMINOSUKE_SCALE", "「0.5」", "1 から 8", "of SUMINOSUKE_SCALE"}},
        {{"-platform", "xcb", "--other"}, nullptr, {}, {}},
        // Shown as the windows show a file's text: what would colour the
        // terminal or turn the line round as "?", a long value cut.
        {{"--scale=\x1B[31m"}, nullptr, {}, {"「?[31m」", "\"?[31m\""}},
        {{"--scale=2\xE2\x80\xAE" "1"}, nullptr, {}, {"「2?1」"}},
        {{"--scale=" + std::string(100000, '7')}, nullptr, {}, {"「" + std::string(40, '7') + "…」"}},
    };
    for (const Case& c : cases) {
        const std::string label = (c.args.empty() ? std::string("(none)") : c.args.front()) + " / " +
                                  (c.variable ? c.variable : "(unset)");
        const CommandLine line = read(c.args, c.variable);
        EXPECT_EQ(line.scale, c.factor) << label;
        EXPECT_FALSE(line.help) << label;
        ASSERT_EQ(line.complaints.size(), c.named.empty() ? 0u : 1u) << label;
        for (const std::string& part : c.named) {
            EXPECT_NE(line.complaints[0].find(part), std::string::npos) << label << ": " << line.complaints[0];
            EXPECT_EQ(line.complaints[0].find('\n'), std::string::npos);
        }
        if (!line.complaints.empty()) {
            EXPECT_LT(line.complaints[0].size(), 400u) << label;
        }
    }
}

TEST(ScaleChoice, HelpIsAskedForAndTellsAboutTheFactorInBothLanguages)
{
    EXPECT_TRUE(read({"--help"}, nullptr).help);
    EXPECT_TRUE(read({"--scale=2", "-h"}, nullptr).help);
    const std::string usage = UsageText();
    for (const char* part : {"使い方", "Usage", "--scale=倍率", "--scale=FACTOR", "1 から 8", "from 1 to 8",
                             "SUMINOSUKE_SCALE", "--help"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(ScaleChoice, ArgumentsThatAreNotTheProgramsAreNamedInBothLanguages)
{
    struct Case {
        std::vector<std::string> args; // as Qt leaves them, its own options taken out
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {{}, {}},
        {{"--scale=2", "--help", "-h", "--scale"}, {}},
        {{"--bogus"}, {"--bogus"}},
        {{"--scal=2", "word"}, {"--scal=2", "word"}},
        {{"--scale=2", "-scale=2"}, {"-scale=2"}},
        {{"-\x1B[2J\xE2\x80\xAE"}, {"-?[2J?"}},
        {{std::string(100000, 'x')}, {std::string(40, 'x') + "…"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "suminosuke");
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        const std::vector<std::string> complaints = ComplaintsAboutUnknown(int(argv.size()), argv.data());
        ASSERT_EQ(complaints.size(), c.named.size());
        for (std::size_t i = 0; i < complaints.size(); ++i) {
            for (const std::string& part : {"「" + c.named[i] + "」", "\"" + c.named[i] + "\"",
                                            std::string("知らないオプション"), std::string("Unknown option")})
                EXPECT_NE(complaints[i].find(part), std::string::npos) << complaints[i];
            EXPECT_EQ(complaints[i].find('\n'), std::string::npos);
            EXPECT_LT(complaints[i].size(), 400u);
        }
    }
}

TEST(ScaleChoice, AskedForFactorIsLoweredInQuartersUntilTheWindowFits)
{
    struct Case {
        double requested;
        Extent screen;
        double used;
    };
    const Case cases[] = {
        {3, {1920, 1080}, 2.75},  // (1080 - 40) / 368 = 2.83
        {2.8, {1920, 1080}, 2.8}, // fits as asked
        {8, {1920, 1080}, 2.75},
        {1.5, {1920, 1080}, 1.5},
        {3, {960, 540}, 1.25},    // QT_SCALE_FACTOR=2 on 1920 × 1080
        {2.1, {1366, 768}, 1.75}, // the next quarter below the request
        {4, {640, 480}, 1.0},     // never below 1
        {5, {3840, 2160}, 5.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.requested, MainWindow, Frame, c.screen), c.used)
            << c.requested << " on " << c.screen.width << " x " << c.screen.height;
    // Exactly filling the area is fitting.
    EXPECT_EQ(FittingScale(2.5, {100, 100}, {0, 0}, {250, 250}), 2.5);
}

TEST(ScaleChoice, AutomaticFactorIsTheLargestQuarterThatFits)
{
    struct Case {
        Extent screen; // available, in the platform's logical pixels
        double factor;
    };
    const Case cases[] = {
        {{640, 480}, 1.0},    // too small even at 1: never below 1
        {{800, 600}, 1.0},    // 599 × 1.25 + 10 > 720
        {{1024, 768}, 1.5},   // by the width: 599 × 1.5 + 10 <= 921.6
        {{1366, 768}, 1.75},  // by the height: 368 × 1.75 + 40 <= 691.2
        {{1280, 1024}, 1.75}, // by the width
        {{1920, 1080}, 2.5},  // by the height: 368 × 2.5 + 40 = 960 <= 972
        {{1920, 1200}, 2.75},
        {{2560, 1440}, 3.25},
        {{3840, 2160}, 5.0},  // a desktop that does not scale by itself
        {{1080, 1920}, 1.5},  // portrait, by the width
        {{8192, 8192}, 8.0},  // no more than --scale accepts
        {{0, 0}, 1.0},
    };
    for (const Case& c : cases) {
        const double factor = AutomaticScale(MainWindow, Frame, c.screen);
        EXPECT_EQ(factor, c.factor) << c.screen.width << " x " << c.screen.height;
        if (factor > MinScale) {
            EXPECT_LE(MainWindow.width * factor + Frame.width, ScreenShare * c.screen.width);
            EXPECT_LE(MainWindow.height * factor + Frame.height, ScreenShare * c.screen.height);
        }
    }
    // A window that fits exactly takes that factor.
    EXPECT_EQ(AutomaticScale({100, 100}, {0, 0}, {250, 1000}), 2.25);
}

TEST(ScaleChoice, TheDesktopsOwnFactorNeverMakesTheWindowLargerThanTheScreen)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> requested;
        Extent screen; // available, in device pixels
        double desktop;
        double total; // program × desktop
        bool desktopLowered;
        bool tooSmall;
    };
    const Case cases[] = {
        {{}, {1920, 1080}, 1, 2.5, false, false},
        {{}, {1920, 1080}, 2, 2.0, false, false},     // 1 in the desktop's pixels
        {3, {1920, 1080}, 2, 2.5, false, false},      // 1.25 in the desktop's pixels
        {{}, {1024, 768}, 2, 1.5, true, false},       // 2 would be 1198 pixels wide
        {1, {1024, 768}, 2, 1.5, true, false},
        {{}, {1024, 768}, 100, 1.5, true, false},     // QT_SCALE_FACTOR=100, Xft.dpi: 9600
        {{}, {1024, 768}, 1e9, 1.5, true, false},
        {{}, {1024, 768}, infinity, 1.5, true, false},
        {{}, {3840, 2160}, 2, 5.0, false, false},
        {{}, {320, 240}, 1, 1.0, false, true},        // shown at its design size
        {{}, {320, 240}, 2, 1.0, true, true},
        {4, {640, 480}, 1, 1.0, false, false},        // lowered to 1, which fits
        {{}, {1024, 768}, 0.5, 1.5, false, false},    // a desktop that shrinks: 3 in its pixels
    };
    for (const Case& c : cases) {
        const ScaleDecision decision = DecideScale(c.requested, MainWindow, Frame, c.screen, c.desktop);
        const std::string label = (c.requested ? std::to_string(*c.requested) : std::string("auto")) + " on " +
                                  std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height) +
                                  " at desktop " + std::to_string(c.desktop);
        EXPECT_TRUE(std::isfinite(decision.program)) << label;
        EXPECT_DOUBLE_EQ(decision.program * std::min(c.desktop, LargestDesktopFactor), c.total) << label;
        EXPECT_EQ(decision.desktopLowered, c.desktopLowered) << label;
        EXPECT_EQ(decision.tooSmall, c.tooSmall) << label;
        if (!c.tooSmall) {
            EXPECT_LE(MainWindow.width * c.total + Frame.width, c.screen.width) << label;
            EXPECT_LE(MainWindow.height * c.total + Frame.height, c.screen.height) << label;
        }
    }
}

TEST(ScaleChoice, WindowsMoveOntoTheScreenOnlyAsFarAsNeeded)
{
    struct Case {
        int start, length, areaStart, areaLength, shift;
    };
    const Case cases[] = {
        {185, 920, 0, 1080, -25},  // the main window at 2.5 below the bottom edge
        {100, 500, 0, 1080, 0},    // inside already
        {-30, 500, 0, 1080, 30},   // above the top edge
        {50, 1400, 0, 1080, -50},  // larger than the screen: to its start
        {10, 100, 40, 1000, 30},   // a panel at the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftInto(c.start, c.length, c.areaStart, c.areaLength), c.shift) << c.start << '+' << c.length;

    // A work area smaller than the window: onto the screen, 0 to 1280.
    EXPECT_EQ(ShiftOntoScreen(900, 609, 900, 380, 0, 1280), -229);
    EXPECT_EQ(ShiftOntoScreen(700, 408, 700, 324, 0, 1024), -84);
    EXPECT_EQ(ShiftOntoScreen(10, 100, 40, 1000, 0, 1080), 30); // it fits the area: into the area
    EXPECT_EQ(ShiftOntoScreen(50, 1400, 0, 900, 0, 1080), -50); // larger than the screen too: its start
}
