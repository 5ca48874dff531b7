#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSet>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace suminosuke {

namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(SoundFailure onFailure) : onFailure_(std::move(onFailure)) {}

    bool hasOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    // Every request gets an effect of its own. Played again after it has
    // stopped, one effect now and then stays silent; a fresh one always
    // starts.
    void play(const QString& path, const QString& name) override
    {
        stop();
        const QUrl source = QUrl::fromLocalFile(path);
        if (failed_.contains(source)) {
            onFailure_(name);
            return;
        }
        effect_ = std::make_unique<QSoundEffect>();
        QSoundEffect* effect = effect_.get();
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, effect, source, name] {
            if (effect->status() == QSoundEffect::Error) {
                failed_.insert(source);
                onFailure_(name);
            }
        });
        effect->setSource(source);
        effect->play();
    }

    void stop() override
    {
        if (effect_)
            effect_->stop();
        effect_.reset();
    }

private:
    SoundFailure onFailure_;
    std::unique_ptr<QSoundEffect> effect_;
    QSet<QUrl> failed_;
};

} // namespace

} // namespace suminosuke

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure)
{
    return new suminosuke::QtSoundPlayer(std::move(onFailure));
}
