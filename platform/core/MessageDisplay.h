// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace suminosuke {

// Shows the user a failure that the program goes on from: the message with
// an OK button, under the program's name. Returns once it has been shown (on
// the desktop, once the user has closed the box).
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    virtual void showError(const std::string& text) = 0;
};

} // namespace suminosuke
