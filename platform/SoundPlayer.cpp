// SPDX-License-Identifier: MIT
#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace suminosuke {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the audio server holds ahead of what it plays. A new voice is heard
// after what the server holds of the one before, so this is short; Qt's
// PulseAudio output tops it up from the program's event loop.
constexpr int BufferMs = 100;

// Qt's PulseAudio output tops the server up every PeriodMs, a whole period
// at a time.
constexpr int PeriodMs = 20;

// An output that has taken nothing of a voice for this long, while Qt tops
// it up every period, is stuck (see QtSoundPlayer::watch).
constexpr int StuckMs = 3 * PeriodMs;

// One stuck for this long although its stream plays has lost it otherwise.
constexpr int LostMs = 500;

// An output that has had nothing to play for this long is closed: an open
// stream keeps the audio server at work, and its device from sleeping, as
// PulseAudio lets a device sleep after five idle seconds.
constexpr int IdleMs = 5000;

QAudioFormat FormatOf(const SoundSamples& samples)
{
    QAudioFormat format;
    format.setSampleRate(samples.sampleRate);
    format.setChannelCount(samples.channels);
    switch (samples.bytesPerSample) {
    case 1:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 2:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 4:
        format.setSampleFormat(samples.isFloat ? QAudioFormat::Float : QAudioFormat::Int32);
        break;
    default:
        format.setSampleFormat(QAudioFormat::Unknown);
    }
    return format;
}

char SilentByte(const QAudioFormat& format) { return format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : 0; }

// The samples of the voice that plays, then silence, handed to the output
// as it asks for them, and nothing once they are all out: Qt's output then
// stops asking until the feed says it has more. The silence pushes
// the voice's end through the server, which holds back what it has been
// given until it holds a buffer's worth. The output reads the feed from the
// program's thread, but Qt's PulseAudio output also asks whether it is at
// its end from its own audio thread: it never is, and everything it shares
// is behind a lock.
class VoiceFeed : public QIODevice {
public:
    VoiceFeed() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }

    // The voice to play from its start, in place of anything before, and
    // then `silence` bytes of `silent`.
    void setVoice(QByteArray bytes, qsizetype silence, char silent)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            voice_ = std::move(bytes);
            at_ = 0;
            silence_ = silence;
            silent_ = silent;
            taken_ = SteadyClock::now();
        }
        emit readyRead();
    }

    // How long ago the output last took some of it, or since it was given.
    SteadyClock::duration sinceTaken() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return SteadyClock::now() - taken_;
    }

    // The bytes still to go.
    qsizetype remaining() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return voice_.size() - at_ + silence_;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (at_ == voice_.size() && silence_ == 0)
            return 0;
        const qint64 sound = std::min<qint64>(maxSize, voice_.size() - at_);
        std::memcpy(data, voice_.constData() + at_, std::size_t(sound));
        at_ += qsizetype(sound);
        const qint64 quiet = std::min<qint64>(maxSize - sound, silence_);
        std::memset(data + sound, silent_, std::size_t(quiet));
        silence_ -= qsizetype(quiet);
        taken_ = SteadyClock::now();
        if (at_ == voice_.size() && silence_ == 0) {
            // The samples go at once.
            voice_ = QByteArray();
            at_ = 0;
        }
        return sound + quiet;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex mutex_;
    QByteArray voice_;
    qsizetype at_ = 0;
    qsizetype silence_ = 0;
    char silent_ = 0;
    SteadyClock::time_point taken_ = SteadyClock::now();
};

// One output to the audio server for the whole run, opened with the first
// voice and fed from a VoiceFeed: a stream opened per voice leaves a little
// of itself behind in Qt's PulseAudio output and the server's client library
// every time. Between voices Qt's output asks for nothing, so the program
// does nothing for it; after IdleMs without a voice it is closed, and the
// next voice opens another. It is not paused between voices instead: Qt 6.4
// pauses and resumes a stream without asking whether the server still has
// it, and aborts the program when the server has ended it. A voice of
// another format or device, or one that the output does not take because
// the server has dropped its stream, gets an output of its own.
//
// Qt's PulseAudio sink runs the whole event loop, user input included, while
// it is destroyed, which must never happen in the middle of the program's
// work (a kanji clicked while another is drawn would be drawn inside it). So
// a sink that is let go is destroyed later, from the event loop itself, where
// input is handled anyway; only the player's own end destroys it at once.
class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(SoundFailure onFailure) : onFailure_(std::move(onFailure))
    {
        watch_.setInterval(2 * PeriodMs);
        QObject::connect(&watch_, &QTimer::timeout, [this] { watch(); });
        idle_.setSingleShot(true);
        idle_.setInterval(IdleMs);
        QObject::connect(&idle_, &QTimer::timeout, [this] {
            if (sink_ && feed_.remaining() == 0)
                dropSink();
        });
    }
    ~QtSoundPlayer() override
    {
        // The sink reads the feed; it goes first. It is stopped before it is
        // destroyed: its destructor runs the event loop, where a top-up that
        // it asked for while it played would reach its closed stream, which
        // makes the server's client library abort the program.
        watch_.stop();
        idle_.stop();
        if (sink_)
            sink_->stop();
        delete sink_;
        for (const QPointer<QAudioSink>& sink : std::exchange(dropped_, {}))
            delete sink.data();
    }

    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void play(const SoundSamples& samples, const QString& name) override
    {
        stop();
        const QAudioFormat format = FormatOf(samples);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isFormatSupported(format) || samples.bytes.isEmpty()) {
            onFailure_(name);
            return;
        }
        // An output that the server has dropped, or one of another format
        // or device, is let go.
        if (sink_ && (sink_->state() == QAudio::StoppedState || sink_->format() != format || device_ != device))
            dropSink();
        name_ = name;
        feed_.setVoice(samples.bytes, format.bytesForDuration(qint64(BufferMs) * 2000), SilentByte(format));
        if (!sink_)
            openSink(device, format);
        reopened_ = false;
        idle_.stop();
        watch_.start();
    }

    // The rest of the voice is dropped; what the server holds of it, at most
    // BufferMs, is played out.
    void stop() override
    {
        if (sink_)
            feed_.setVoice(QByteArray(), sink_->format().bytesForDuration(qint64(BufferMs) * 2000),
                           SilentByte(sink_->format()));
        name_.clear();
    }

