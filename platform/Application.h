// SPDX-License-Identifier: MIT
#pragma once

#include "Scale.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;

namespace suminosuke {


// Program-wide Qt set-up: Japanese fonts for the design font names, Qt's own
// Japanese translations for the standard buttons, a style that shows the
// keyboard focus on buttons plainly, and Enter pressing the focused button.
void SetUpApplication(QApplication& app);

// A window whose size at factor 1 decides the program's factor: its client
// area in pixels, under a menu bar with the given titles, if any.
struct WindowDesign {
    Extent clientArea;
    QStringList menuTitles;
};

// The window's size at factor 1 in the running application: the client area
// plus the menu bar as the application's fonts make it.
Extent DesignSizeOf(const WindowDesign& design);

// The factor the program runs at on the primary screen, judged in the
// running application whose factor is `current`: `requested` where the
// window of `designSize` with its frame fits the screen's available area at
// it, lowered to fit where not; without a request, the automatic factor.
// Where the desktop's own factor, whatever sets it, leaves no room for that,
// the program's factor brings both down together (DecideScale).
ScaleDecision SettledScale(std::optional<double> requested, Extent designSize, double current);

// The program's own factor, on top of the desktop's: what ScaledApplication
// settled on (1 in an application it did not make).
double ProgramScale();
void SetProgramScaleProperty(QApplication& app, double factor);

// The program's QApplication, made at the program's factor. Qt takes its
// global factor from QT_SCALE_FACTOR when the application is made, so the
// factor is settled first: an asked-for factor as it is, the automatic one
// from the screen's area read from the X server (a millisecond, where a
// first application would take a hundred). Once the application runs, the
// factor is judged again against the real screen and window; where it comes
// out different (an asked-for factor too large for the screen, a desktop
// whose own factor the X server did not tell), the application is made once
// more at the settled factor. The desktop's own factor and QT_SCALE_FACTOR's
// multiply the program's, as Qt multiplies its own factors.
class ScaledApplication {
public:
    ScaledApplication(int argc, char* argv[], std::optional<double> requested, const WindowDesign& design);
    ~ScaledApplication();
    ScaledApplication(const ScaledApplication&) = delete;
    ScaledApplication& operator=(const ScaledApplication&) = delete;

    QApplication& app() const { return *app_; }
    double factor() const { return factor_; }
    // The arguments that Qt left once it took its own options out.
    int argc() const { return argc_; }
    const char* const* argv() const { return argv_.data(); }

private:
    void make(double factor);

    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    int argc_ = 0;
    double platformFactor_;
    double factor_ = MinScale;
    std::unique_ptr<QApplication> app_;
};

} // namespace suminosuke
