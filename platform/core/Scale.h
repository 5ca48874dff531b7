// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>

namespace suminosuke {

// Every window of the program is shown at one scale factor. The user may ask
// for one from MinScale to MaxScale (as far as the automatic choice reaches on
// a 3840 × 2160 screen and beyond); otherwise the program picks the largest
// multiple of ScaleStep at which the main window fits the screen.
constexpr double MinScale = 1.0;
constexpr double MaxScale = 8.0;
constexpr double ScaleStep = 0.25;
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
    // A hair of slack, so that a window that fits exactly is not refused by rounding.
    return std::max(MinScale, std::floor(fits / ScaleStep + 1e-9) * ScaleStep);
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
    double factor = std::ceil(requested / ScaleStep - 1e-9) * ScaleStep - ScaleStep;
    while (factor > MinScale && !fits(factor))
        factor -= ScaleStep;
    return std::max(MinScale, factor);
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

} // namespace suminosuke
