// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace suminosuke {

// A file operation that failed: a file that is missing, unreadable, malformed
// or cannot be written. what() is the whole message for the user, in Japanese,
// naming the file and the problem.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace suminosuke
