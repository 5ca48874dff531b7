// SPDX-License-Identifier: MIT
#include "MainWindowDesign.h"

#include "Twips.h"

namespace suminosuke {

QStringList MainWindowMenuTitles() { return {QStringLiteral("スピード変更(&S)"), QStringLiteral("注  意(&H)")}; }

WindowDesign MainWindowDesign()
{
    return {{double(TwipsToPixels(MainWindowClientWidth)), double(TwipsToPixels(MainWindowClientHeight))},
            MainWindowMenuTitles()};
}

} // namespace suminosuke
