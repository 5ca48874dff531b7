// SPDX-License-Identifier: MIT
#pragma once

// The two programs whose ink is measured, each started by the bench as a
// process of its own. Each tells the bench on stdout, a line each:
//   window ID        the top-level X window to watch
//   area X Y W H     where the pen may write, in the window's pixels
//   factor F         the scale factor it runs at
//   ink W            the ink's width in the window's pixels
//   ready            the next pointer press writes
// then writes the pen strokes the bench asks for on stdin (PenStroke), and
// ends when its stdin is closed.
//   - the board: the main window itself at factor 2.5, with 刀 drawn and
//     writing mode started in 「見ないで」; a lesson that ends starts again;
//   - the floor: a plain QWidget, without a scale factor, that draws a line
//     of the ink's width from the last point to each move into a QImage and
//     asks for an update of that segment.

// Runs the program `kind` ("board" or "floor") and returns its exit status.
int RunInkProgram(const char* kind, int argc, char* argv[]);
