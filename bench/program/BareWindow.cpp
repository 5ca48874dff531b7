// SPDX-License-Identifier: MIT
// The yardstick for start-up: a bare Qt window of the main window's size that
// shows one label in the program's font, set up as the program sets it up.

#include "FirstPaint.h"

#include "Application.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    suminosuke::SetUpApplication(app);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(19, 74, 599, 369);
    auto* label = new QLabel(QStringLiteral("墨乃介"), &window);
    label->move(20, 20);
    suminosuke::bench::FirstPaint firstPaint(window, [] { QCoreApplication::quit(); });
    window.show();
    return app.exec();
}
