// SPDX-License-Identifier: MIT
#pragma once

// Switches Qt's global factor while the test application runs, so that one
// test process can show windows at several factors. The program itself sets
// its factor once, through QT_SCALE_FACTOR, before its application is made.

#include "Application.h"

#include <QApplication>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace suminosuke::testing {

inline void SetScaleForTests(double factor)
{
    QHighDpiScaling::setGlobalFactor(factor);
    SetProgramScaleProperty(*qApp, factor);
}

} // namespace suminosuke::testing
