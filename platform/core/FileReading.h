// SPDX-License-Identifier: MIT
#pragma once

#include "FileError.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace suminosuke {

enum class FileAccess { Reading, Writing };

// An open file descriptor, closed when it goes; -1 holds nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }

private:
    int fd_;
};

// Why a file operation failed, as a plain sentence in Japanese for the user.
// Safe to call from any thread.
std::string FailureReason(int error, FileAccess access);

// The error of a file that could not be read for `error` (an errno value):
// the message names the file, and a missing file says just that. For files
// that come from elsewhere than the file system too, as a browser fetches them.
FileError ReadFailure(const std::string& fileName, int error);
// The same for a reason of the caller's, a sentence as FailureReason gives one.
FileError ReadFailure(const std::string& fileName, const std::string& reason);

// The error of a file that could not be written, for `error` (an errno value)
// or for a reason of the caller's, a sentence as FailureReason gives one: the
// message names the file. For stored files that are not on a file system too.
FileError WriteFailure(const std::string& fileName, int error);
FileError WriteFailure(const std::string& fileName, const std::string& reason);

// A piece of a file as it appears in a message, in 「」: every character
// that could hide or rearrange the message (controls, format characters such
// as U+202E, line and paragraph separators, unassigned code points) and
// bytes that are not UTF-8 are shown as "?", and a piece longer than
// `longest` bytes is cut at a character boundary and ends in "…". The result
// is always whole, valid UTF-8.
std::string QuotedBytes(std::string_view bytes, std::size_t longest);

// A name or text in 「」 as every message shows it, uncut, with the same
// characters shown as "?" as in QuotedBytes.
std::string Quoted(std::string_view text);

// Reads a regular file named relative to the working directory, at most
// maxBytes of it. Opening never blocks: a FIFO or a device in the file's
// place is refused, judged on the opened file, not on the name. Reading stops
// early once `enough` (when given) says the text read so far suffices.
// Throws FileError naming the file and the reason.
std::string ReadRegularFile(const std::string& fileName, std::size_t maxBytes,
                            const std::function<bool(std::string_view)>& enough = {});

} // namespace suminosuke
