// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace suminosuke {

// Starts playing a sound file, named relative to the program's folder of
// sounds, and returns at once. A sound that cannot be played is no failure:
// nothing is reported back.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(const std::string& fileName) = 0;
};

} // namespace suminosuke
