#include "Form5.h"

namespace suminosuke {

Form5::Form5(std::int16_t& speedLevel, std::int16_t& workingLevel, MessageBoxService& messageBox)
    : FixedWindow(QStringLiteral("スピードへんこう"), 5595, 1470),
      speedLevel_(speedLevel), workingLevel_(workingLevel), messageBox_(messageBox)
{
    setAttribute(Qt::WA_DeleteOnClose);
    placeClientArea(1095, 1620);
}

void Form5::open(QPointer<Form5>& slot, std::int16_t& speedLevel, std::int16_t& workingLevel,
                 MessageBoxService& messageBox)
{
    if (!slot)
        slot = new Form5(speedLevel, workingLevel, messageBox);
    slot->show();
}

} // namespace suminosuke
