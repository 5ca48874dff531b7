// SPDX-License-Identifier: MIT
#pragma once

#include "WindowLayout.h"

#include <QMainWindow>

class QLabel;
class QPushButton;

namespace suminosuke {

// A top-level window with a fixed design layout: a client area of a given
// size in twips (below the menu bar, if the window has one) whose controls
// sit at fixed places. The frame stays sizable, but resizing moves nothing:
// controls are placed absolutely, never by a layout.
class FixedWindow : public QMainWindow {
    Q_OBJECT
public:
    FixedWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips);
    // A window of its design's caption and client size; placeClientArea()
    // still places it.
    explicit FixedWindow(const WindowLayout& layout);

    // The widget whose top-left corner is the origin of the design coordinates.
    QWidget* clientArea() const { return clientArea_; }

    // Sizes the window to its client area (plus the menu bar) and puts the
    // client area's top-left corner at the given screen position in twips,
    // moved as far as needed for the window and its frame to lie wholly on
    // the primary screen. Call after the menu bar, if any, is built.
    void placeClientArea(int leftTwips, int topTwips);

    // Places the window again at its design place, for a screen whose
    // logical size has changed with the scale factor since.
    void placeOnScreen();

    // A label (left-aligned from the top, wrapping at its width) or a push
    // button in the client area, named and placed at its design geometry.
    QLabel* addLabel(const QString& name, const QString& caption, int left, int top, int width, int height);
    QPushButton* addButton(const QString& name, const QString& caption, int left, int top, int width, int height);
    // The same at the control's design place, with its design caption.
    QLabel* addLabel(const ControlPlace& place);
    QPushButton* addButton(const ControlPlace& place);

private:
    QWidget* clientArea_;
    int clientWidthTwips_;
    int clientHeightTwips_;
    int placeLeftTwips_ = 0;
    int placeTopTwips_ = 0;
};

} // namespace suminosuke
