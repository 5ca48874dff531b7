// SPDX-License-Identifier: MIT
// The main window with real sound, started in a run directory without the
// greeting: clicks 活 a few times, each after a quiet spell once the drawing
// of the click before it is over, and prints the moment of every click
// ("click-ns <monotonic ns>") for ClickLatency.cpp.

#include "FirstPaint.h"

#include "Application.h"
#include "Catalogue.h"
#include "Form1.h"
#include "ProgramServices.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace suminosuke;

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 6;
    int status = 0;
    {
        QApplication app(argc, argv);
        SetUpApplication(app);

        ProgramServices real(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
        Form1 form1(real.services);
        std::size_t katsu = 0;
        while (std::string(KanjiCatalogue()[katsu].kanji) != "活")
            ++katsu;

        bench::FirstPaint firstPaint(form1, [&] {
            for (int click = 0; click < clicks; ++click) {
                settle(1200);
                std::printf("click-ns %lld\n", bench::MonotonicNs());
                std::fflush(stdout);
                form1.kanjiButtons[katsu]->click();
                // A click during a drawing waits for its end, voice and
                // all: the next click comes once the drawing is over.
                while (form1.drawing())
                    settle(20);
            }
            settle(1200);
            QCoreApplication::quit();
        });
        form1.show();
        status = app.exec();
    }
    // Ends as the program does, past the audio library's destructors.
    EndProcess(status);
}
