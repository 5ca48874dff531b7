#pragma once

#include "FixedWindow.h"

#include <QPointer>

namespace suminosuke {

// The notes window "注 意".
class Form3 : public FixedWindow {
    Q_OBJECT
public:
    // Creates the window in `slot` if it is not open, and shows it.
    static void open(QPointer<Form3>& slot);

private:
    Form3();
};

} // namespace suminosuke
