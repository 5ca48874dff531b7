#include "Sound.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace suminosuke {

QtSound::QtSound() : effect_(std::make_unique<QSoundEffect>()) {}

QtSound::~QtSound() = default;

void QtSound::play(const QString& fileName)
{
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileName)));
    effect_->play();
}

} // namespace suminosuke
