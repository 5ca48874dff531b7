// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the WAV file parser that every sound file goes
// through before it is played. Besides crashes and sanitizer reports it traps
// when a file it accepts describes samples the audio output could not take:
// samples outside the file, a part of a frame, no channel or no rate.
#include "SoundFile.h"

#include <cstdint>
#include <string_view>

using namespace suminosuke;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<WaveLayout> layout = ParseWave(bytes);
    if (!layout)
        return 0;
    const std::size_t frame = std::size_t(layout->channels) * std::size_t(layout->bytesPerSample);
    const bool inside = layout->samples.empty() ||
                        (layout->samples.data() >= bytes.data() &&
                         layout->samples.data() + layout->samples.size() <= bytes.data() + bytes.size());
    if (layout->channels <= 0 || layout->sampleRate <= 0 || layout->bytesPerSample <= 0 || !inside ||
        layout->samples.size() % frame != 0)
        __builtin_trap();
    return 0;
}