private:
    void openSink(const QAudioDevice& device, const QAudioFormat& format)
    {
        device_ = device;
        sink_ = new QAudioSink(device, format);
        sink_->setBufferSize(format.bytesForDuration(qint64(BufferMs) * 1000));
        QAudioSink* sink = sink_;
        // Queued, whatever thread of Qt's says so.
        QObject::connect(
            sink, &QAudioSink::stateChanged, sink,
            [this, sink](QAudio::State state) {
                const QAudio::Error error = sink->error();
                if (sink != sink_ || error == QAudio::NoError || error == QAudio::UnderrunError)
                    return;
                if (state != QAudio::StoppedState && !name_.isEmpty())
                    onFailure_(name_);
                stop();
            },
            Qt::QueuedConnection);
        sink_->start(&feed_);
    }

    void dropSink()
    {
        QAudioSink* sink = std::exchange(sink_, nullptr);
        sink->stop();
        sink->disconnect();
        sink->deleteLater();
        // Those gone already are dropped from the list.
        dropped_.erase(std::remove_if(dropped_.begin(), dropped_.end(),
                                      [](const QPointer<QAudioSink>& kept) { return kept.isNull(); }),
                       dropped_.end());
        dropped_.emplace_back(sink);
    }

    // While the feed holds something, checks that the output takes it.
    // The server waits to hold a full buffer before it plays, at the start
    // and after an underrun, and where the buffer it grants is no whole
    // number of periods, Qt's output never fills it: the two wait for each
    // other. Such a stream is started at once (Qt's resume triggers it),
    // which is safe only while the server has it: then it tells the room it
    // has, and where the server has ended it the rest of the voice goes to
    // an output of its own.
    void watch()
    {
        if (!sink_ || feed_.remaining() == 0) {
            watch_.stop();
            idle_.start();
            return;
        }
        const SteadyClock::duration since = feed_.sinceTaken();
        if (since < std::chrono::milliseconds(StuckMs))
            return;
        const qsizetype room = sink_->state() == QAudio::ActiveState || sink_->state() == QAudio::IdleState
                                   ? sink_->bytesFree()
                                   : -1;
        if (room >= 0 && since < std::chrono::milliseconds(LostMs)) {
            if (room < sink_->format().bytesForDuration(qint64(PeriodMs) * 1000)) {
                sink_->suspend();
                sink_->resume();
            }
            return;
        }
        const QAudioDevice device = device_;
        const QAudioFormat format = sink_->format();
        const bool again = sink_->state() != QAudio::StoppedState && !reopened_;
        dropSink();
        if (!again) {
            // No output takes it: the voice is given up.
            feed_.setVoice(QByteArray(), 0, 0);
            watch_.stop();
            return;
        }
        reopened_ = true;
        openSink(device, format);
    }

    SoundFailure onFailure_;
    VoiceFeed feed_;
    QAudioDevice device_;
    QAudioSink* sink_ = nullptr;
    // The name of the voice that plays, for what the sink reports of it.
    QString name_;
    QTimer watch_;
    QTimer idle_;
    // Whether the voice that plays has been given to a new output already.
    bool reopened_ = false;
    // Sinks let go that wait for the event loop to destroy them.
    std::vector<QPointer<QAudioSink>> dropped_;
};

} // namespace

} // namespace suminosuke

// The version as the program reads it from the file (SoundPlayer.h).
extern "C" Q_DECL_EXPORT __attribute__((used)) const char suminosuke_sound_interface_mark[] =
    SUMINOSUKE_SOUND_INTERFACE_MARK SUMINOSUKE_SOUND_INTERFACE;

extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface() { return SUMINOSUKE_SOUND_INTERFACE; }

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure)
{
    return new suminosuke::QtSoundPlayer(std::move(onFailure));
}
