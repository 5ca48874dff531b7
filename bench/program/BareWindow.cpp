// A bare Qt window of the main window's size: the yardstick for start-up.

#include "FirstPaint.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(19, 74, 599, 369);
    suminosuke::bench::FirstPaint firstPaint(window, [] { QCoreApplication::quit(); });
    window.show();
    return app.exec();
}
