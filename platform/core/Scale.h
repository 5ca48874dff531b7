// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace suminosuke {

// Every window of the program is shown at one scale factor. The user may ask
// for one from MinScale to MaxScale (as far as the automatic choice reaches on
// a 3840 × 2160 screen and beyond); otherwise the program picks the largest
// multiple of ScaleStep at which the main window fits the screen.
constexpr double MinScale = 1.0;
constexpr double MaxScale = 8.0;
constexpr double ScaleStep = 0.25;
// A desktop's own factor is taken as at most this (QT_SCALE_FACTOR may say
// "inf"): no screen holds the window at more.
constexpr double LargestDesktopFactor = 1000;
// The share of the screen's available width and height the main window may take.
constexpr double ScreenShare = 0.9;

// Sizes in the platform's logical pixels, before the program's own factor.
struct Extent {
    double width = 0;
    double height = 0;
};

// Room for a window manager's frame, which is not known before a window is
// first shown: borders on three sides and a title bar on top. The frame does
// not grow with the program's factor.
struct FrameAllowance {
    int left = 5;
    int top = 35;
    int right = 5;
    int bottom = 5;
    constexpr Extent extent() const { return {double(left + right), double(top + bottom)}; }
};

// The automatic factor: the largest multiple of ScaleStep, at least MinScale,
// at which `window` (its size at factor 1, frame excluded) grown by the
// factor plus `frame` fits within ScreenShare of `available`.
inline double AutomaticScale(Extent window, Extent frame, Extent available)
{
    if (!(window.width > 0 && window.height > 0))
        return MinScale;
    const double byWidth = (ScreenShare * available.width - frame.width) / window.width;
    const double byHeight = (ScreenShare * available.height - frame.height) / window.height;
    const double fits = std::min(byWidth, byHeight);
    if (!std::isfinite(fits))
        return MinScale;
    // A hair of slack, so that a window that fits exactly is not refused by
    // rounding; on a huge screen no more than a user may ask for.
    return std::clamp(std::floor(fits / ScaleStep + 1e-9) * ScaleStep, MinScale, MaxScale);
}

// The factor for a user who asked for `requested`: that factor where `window`
// grown by it plus `frame` fits wholly within `available`, else the largest
// multiple of ScaleStep below it that does, at least MinScale.
inline double FittingScale(double requested, Extent window, Extent frame, Extent available)
{
    const auto fits = [&](double factor) {
        // A hair of slack, so that a window that fits exactly is not refused by rounding.
        return window.width * factor + frame.width <= available.width + 1e-9 &&
               window.height * factor + frame.height <= available.height + 1e-9;
    };
    if (fits(requested))
        return requested;
    // Below the request, at most the largest quarter that could fit at all,
    // so that the search is short whatever was asked for.
    const double most = std::min((available.width - frame.width) / window.width,
                                 (available.height - frame.height) / window.height);
    double factor = std::ceil(requested / ScaleStep - 1e-9) * ScaleStep - ScaleStep;
    if (std::isfinite(most))
        factor = std::min(factor, std::floor(most / ScaleStep + 1e-9) * ScaleStep);
    if (!std::isfinite(factor))
        return MinScale;
    while (factor > MinScale && !fits(factor))
        factor -= ScaleStep;
    return std::max(MinScale, factor);
}

// What the program settles on where the desktop scales by `desktop` already
// (Xft.dpi, QT_SCALE_FACTOR or anything else that Qt multiplies), for a
// window of `window` pixels at factor 1 (frame excluded) on a screen with
// `available` device pixels.
struct ScaleDecision {
    // The program's factor, which Qt multiplies with the desktop's.
    double program = MinScale;
    // The desktop's factor alone made the window too large for the screen,
    // so the program's factor is below 1 to bring both down together.
    bool desktopLowered = false;
    // The window does not fit the screen even at its design size, where it
    // is shown.
    bool tooSmall = false;
};

// The asked-for or automatic factor as above, judged in the desktop's
// pixels. Where the desktop's own factor leaves no room even for factor 1,
// the combined factor is the largest quarter, at least 1, at which the window
// with its frame fits the screen wholly: the window is never shown larger
// than the screen by the desktop's doing, nor smaller than its design size.
inline ScaleDecision DecideScale(std::optional<double> requested, Extent window, Extent frame, Extent available,
                                 double desktop)
{
    if (!(desktop > 0))
        desktop = 1;
    desktop = std::min(desktop, LargestDesktopFactor);
    const Extent inDesktop{available.width / desktop, available.height / desktop};
    ScaleDecision decision;
    decision.program = requested ? FittingScale(*requested, window, frame, inDesktop)
                                 : AutomaticScale(window, frame, inDesktop);
    const auto fits = [&](double total) {
        return window.width * total + frame.width <= available.width + 1e-9 &&
               window.height * total + frame.height <= available.height + 1e-9;
    };
    const double wanted = decision.program * desktop;
    if (fits(wanted))
        return decision;
    if (wanted <= MinScale) {
        decision.tooSmall = true;
        return decision;
    }
    const double total = FittingScale(wanted, window, frame, available);
    decision.program = total / desktop;
    decision.desktopLowered = total < wanted;
    decision.tooSmall = !fits(total);
    return decision;
}

// How far a window that spans [start, start + length) along one axis must move
// to lie within [areaStart, areaStart + areaLength); one larger than the area
// is moved to its start.
constexpr int ShiftInto(int start, int length, int areaStart, int areaLength)
{
    int shift = 0;
    if (start + length > areaStart + areaLength)
        shift = areaStart + areaLength - (start + length);
    if (start + shift < areaStart)
        shift = areaStart - start;
    return shift;
}

// The same for a window on a screen whose available area (the work area the
// panels leave) lies within [screenStart, screenStart + screenLength): a
// window larger than the available area lies on the screen instead, as far
// as it can, rather than hang off it from the area's start.
constexpr int ShiftOntoScreen(int start, int length, int areaStart, int areaLength, int screenStart,
                              int screenLength)
{
    return length <= areaLength ? ShiftInto(start, length, areaStart, areaLength)
                                : ShiftInto(start, length, screenStart, screenLength);
}

} // namespace suminosuke
