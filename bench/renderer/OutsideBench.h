// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <sys/types.h>

// The drawing measured from outside, at the X server: the board drawing 曜 at
// level 5 in a window of the main window's size, against a floor program
// that blits the board's own dot sprite for each due dot into an image and
// shows the changed area once per 60 Hz frame. Each runs as a process of its
// own, in turns.

// When this process was started as one of the two measured programs, runs it
// and returns its exit status; otherwise returns -1.
int RunMeasuredProgram(int argc, char* argv[]);

// Runs both programs on the X server of DISPLAY, in turns, and prints the
// figures. Returns false when a goal was missed or a program failed.
bool MeasureFromOutside(const std::string& self, const std::string& strokeFile, int rounds);

// The process of the Xvfb that serves DISPLAY on this machine; -1 when there
// is none.
pid_t XServerPid();
