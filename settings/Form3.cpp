// SPDX-License-Identifier: MIT
#include "Form3.h"

#include "DialogLayouts.h"
#include "InformationTexts.h"

namespace suminosuke {

Form3::Form3()
    : InformationWindow(NotesWindowLayout(), lines())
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
