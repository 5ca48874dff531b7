// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace suminosuke {

// Where the speed level's line is kept between runs: "speed.dat" on the
// desktop (SpeedFile), the page's local storage in a browser. Every kind
// holds the same bytes, read and written by the rules of SpeedText.h.
class SpeedStorage {
public:
    virtual ~SpeedStorage() = default;

    // What messages call the stored line: "speed.dat".
    virtual const std::string& name() const = 0;
    // The stored bytes, at least up to the end of their first number. Throws
    // FileError, naming it, when nothing is stored or it cannot be read.
    virtual std::string read() = 0;
    // Replaces the stored bytes as a whole. Throws FileError, naming it, when
    // they cannot be stored; the old bytes then stay as they were.
    virtual void write(const std::string& bytes) = 0;
};

} // namespace suminosuke
