// SPDX-License-Identifier: MIT
#include "Form3.h"

#include "InformationTexts.h"

namespace suminosuke {

Form3::Form3()
    : InformationWindow({QStringLiteral("注 意"), 9360, 4245, 120, 1140, QStringLiteral("確 認"), 3960, 3480}, lines())
{
    setObjectName(QStringLiteral("Form3"));
}

QStringList Form3::lines() { return linesOf(NotesLines()); }

void Form3::open(QPointer<Form3>& slot)
{
    if (!slot)
        slot = new Form3;
    slot->showInFront();
}

} // namespace suminosuke
