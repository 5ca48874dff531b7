// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace suminosuke {

// The speed level as it is stored: one short line. Reading takes the first
// number: leading spaces and line ends are skipped; the number is an
// optional sign and digits and ends at a space, a comma, a line end or the
// end of the text. Throws FileError naming `name` when the text is empty,
// holds no number or one outside the 16-bit range.
std::int16_t ParseSpeedText(std::string_view text, const std::string& name);

// The line that saving stores for a level: sign position (a space or "-"),
// digits, one space, CR LF; " 12 \r\n" for 12.
std::string SpeedFileLine(std::int16_t level);

// Follows a stored line as it is read, up to the character that ends its
// first item, so that reading can stop there.
class FirstItemScan {
public:
    // True once `text` holds its first item and the character that ends it.
    bool complete(std::string_view text);

private:
    std::size_t scanned_ = 0;
    bool inItem_ = false;
};

} // namespace suminosuke
