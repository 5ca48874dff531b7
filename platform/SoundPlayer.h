#pragma once

#include <QString>

#include <functional>

namespace suminosuke {

// What the sound module offers: playback through Qt Multimedia. The module
// is a shared library of its own, loaded only when the first sound is due,
// so that Qt Multimedia and the audio server's client are not loaded before
// the main window shows.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // False when the desktop has no audio output at all.
    virtual bool hasOutput() const = 0;
    // Cuts off what is playing and starts the WAV file at path. A file that
    // cannot be played is reported through the failure callback, with its name.
    virtual void play(const QString& path, const QString& name) = 0;
    virtual void stop() = 0;
};

using SoundFailure = std::function<void(const QString& name)>;

} // namespace suminosuke

// The module's one entry point.
extern "C" suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure);
#define SUMINOSUKE_SOUND_PLAYER_ENTRY "suminosuke_create_sound_player"
