// SPDX-License-Identifier: MIT
#include "SoundFile.h"

#include <algorithm>
#include <cstdint>

namespace suminosuke {

namespace {

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::optional<WaveLayout> ParseWave(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    WaveLayout layout;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            const std::uint32_t tag = LittleEndian(bytes, body, 2);
            const int bits = int(LittleEndian(bytes, body + 14, 2));
            layout.channels = int(LittleEndian(bytes, body + 2, 2));
            // A rate past INT_MAX is no rate at all.
            const std::uint32_t rate = LittleEndian(bytes, body + 4, 4);
            layout.sampleRate = rate <= 0x7FFFFFFF ? int(rate) : 0;
            layout.bytesPerSample = bits / 8;
            layout.isFloat = tag == 3;
            haveFormat = (tag == 1 || tag == 3 || tag == 0xFFFE) && bits > 0 && bits % 8 == 0 &&
                         layout.channels > 0 && layout.sampleRate > 0;
        } else if (id == "data" && haveFormat) {
            const std::size_t frame = std::size_t(layout.channels) * std::size_t(layout.bytesPerSample);
            layout.samples = bytes.substr(body, available - available % frame);
            return layout;
        }
        // The next chunk, past a pad byte after an odd size.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace suminosuke
