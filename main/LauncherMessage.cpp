#include "LauncherMessage.h"

#include "Application.h"
#include "FixedWindow.h"
#include "Form1.h"
#include "LauncherText.h"
#include "MessageBox.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    setUpApplication(app);
    {
        // The factor the main window comes up at (its client area decides).
        FixedWindow mainWindowSize(QString(), Form1::ClientWidth, Form1::ClientHeight);
        chooseProgramScale(mainWindowSize, std::nullopt);
    }
    QtMessageBox().show(nullptr, text, QStringLiteral("墨乃介"), MessageBoxOk);
    return error ? 1 : 0;
}

} // namespace suminosuke
