// SPDX-License-Identifier: MIT
#pragma once

#include "EventLoopClock.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QString>

namespace suminosuke {

// The real services that the program's windows run with: sound through the
// playback module at soundModule, the real message box and the event-loop
// clock.
struct ProgramServices {
    explicit ProgramServices(const QString& soundModule) : sound(soundModule) {}

    QtSound sound;
    QtMessageBox messageBox;
    EventLoopClock clock;
    Services services{sound, messageBox, clock};
};

} // namespace suminosuke
