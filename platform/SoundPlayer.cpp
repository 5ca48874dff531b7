// SPDX-License-Identifier: MIT
#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace suminosuke {

namespace {

// The audio server is handed this much sound ahead. Qt's PulseAudio output
// is otherwise woken for every few milliseconds of sound; the samples are
// all there, so a long lead costs no delay at the start.
constexpr int LeadMs = 500;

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

// One sound on its way to the audio server: a sink of its own, and the
// samples followed by silence as long as the lead, so that the end is heard
// before the sink reports it idle and is stopped. The samples live in a
// buffer that the sink owns, so that the sink can go on its own.
class Playback {
public:
    Playback(const SoundSamples& samples, const QAudioDevice& device, QString name)
        : format_(FormatOf(samples)), sink_(new QAudioSink(device, format_)), name_(std::move(name))
    {
        const qsizetype lead = format_.bytesForDuration(qint64(LeadMs) * 1000);
        QByteArray bytes = samples.bytes;
        bytes.append(lead, samples.bytesPerSample == 1 ? char(0x80) : char(0));
        buffer_ = new QBuffer(sink_);
        buffer_->setData(bytes);
        buffer_->open(QIODevice::ReadOnly);
        sink_->setBufferSize(lead);
    }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // A playback is let go stopped (see QtSoundPlayer).
    ~Playback() { Q_ASSERT(!sink_); }

    QAudioSink& sink() { return *sink_; }
    const QString& name() const { return name_; }
    void start() { sink_->start(buffer_); }

    // Stops the sound, lets its samples go and hands the sink over.
    QAudioSink* stop()
    {
        sink_->stop();
        buffer_->close();
        buffer_->setData(QByteArray());
        return std::exchange(sink_, nullptr);
    }

private:
    QAudioFormat format_;
    QAudioSink* sink_;
    QBuffer* buffer_ = nullptr;
    QString name_;
};

// Every sound gets a sink of its own: a stopped sink started again now and
// then stays silent. Qt's PulseAudio sink runs the whole event loop, user
// input included, while it is destroyed, which must never happen in the
// middle of the program's work (a kanji clicked while another is drawn would
// be drawn inside it). So a stopped sink is destroyed later, from the event
// loop itself, where input is handled anyway; only the player's own end
// destroys what is left at once.
class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(SoundFailure onFailure) : onFailure_(std::move(onFailure)) {}
    ~QtSoundPlayer() override
    {
        stop();
        for (const QPointer<QAudioSink>& sink : std::exchange(stopped_, {}))
            delete sink.data();
    }

    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void play(const SoundSamples& samples, const QString& name) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isFormatSupported(FormatOf(samples)) || samples.bytes.isEmpty()) {
            onFailure_(name);
            return;
        }
        current_ = std::make_unique<Playback>(samples, device, name);
        Playback* playback = current_.get();
        QAudioSink* sink = &playback->sink();
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink, playback](QAudio::State state) {
            if (!current_ || &current_->sink() != sink)
                return;
            const QAudio::Error error = sink->error();
            if (error != QAudio::NoError && error != QAudio::UnderrunError && state != QAudio::StoppedState)
                onFailure_(playback->name());
            else if (state != QAudio::IdleState)
                return;
            // Idle: the silence after the sound has reached the server, and
            // the sound itself has been played.
            QTimer::singleShot(0, sink, [this, sink] {
                if (current_ && &current_->sink() == sink)
                    stop();
            });
        });
        playback->start();
    }

    void stop() override
    {
        if (!current_)
            return;
        QAudioSink* sink = current_->stop();
        current_.reset();
        sink->disconnect();
        sink->deleteLater();
        // Those gone already are dropped from the list.
        stopped_.erase(std::remove_if(stopped_.begin(), stopped_.end(),
                                      [](const QPointer<QAudioSink>& kept) { return kept.isNull(); }),
                       stopped_.end());
        stopped_.emplace_back(sink);
    }

private:
    SoundFailure onFailure_;
    std::unique_ptr<Playback> current_;
    // Stopped sinks that wait for the event loop to destroy them.
    std::vector<QPointer<QAudioSink>> stopped_;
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
