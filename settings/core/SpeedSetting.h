// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace suminosuke {

class SpeedStorage;

// Reads the stored line's first number into speedLevel, but only while
// speedLevel is 0 (not loaded yet). Throws FileError when nothing is stored,
// it cannot be read or holds no usable number; speedLevel then stays 0.
void LoadSpeedLevel(std::int16_t& speedLevel, SpeedStorage& storage);

// Stores the level's line (SpeedFileLine), replacing what was stored.
// Throws FileError when it cannot be stored.
void SaveSpeedLevel(std::int16_t level, SpeedStorage& storage);

// The speed dialog's rules, for any front end: the dialog shows the working
// level between two triangles, steps it, and saves it as the new speed level
// or is cancelled. The levels are the program-wide ones, held by reference.
// Cancel needs no step of its own: the working level is simply dropped, and
// the next opening sets it again.
class SpeedDialogRules {
public:
    SpeedDialogRules(std::int16_t& speedLevel, std::int16_t& workingLevel, SpeedStorage& storage);

    // Every opening of the dialog: loads the speed level (while it is 0) and
    // sets the working level to it, dropping unsaved steps. Throws FileError
    // when the level cannot be loaded; the dialog is then not shown.
    void open();

    // The level the dialog shows.
    std::int16_t workingLevel() const { return workingLevel_; }

    // The left triangle, above "はやく": one step down, a faster drawing.
    // Lowering from 1 leaves 1.
    void lower();
    // The right triangle, above "おそく": one step up, a slower drawing, up
    // to MaxSpeedLevel. Raising from 0 or -1 gives 1.
    void raise();

    // "登  録": stores the working level and puts it into effect for the
    // next drawing. Throws FileError when it cannot be stored; the speed
    // level then keeps its value and the dialog stays open.
    void save();

private:
    std::int16_t& speedLevel_;
    std::int16_t& workingLevel_;
    SpeedStorage& storage_;
};

} // namespace suminosuke
