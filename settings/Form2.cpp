#include "Form2.h"

namespace suminosuke {

Form2::Form2() : FixedWindow(QStringLiteral("バージョン情報"), 7245, 2490)
{
    setAttribute(Qt::WA_DeleteOnClose);
    placeClientArea(1230, 2910);
}

void Form2::open(QPointer<Form2>& slot)
{
    if (!slot)
        slot = new Form2;
    slot->show();
}

} // namespace suminosuke
