#pragma once

#include <stdexcept>
#include <string>

namespace suminosuke {

// A file operation that failed: a file that is missing, unreadable, malformed
// or cannot be written. what() is the whole message for the user, in Japanese,
// naming the file and the problem.
class FileError : public std::runtime_error {
public:
    FileError(std::string fileName, const std::string& message)
        : std::runtime_error(message), fileName_(std::move(fileName)) {}

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};

} // namespace suminosuke
