// SPDX-License-Identifier: MIT
#pragma once

#include "InformationWindow.h"

#include <QPointer>

namespace suminosuke {

// The notes window "注 意": what the program does and how to use it.
class Form3 : public InformationWindow {
    Q_OBJECT
public:
    // Creates the window in `slot` if it is not open, and shows it in front.
    static void open(QPointer<Form3>& slot);

    // The text, line by line; the first line is empty.
    static QStringList lines();

private:
    Form3();
};

} // namespace suminosuke
