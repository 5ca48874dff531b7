// SPDX-License-Identifier: MIT
#pragma once

#include "InformationWindow.h"

#include <QPointer>

namespace suminosuke {

// The version window "バージョン情報": name, version and systems.
class Form2 : public InformationWindow {
    Q_OBJECT
public:
    // Creates the window in `slot` if it is not open, and shows it in front.
    static void open(QPointer<Form2>& slot);

    // The text, line by line; the first and the last line are empty.
    static QStringList lines();

private:
    Form2();
};

} // namespace suminosuke
