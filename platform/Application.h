#pragma once

#include <optional>

class QApplication;
class QWidget;

namespace suminosuke {

// Settings for the window system that must be made before the QApplication
// is: the X server is sent the board's small updates through the connection
// rather than through shared memory, whose synchronisation costs the drawing
// a round trip on every update.
void prepareWindowSystem();

// Program-wide Qt set-up: Japanese fonts for the design font names, Qt's own
// Japanese translations for the standard buttons, and a style that shows the
// keyboard focus on buttons plainly.
void setUpApplication(QApplication& app);

// Shows every window at `factor` times its layout, on top of whatever the
// platform already scales (QT_SCALE_FACTOR, the desktop's own setting). Uses
// Qt's own scaling, so text, controls and the drawing board are drawn at the
// screen's full resolution. Call while no window is shown.
void setProgramScale(double factor);

// Sets the program's factor before the first window is shown: `requested`,
// or else the automatic factor at which `mainWindow` (made but not yet shown,
// so its size is its layout at factor 1) with its frame fits the primary
// screen. Returns the factor.
double chooseProgramScale(const QWidget& mainWindow, std::optional<double> requested);

} // namespace suminosuke
