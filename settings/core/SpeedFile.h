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

// The desktop's stored speed level: the file "speed.dat" (or another name),
// relative to the working directory.
class SpeedFile : public SpeedStorage {
public:
    explicit SpeedFile(std::string fileName = SpeedFileName);

    const std::string& name() const override { return fileName_; }
    // Reads a regular file only, never waiting on a FIFO or a device, and
    // stops once the first number is complete. Throws FileError when the
    // file is missing, unreadable, not a regular file or too large.
    std::string read() override;
    // WriteSpeedFile.
    void write(const std::string& bytes) override;

private:
    std::string fileName_;
};

// LoadSpeedLevel from the named file (SpeedSetting.h and SpeedText.h give
// the rules). Throws FileError when the file is missing, unreadable, not a
// regular file, too large, holds no number or one outside the 16-bit range;
// speedLevel then stays 0.
void LoadSpeedLevel(std::int16_t& speedLevel, const std::string& fileName = SpeedFileName);

// Writes the level's line (SpeedFileLine) into the named file.
void SaveSpeedLevel(std::int16_t level, const std::string& fileName = SpeedFileName);

// Replaces the file's content with `line`. The new content goes to a
// temporary file in the same folder, which then replaces the old file, so a
// failed write leaves the old file as it was. A file that is read-only is
// not replaced. Throws FileError naming the file and the reason.
void WriteSpeedFile(const std::string& line, const std::string& fileName);

} // namespace suminosuke
