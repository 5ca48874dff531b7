#include "Sound.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace suminosuke {

QtSound::QtSound() : effect_(std::make_unique<QSoundEffect>()) {}

QtSound::~QtSound() = default;

void QtSound::play(const QString& fileName)
{
    effect_->stop();
    const QFileInfo file(QDir::current().absoluteFilePath(fileName));
    // A missing file plays nothing; asking Qt for it would only log a warning.
    if (!file.isFile())
        return;
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect_->play();
}

} // namespace suminosuke
