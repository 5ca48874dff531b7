#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

namespace suminosuke {

// Starts playing a WAV file named relative to the working directory and
// returns at once. A new request cuts off a sound that is still playing; a
// missing or unplayable file plays nothing and reports nothing.
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void play(const QString& fileName) = 0;
};

// Plays through the desktop's audio server with Qt Multimedia.
class QtSound : public SoundService {
public:
    QtSound();
    ~QtSound() override;
    void play(const QString& fileName) override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace suminosuke
