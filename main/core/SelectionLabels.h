// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace suminosuke {

// The labels of the main window that a kanji selection fills, in the order
// the selection sets them. Texts are UTF-8, shown exactly as given; an empty
// text blanks its label.
class SelectionLabels {
public:
    virtual ~SelectionLabels() = default;

    virtual void setStrokeCount(const std::string& text) = 0; // Label1, before the fixed "画"
    virtual void setOnReading(const std::string& text) = 0;   // Label2
    virtual void setKunReading(const std::string& text) = 0;  // Label3
    virtual void setHintColour(int paletteIndex) = 0;         // Label7's text colour
    virtual void setHint(const std::string& text) = 0;        // Label7
};

} // namespace suminosuke
