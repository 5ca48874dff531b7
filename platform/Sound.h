// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

namespace suminosuke {

// Starts playing a WAV file named relative to the working directory and
// returns at once. A new request cuts off a sound that is still playing; a
// missing or unplayable file plays nothing.
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void play(const QString& fileName) = 0;
};

// Plays through the desktop's audio server with Qt Multimedia, which lives in
// the sound module (SoundPlayer.h). The module is loaded only once a window
// of the program has been painted; a request that comes before waits until
// then, its file looked for at once and read then, and a newer one replaces
// it. Sound files are opened by the bytes of
// their names relative to the working directory, whatever that folder's own
// name is. Every problem is written once on stderr: a file that cannot be
// played once per file name; a missing module, one of another version, one
// that makes no player, or a desktop without audio output once for the run,
// after which the program goes on without sound. Sound ends when the
// application is about to quit, before any window or the application goes.
class QtSound : public SoundService {
public:
    // The file name of the sound module in the program's folder.
    static QString moduleFileName();

    explicit QtSound(QString modulePath);
    ~QtSound() override;
    void play(const QString& fileName) override;

    // Stops what plays and lets the sound module's player go, so that no
    // thread of the audio output is busy with it any more. Later requests
    // play nothing.
    void shutDown();

private:
    class Parts;
    std::unique_ptr<Parts> parts_;
};

// Ends the process with `status` once the program's own objects, its sound
// and its application are gone. Qt Multimedia's audio server connection is
// let go by a library destructor at exit that races with its own audio
// thread and now and then aborts the program; this end runs no library
// destructors (standard streams are flushed, and a leak check runs where
// the program is built with one).
[[noreturn]] void EndProcess(int status);

} // namespace suminosuke
