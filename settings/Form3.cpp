#include "Form3.h"

namespace suminosuke {

Form3::Form3() : FixedWindow(QStringLiteral("注 意"), 9360, 4245)
{
    setAttribute(Qt::WA_DeleteOnClose);
    placeClientArea(120, 1140);
}

void Form3::open(QPointer<Form3>& slot)
{
    if (!slot)
        slot = new Form3;
    slot->show();
}

} // namespace suminosuke
