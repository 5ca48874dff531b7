// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the reader of the stored speed line. Besides
// crashes and sanitizer reports it traps when
// - a level it reads does not come back from the line that saving stores,
// - reading that stops where the first item ends, as the speed file's
//   reading does, gives another level or another message than reading the
//   whole text,
// - a message holds a control character or bytes that are not UTF-8.
#include "FileError.h"
#include "SpeedText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace suminosuke;

namespace {

struct Outcome {
    std::optional<std::int16_t> level;
    std::string message;
    bool operator==(const Outcome& other) const { return level == other.level && message == other.message; }
};

Outcome Read(std::string_view text)
{
    try {
        return {ParseSpeedText(text, "speed.dat"), {}};
    } catch (const FileError& error) {
        return {std::nullopt, error.what()};
    }
}

// Whole UTF-8 without C0 controls or DEL.
bool Shown(const std::string& message)
{
    for (std::size_t i = 0; i < message.size();) {
        const auto c = static_cast<unsigned char>(message[i]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > message.size() || c < 0x20 || c == 0x7F)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(message[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome whole = Read(text);
    if (whole.level && Read(SpeedFileLine(*whole.level)).level != whole.level)
        __builtin_trap();
    if (!whole.level && !Shown(whole.message))
        __builtin_trap();

    // The speed file is read a piece at a time until its first item ends.
    FirstItemScan scan;
    for (std::size_t read = 1; read <= text.size(); ++read) {
        if (scan.complete(text.substr(0, read))) {
            if (!(Read(text.substr(0, read)) == whole))
                __builtin_trap();
            break;
        }
    }
    return 0;
}
