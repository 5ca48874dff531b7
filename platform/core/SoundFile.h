// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace suminosuke {

// Where the samples of a WAV file lie and how they are laid out:
// interleaved little-endian integer (8 bits unsigned, 16, 24 or 32 bits
// signed) or float PCM. `samples` points into the bytes parsed and holds
// whole frames only.
struct WaveLayout {
    std::string_view samples;
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;
};

// The layout of a RIFF WAVE file of integer or float PCM, or nothing when
// the bytes are not one. Chunk sizes that run past the end are taken as far
// as the bytes go.
std::optional<WaveLayout> ParseWave(std::string_view bytes);

} // namespace suminosuke
