// SPDX-License-Identifier: MIT
#include "LauncherMessage.h"

#include "Application.h"
#include "LauncherText.h"
#include "MainWindowDesign.h"
#include "MessageBox.h"
#include "ProgramName.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <cstring>

namespace suminosuke {

namespace {

// The window's size for a text, as QtMessageBox lays it out.
QSize MessageSize(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProgramName), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    return box.sizeHint();
}

} // namespace

QString FittingLauncherText(std::string_view text, QSize room)
{
    const Extent frame = FrameAllowance().extent();
    const auto fits = [&](const QString& shown) {
        const QSize size = MessageSize(shown);
        return size.width() + frame.width <= room.width() && size.height() + frame.height <= room.height();
    };
    // The usual first; on a small screen, narrower lines first, then fewer.
    constexpr std::size_t FewestColumns = 8;
    constexpr std::size_t FewestLines = 2;
    QString shown;
    for (std::size_t lines = MostLauncherLines; lines >= FewestLines; --lines) {
        for (std::size_t columns = LongestLauncherLine; columns >= FewestColumns; columns -= 4) {
            shown = QString::fromStdString(ShownLauncherText(text, columns, lines));
            if (fits(shown))
                return shown;
        }
    }
    return shown;
}

std::optional<int> RunLauncherMessage(int argc, char* argv[])
{
    if (argc != 3)
        return std::nullopt;
    const bool error = std::strcmp(argv[1], "--launcher-error") == 0;
    if (!error && std::strcmp(argv[1], "--launcher-notice") != 0)
        return std::nullopt;
    // At the factor the main window comes up at.
    const ScaledApplication scaled(argc, argv, std::nullopt, MainWindowDesign());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1 << 20, 1 << 20);
    const QString text = FittingLauncherText(QString::fromLocal8Bit(argv[2]).toStdString(), room);
    QtMessageBox().show(nullptr, text, QString::fromUtf8(ProgramName), MessageBoxOk);
    return error ? 1 : 0;
}

} // namespace suminosuke
