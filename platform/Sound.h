#pragma once

#include <QLibrary>
#include <QString>

#include <memory>
#include <set>

namespace suminosuke {

class SoundPlayer;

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
// then, and a newer one replaces it. Every problem is written once on
// stderr: a file that cannot be played once per file name, a missing module
// or a desktop without audio output once for the run, after which the
// program goes on without sound.
class QtSound : public SoundService {
public:
    // The file name of the sound module in the program's folder.
    static QString moduleFileName();

    explicit QtSound(QString modulePath);
    ~QtSound() override;
    void play(const QString& fileName) override;

private:
    class FirstPaint;

    void start();
    void report(const QString& fileName, const char* japanese, const char* english);

    QString modulePath_;
    std::unique_ptr<FirstPaint> firstPaint_;
    QLibrary module_;
    std::unique_ptr<SoundPlayer> player_;
    bool started_ = false;
    QString pending_;
    std::set<QString> reported_;
};

} // namespace suminosuke
