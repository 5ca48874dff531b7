// SPDX-License-Identifier: MIT
// The floor for click to sound: the least a Qt program does to play a WAV
// file through the same API as the program's sound module on a click. A
// window with one button; each click reads 活.wav, makes a QAudioSink for
// its format and starts it on the samples. Clicked as bench_program_click
// clicks, and prints the same "click-ns" lines.

#include "FirstPaint.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

quint32 At(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The voices are 16-bit PCM: the format chunk and the samples.
struct Player {
    std::unique_ptr<QAudioSink> sink;
    QBuffer buffer;

    void play(const char* name)
    {
        QFile file(QString::fromUtf8(name));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        QAudioFormat format;
        for (qsizetype at = 12; at + 8 <= bytes.size();) {
            const QByteArray id = bytes.mid(at, 4);
            const quint32 size = At(bytes, at + 4, 4);
            if (id == "fmt ") {
                format.setChannelCount(int(At(bytes, at + 10, 2)));
                format.setSampleRate(int(At(bytes, at + 12, 4)));
                format.setSampleFormat(QAudioFormat::Int16);
            } else if (id == "data") {
                if (sink)
                    sink->stop();
                buffer.close();
                buffer.setData(bytes.mid(at + 8, size));
                buffer.open(QIODevice::ReadOnly);
                sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
                sink->start(&buffer);
                return;
            }
            at += 8 + size + (size & 1);
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 6;
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("活"));
    Player player;
    QObject::connect(&button, &QPushButton::clicked, [&] { player.play("活.wav"); });
    suminosuke::bench::FirstPaint firstPaint(button, [&] {
        for (int click = 0; click < clicks; ++click) {
            settle(1200);
            std::printf("click-ns %lld\n", suminosuke::bench::MonotonicNs());
            std::fflush(stdout);
            button.click();
        }
        settle(1200);
        QCoreApplication::quit();
    });
    button.show();
    const int status = app.exec();
    // Past the audio library's destructors, as the program ends.
    std::fflush(nullptr);
    _exit(status);
}
