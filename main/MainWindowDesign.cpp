#include "MainWindowDesign.h"

#include "Twips.h"

namespace suminosuke {

QStringList MainWindowMenuTitles() { return {QStringLiteral("スピード変更(&S)"), QStringLiteral("注  意(&H)")}; }

WindowDesign MainWindowDesign()
{
    return {{double(twipsToPixels(MainWindowClientWidth)), double(twipsToPixels(MainWindowClientHeight))},
            MainWindowMenuTitles()};
}

} // namespace suminosuke
