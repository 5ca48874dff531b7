// SPDX-License-Identifier: MIT
// The program's start-up as main.cpp does it, timed to the main window's
// first paint. With "full" it goes on: resident memory after start-up and
// after all 160 kanji have been clicked in turn and drawn, and the drawing
// time of the shortest, the median and the longest kanji at speed level 5
// against its nominal time.

#include "FirstPaint.h"

#include "AnimateStrokes.h"
#include "Application.h"
#include "MainWindowDesign.h"
#include "Catalogue.h"
#include "Clock.h"
#include "Form1.h"
#include "ProgramServices.h"
#include "StrokeRenderer.h"
#include "Surface.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace suminosuke;

namespace {

// Resident and proportional set size, from the kernel's summary of the
// process's mappings.
long MemoryKb(const char* field)
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// PSS counts a share of the pages that other processes map too, so it moves
// when they come and go; growth is measured in the anonymous pages, the
// program's own heap and stacks.
void PrintMemory(const char* when)
{
    std::printf("rss-kb-%s %ld\npss-kb-%s %ld\nanonymous-kb-%s %ld\n", when, MemoryKb("Rss"), when,
                MemoryKb("Pss"), when, MemoryKb("Anonymous"));
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the dots of a drawing without drawing or waiting.
class DotCounter : public Surface {
public:
    int dots = 0;
    void setBackColour(int) override {}
    void setFillColour(int) override {}
    void setFillSolid() override {}
    void drawLine(double, double, double, double, int) override {}
    void drawCircle(double, double, double radius) override { dots += radius == DotRadius; }
    void drawArc(double, double, double, int, double, double, double) override {}
};

int DotsOf(const KanjiEntry& entry)
{
    DotCounter counter;
    StrokeTables tables;
    std::int16_t level = 5;
    StrokeRenderer renderer = AnimateStrokes(StrokeFileName(entry), level, tables, counter, {});
    DrawToTheEnd(renderer);
    return counter.dots;
}

// The drawing runs from a timer on the event loop: a click only starts it.
void DrawThrough(Form1& form)
{
    while (form.drawing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Each click is followed by its drawing and a turn of the event loop, as a
// click through the window system is, so that what a click leaves for the
// loop to finish, above all the sound it cut off, is finished before the
// next. Clicked in one go, the leftovers of 160 sounds would count as growth
// that the program never holds.
void ClickEveryKanji(Form1& form)
{
    for (QPushButton* button : form.kanjiButtons) {
        button->click();
        DrawThrough(form);
        QCoreApplication::processEvents();
    }
}

void measure(Form1& form)
{
    settle(300);
    PrintMemory("after-start");

    form.state().speedLevel = 1;
    ClickEveryKanji(form);
    settle(100);
    PrintMemory("after-160");
    ClickEveryKanji(form);
    settle(100);
    PrintMemory("after-320");

    std::vector<std::pair<int, std::size_t>> byDots;
    for (std::size_t i = 0; i < KanjiCatalogue().size(); ++i)
        byDots.emplace_back(DotsOf(KanjiCatalogue()[i]), i);
    std::sort(byDots.begin(), byDots.end());
    const std::size_t picks[] = {0, byDots.size() / 2, byDots.size() - 1};

    constexpr std::int16_t Level = 5;
    form.state().speedLevel = Level;
    for (const std::size_t pick : picks) {
        const auto [dots, index] = byDots[pick];
        const double nominal = double(dots) * double(PauseDuration(Level).count());
        const long long start = bench::MonotonicNs();
        form.kanjiButtons[index]->click();
        DrawThrough(form);
        const double taken = double(bench::MonotonicNs() - start);
        std::printf("draw %s %d %.0f %.0f\n", KanjiCatalogue()[index].kanji, dots, taken, nominal);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool full = argc > 1 && std::string(argv[1]) == "full";
    int status = 0;
    {
        const ScaledApplication scaled(argc, argv, std::nullopt, MainWindowDesign());

        ProgramServices real(QStringLiteral(SUMINOSUKE_SOUND_MODULE));

        Form1 form1(real.services);
        // At the automatic factor, as the program starts without options.
        std::printf("scale-factor %g\n", scaled.factor());
        bench::FirstPaint firstPaint(form1, [&] {
            if (full)
                measure(form1);
            QCoreApplication::quit();
        });
        form1.show();
        status = scaled.app().exec();
    }
    // Ends as the program does, past the audio library's destructors.
    EndProcess(status);
}
