// SPDX-License-Identifier: MIT
#pragma once

namespace suminosuke {

class DrawingDriver;
class MessageBoxService;
class SoundService;

// What the windows need of the platform besides Qt's widgets. The program
// passes the real ones; tests pass their own.
struct Services {
    SoundService& sound;
    MessageBoxService& messageBox;
    DrawingDriver& drawing;
};

} // namespace suminosuke
