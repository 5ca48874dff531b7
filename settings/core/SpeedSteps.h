// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <limits>

namespace suminosuke {

// The slowest level: the renderer pauses level × 1000 counting steps in a
// 16-bit count, which fits up to 32.
constexpr std::int16_t MaxSpeedLevel = 32;

// One step up (slower) in the speed dialog. 0 means "not loaded" and is
// skipped; raising stops at MaxSpeedLevel and never lowers a larger level.
constexpr std::int16_t RaiseSpeedLevel(std::int16_t level)
{
    if (level >= MaxSpeedLevel)
        return level;
    const auto raised = static_cast<std::int16_t>(level + 1);
    return raised == 0 ? std::int16_t{1} : raised;
}

// One step down (faster). 0 is skipped, so lowering from 1 leaves 1; the
// smallest 16-bit value stays where it is instead of wrapping round.
constexpr std::int16_t LowerSpeedLevel(std::int16_t level)
{
    if (level == std::numeric_limits<std::int16_t>::min())
        return level;
    const auto lowered = static_cast<std::int16_t>(level - 1);
    return lowered == 0 ? std::int16_t{1} : lowered;
}

} // namespace suminosuke
