// quit-after-sound FILE DELAY_MS (end|return): plays FILE once the window is
// painted, quits DELAY_MS later and then ends as the program does (end) or
// by returning from main, through every library destructor (return). Run
// many times over by quit_after_sound_test.sh.

#include "Sound.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int delay = std::atoi(argv[2]);
    int status = 0;
    {
        QApplication app(argc, argv);
        suminosuke::QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        QWidget window;
        window.resize(50, 50);
        window.show();
        QTimer::singleShot(50, &app, [&] { sound.play(file); });
        QTimer::singleShot(50 + delay, &app, &QCoreApplication::quit);
        status = QApplication::exec();
    }
    if (std::strcmp(argv[3], "end") == 0)
        suminosuke::EndProcess(status);
    return status;
}
