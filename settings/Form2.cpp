// SPDX-License-Identifier: MIT
#include "Form2.h"

#include "DialogLayouts.h"
#include "InformationTexts.h"

namespace suminosuke {

Form2::Form2()
    : InformationWindow(VersionWindowLayout(), lines())
{
    setObjectName(QStringLiteral("Form2"));
}

QStringList Form2::lines() { return linesOf(VersionLines()); }

void Form2::open(QPointer<Form2>& slot)
{
    if (!slot)
        slot = new Form2;
    slot->showInFront();
}

} // namespace suminosuke
