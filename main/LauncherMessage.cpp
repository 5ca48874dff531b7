// SPDX-License-Identifier: MIT
#include "LauncherMessage.h"

#include "Application.h"
#include "LauncherText.h"
#include "MainWindowDesign.h"
#include "MessageBox.h"
#include "ProgramName.h"

#include <QString>

#include <cstring>

namespace suminosuke {

std::optional<int> RunLauncherMessage(int argc, char* argv[])
{
    if (argc != 3)
        return std::nullopt;
    const bool error = std::strcmp(argv[1], "--launcher-error") == 0;
    if (!error && std::strcmp(argv[1], "--launcher-notice") != 0)
        return std::nullopt;
    const QString text = QString::fromLocal8Bit(ShownLauncherText(argv[2]).c_str());
    // At the factor the main window comes up at.
    const ScaledApplication scaled(argc, argv, std::nullopt, MainWindowDesign());
    QtMessageBox().show(nullptr, text, QString::fromUtf8(ProgramName), MessageBoxOk);
    return error ? 1 : 0;
}

} // namespace suminosuke
