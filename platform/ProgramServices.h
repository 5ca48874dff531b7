// SPDX-License-Identifier: MIT
#pragma once

#include "DrawingTimer.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QString>

namespace suminosuke {

// The real services that the program's windows run with: sound through the
// playback module at soundModule, the real message box and the drawing's
// timer on the event loop.
struct ProgramServices {
    explicit ProgramServices(const QString& soundModule) : sound(soundModule) {}

    QtSound sound;
    QtMessageBox messageBox;
    ElapsedClock clock;
    DrawingTimer drawing{clock};
    Services services{sound, messageBox, drawing};
};

} // namespace suminosuke
