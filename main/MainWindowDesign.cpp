// SPDX-License-Identifier: MIT
#include "MainWindowDesign.h"

#include "MainWindowLayout.h"
#include "Twips.h"

namespace suminosuke {

QStringList MainWindowMenuTitles()
{
    QStringList titles;
    for (const MenuEntry& entry : MainWindowMenu())
        if (!entry.menu)
            titles.append(QString::fromUtf8(entry.caption));
    return titles;
}

WindowDesign MainWindowDesign()
{
    const WindowLayout& layout = MainWindowLayout();
    return {{double(TwipsToPixels(layout.clientWidth)), double(TwipsToPixels(layout.clientHeight))},
            MainWindowMenuTitles()};
}

} // namespace suminosuke
