// SPDX-License-Identifier: MIT
#include "Form2.h"

#include "InformationTexts.h"

namespace suminosuke {

Form2::Form2()
    : InformationWindow(
          {QStringLiteral("バージョン情報"), 7245, 2490, 1230, 2910, QStringLiteral("閉じる"), 2880, 1920}, lines())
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
