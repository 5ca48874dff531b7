#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <memory>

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
// silence as long as the lead so that the end is heard before the output
// reports it idle and is let go.
class Playback {
public:
    Playback(const SoundSamples& samples, const QAudioDevice& device)
        : format_(FormatOf(samples)), sink_(device, format_)
    {
        const qsizetype lead = format_.bytesForDuration(qint64(LeadMs) * 1000);
        QByteArray bytes = samples.bytes;
        bytes.append(lead, samples.bytesPerSample == 1 ? char(0x80) : char(0));
        buffer_.setData(bytes);
        buffer_.open(QIODevice::ReadOnly);
        sink_.setBufferSize(lead);
    }

    QAudioSink& sink() { return sink_; }
    void start() { sink_.start(&buffer_); }
    void stop() { sink_.stop(); }

private:
    QAudioFormat format_;
    QBuffer buffer_;
    QAudioSink sink_;
};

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
        playback_ = std::make_unique<Playback>(samples, device);
        QAudioSink& sink = playback_->sink();
        QObject::connect(&sink, &QAudioSink::stateChanged, &sink, [this, &sink, name](QAudio::State state) {
            if (sink.error() != QAudio::NoError && sink.error() != QAudio::UnderrunError) {
                onFailure_(name);
                QTimer::singleShot(0, &sink, [this] { stop(); });
            } else if (state == QAudio::IdleState) {
                // The silence after the sound has reached the server; the
                // sound itself has been played.
                QTimer::singleShot(0, &sink, [this] { stop(); });
            }
        });
        playback_->start();
    }

    void stop() override
    {
        if (!playback_)
            return;
        playback_->stop();
        playback_.reset();
    }

private:
    SoundFailure onFailure_;
    std::unique_ptr<Playback> playback_;
};

} // namespace

} // namespace suminosuke

extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface() { return SUMINOSUKE_SOUND_INTERFACE; }

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure)
{
    return new suminosuke::QtSoundPlayer(std::move(onFailure));
}
