// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace suminosuke {

// Sound samples as the audio output takes them: interleaved little-endian
// integer (8 bits unsigned, 16 or 32 bits signed) or 32-bit float PCM.
struct SoundSamples {
    QByteArray bytes;
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;
};

// What the sound module offers: playback through Qt Multimedia. The module
// is a shared library of its own, loaded only when the first sound is due,
// so that Qt Multimedia and the audio server's client are not loaded before
// the main window shows.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // False when the desktop has no audio output at all.
    virtual bool hasOutput() const = 0;
    // Cuts off what is playing and starts the samples. Samples that the
    // output cannot play are reported through the failure callback, with
    // the name given.
    virtual void play(const SoundSamples& samples, const QString& name) = 0;
    // Cuts off what is playing: only what the audio server holds already,
    // a tenth of a second at most, is still heard. Once it returns, no
    // thread of the audio output works on its samples any more.
    virtual void stop() = 0;
};

using SoundFailure = std::function<void(const QString& name)>;

} // namespace suminosuke

// The module's interface: its version, which the program compares with its
// own before it uses anything else of the module, and the factory. A module
// built from other sources, against another Qt, by another compiler or with
// the sanitizers (whose runtime must come first in the process and ends one
// without it as soon as the module is loaded) says a different version and
// is refused. The version is also written in the module's file after
// SUMINOSUKE_SOUND_INTERFACE_MARK, where the program reads it before it
// loads the module, so that no code of a module of another build runs.
#define SUMINOSUKE_STRINGIFY_(x) #x
#define SUMINOSUKE_STRINGIFY(x) SUMINOSUKE_STRINGIFY_(x)
#if defined(__SANITIZE_ADDRESS__)
#define SUMINOSUKE_SOUND_BUILD ", with sanitizers"
#else
#define SUMINOSUKE_SOUND_BUILD ""
#endif
#define SUMINOSUKE_SOUND_INTERFACE                                                                                  \
    "suminosuke-sound 2, Qt " QT_VERSION_STR ", C++ ABI " SUMINOSUKE_STRINGIFY(__GXX_ABI_VERSION) SUMINOSUKE_SOUND_BUILD
#define SUMINOSUKE_SOUND_INTERFACE_MARK "suminosuke-sound-interface="

extern "C" const char* suminosuke_sound_interface();
#define SUMINOSUKE_SOUND_INTERFACE_ENTRY "suminosuke_sound_interface"

// Returns null when no player can be made.
extern "C" suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure onFailure);
#define SUMINOSUKE_SOUND_PLAYER_ENTRY "suminosuke_create_sound_player"
