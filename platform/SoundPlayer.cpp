#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace suminosuke {

namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(SoundFailure onFailure) : onFailure_(std::move(onFailure))
    {
        QObject::connect(&effect_, &QSoundEffect::statusChanged, [this] {
            if (effect_.status() == QSoundEffect::Error)
                onFailure_(name_);
        });
    }

    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void play(const QString& path, const QString& name) override
    {
        effect_.stop();
        name_ = name;
        const QUrl source = QUrl::fromLocalFile(path);
        if (effect_.source() == source && effect_.status() == QSoundEffect::Error) {
            onFailure_(name_);
            return;
        }
        effect_.setSource(source);
        effect_.play();
    }

    void stop() override { effect_.stop(); }

private:
    SoundFailure onFailure_;
    QSoundEffect effect_;
    QString name_;
};

} // namespace

} // namespace suminosuke

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure)
{
    return new suminosuke::QtSoundPlayer(std::move(onFailure));
}
