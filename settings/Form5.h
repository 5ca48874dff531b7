#pragma once

#include "FixedWindow.h"

#include <QPointer>

#include <cstdint>

namespace suminosuke {

class MessageBoxService;

// The speed dialog "スピードへんこう".
class Form5 : public FixedWindow {
    Q_OBJECT
public:
    // The opening steps: creates the dialog in `slot` if it is not open,
    // loads the speed level, resets the working level and shows it.
    static void open(QPointer<Form5>& slot, std::int16_t& speedLevel, std::int16_t& workingLevel,
                     MessageBoxService& messageBox);

private:
    Form5(std::int16_t& speedLevel, std::int16_t& workingLevel, MessageBoxService& messageBox);

    std::int16_t& speedLevel_;
    std::int16_t& workingLevel_;
    MessageBoxService& messageBox_;
};

} // namespace suminosuke
