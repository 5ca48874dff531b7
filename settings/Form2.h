#pragma once

#include "FixedWindow.h"

#include <QPointer>

namespace suminosuke {

// The version window "バージョン情報".
class Form2 : public FixedWindow {
    Q_OBJECT
public:
    // Creates the window in `slot` if it is not open, and shows it.
    static void open(QPointer<Form2>& slot);

private:
    Form2();
};

} // namespace suminosuke
