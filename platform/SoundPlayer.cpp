// SPDX-License-Identifier: MIT
#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <memory>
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

// One sound on its way to the audio server: the samples, followed by
// silence as long as the lead so that the end is heard before the sink
// reports it idle and is stopped.
class Playback {
public:
    Playback(const SoundSamples& samples, const QAudioDevice& device, QString name)
        : format_(FormatOf(samples)), sink_(device, format_), name_(std::move(name))
    {
        const qsizetype lead = format_.bytesForDuration(qint64(LeadMs) * 1000);
        QByteArray bytes = samples.bytes;
        bytes.append(lead, samples.bytesPerSample == 1 ? char(0x80) : char(0));
        buffer_.setData(bytes);
        buffer_.open(QIODevice::ReadOnly);
        sink_.setBufferSize(lead);
    }

    QAudioSink& sink() { return sink_; }
    const QString& name() const { return name_; }
    void start() { sink_.start(&buffer_); }

    // Stops the sound and lets its samples go; the sink stays.
    void stop()
    {
        sink_.stop();
        buffer_.close();
        buffer_.setData(QByteArray());
    }

private:
    QAudioFormat format_;
    QBuffer buffer_;
    QAudioSink sink_;
    QString name_;
};

// Every sound gets a sink of its own: a stopped sink started again now and
// then stays silent. A stopped sink is kept until the player goes, since Qt's
// PulseAudio sink runs the whole event loop, user input included, while it
// is destroyed, which must never happen in the middle of the program's work
// (a kanji clicked while another is drawn would be drawn inside it).
class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(SoundFailure onFailure) : onFailure_(std::move(onFailure)) {}
    ~QtSoundPlayer() override { stop(); }

    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void play(const SoundSamples& samples, const QString& name) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isFormatSupported(FormatOf(samples)) || samples.bytes.isEmpty()) {
            onFailure_(name);
            return;
        }
        playbacks_.push_back(std::make_unique<Playback>(samples, device, name));
        Playback* playback = playbacks_.back().get();
        current_ = playback;
        QAudioSink& sink = playback->sink();
        QObject::connect(&sink, &QAudioSink::stateChanged, &sink, [this, playback](QAudio::State state) {
            const QAudio::Error error = playback->sink().error();
            if (error != QAudio::NoError && error != QAudio::UnderrunError && state != QAudio::StoppedState)
                onFailure_(playback->name());
            else if (state != QAudio::IdleState)
                return;
            // Idle: the silence after the sound has reached the server, and
            // the sound itself has been played.
            QTimer::singleShot(0, &playback->sink(), [this, playback] {
                if (current_ == playback)
                    stop();
            });
        });
        playback->start();
    }

    void stop() override
    {
        if (current_)
            current_->stop();
        current_ = nullptr;
    }

private:
    SoundFailure onFailure_;
    std::vector<std::unique_ptr<Playback>> playbacks_;
    Playback* current_ = nullptr;
};

} // namespace

} // namespace suminosuke

extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface() { return SUMINOSUKE_SOUND_INTERFACE; }

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure)
{
    return new suminosuke::QtSoundPlayer(std::move(onFailure));
}
