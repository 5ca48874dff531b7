// SPDX-License-Identifier: MIT
#pragma once

#include "SpeedStorage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace suminosuke {

constexpr const char* SpeedFileName = "speed.dat";

// The speed file is one short line. Reading stops once the first number is
// complete; a file that runs on this far without one is refused, so that a
// link to a device or a huge file cannot fill the memory.
constexpr std::size_t MaxSpeedFileBytes = 4 * 1024;

// Reads the first number of the speed file into speedLevel, but only while
// speedLevel is 0 (not loaded yet). Leading spaces and line ends are skipped;
// the number is an optional sign and digits and ends at a space, a comma, a
// line end or the end of the file. Throws FileError when the file is missing,
// unreadable, not a regular file, too large, holds no number or one outside
// the 16-bit range; speedLevel then stays 0.
void LoadSpeedLevel(std::int16_t& speedLevel, const std::string& fileName = SpeedFileName);

// Writes the level as the file's one line: sign position (a space or "-"),
// digits, one space, CR LF. The new content goes to a temporary file in the
// same folder, which then replaces the old file, so a failed write leaves
// the old file as it was. Only a regular file is replaced (through a link,
// the file at its end); a read-only file, or a device, FIFO or folder in its
// place, is left as it is and the save refused. A new file gets the mode
// 0644 whatever the umask. Throws FileError naming the file and the reason.
void SaveSpeedLevel(std::int16_t level, const std::string& fileName = SpeedFileName);

// Replaces the file's content with `line` as SaveSpeedLevel does.
void WriteSpeedFile(const std::string& line, const std::string& fileName);

// The desktop's stored speed level: the speed file, read and written as
// LoadSpeedLevel and SaveSpeedLevel do.
class SpeedFile : public SpeedStorage {
public:
    explicit SpeedFile(std::string fileName = SpeedFileName);

    const std::string& name() const override { return fileName_; }
    std::string read() override;
    void write(const std::string& bytes) override;

private:
    std::string fileName_;
};

} // namespace suminosuke
