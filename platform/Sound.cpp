// SPDX-License-Identifier: MIT
#include "Sound.h"

#include "FileError.h"
#include "FileReading.h"
#include "ProgramName.h"
#include "SoundFile.h"
#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

// The leak checker's own call, there only in builds with a sanitizer.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace suminosuke {

namespace {

// A voice is a few seconds; anything far larger is no sound of the program's.
constexpr std::size_t MaxSoundFileBytes = 64 * 1024 * 1024;

// A sound module is well below this.
constexpr std::size_t MaxSoundModuleBytes = 256 * 1024 * 1024;

// Blocks larger than this are mapped on their own (see Parts).
constexpr std::size_t LargestHeapBlock = 64 * 1024;

// The samples of a WAV file of integer or float PCM, or nothing when the
// bytes are not one. (Qt Multimedia would wait for ever on a file too short
// to hold a header.)
std::optional<SoundSamples> WaveSamples(std::string_view bytes)
{
    const std::optional<WaveLayout> layout = ParseWave(bytes);
    if (!layout)
        return std::nullopt;
    SoundSamples samples;
    samples.bytes = QByteArray(layout->samples.data(), qsizetype(layout->samples.size()));
    samples.sampleRate = layout->sampleRate;
    samples.channels = layout->channels;
    samples.bytesPerSample = layout->bytesPerSample;
    samples.isFloat = layout->isFloat;
    return samples;
}

// Watches the application for its first paint and then, once the whole
// frame has been painted and shown, calls `ready`.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> ready) : ready_(std::move(ready))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, ready_);
        }
        return false;
    }

private:
    std::function<void()> ready_;
};

} // namespace

class QtSound::Parts {
public:
    explicit Parts(QString modulePath) : modulePath_(std::move(modulePath))
    {
        // A voice's samples are copied a few times on their way to the
        // audio server, in blocks of some hundred KiB that differ from voice
        // to voice. The allocator would otherwise take such blocks from its
        // heap once the first has been freed and keep the heap as large as
        // the worst mix of them; mapped on their own, they go back to the
        // system when freed.
        ::mallopt(M_MMAP_THRESHOLD, int(LargestHeapBlock));
        firstPaint_ = std::make_unique<FirstPaint>([this] { start(); });
        // On the close path, while the application and its windows are all
        // still there.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &quitWatch_,
                         [this] { shutDown(); });
    }

    ~Parts()
    {
        // The player's code lives in the module; it goes first. The module
        // stays loaded: Qt Multimedia keeps threads of its own until the
        // program ends.
        shutDown();
    }

    void play(const QString& fileName);
    void shutDown();

private:
    void start();
    std::unique_ptr<SoundPlayer> makePlayer();
    // The samples of a sound file, or nothing, said once on stderr, where it
    // cannot be played.
    std::optional<SoundSamples> read(const QString& fileName);
    using CreatePlayer = decltype(&suminosuke_create_sound_player);
    CreatePlayer factory();
    void report(const QString& fileName, const char* japanese, const char* english);

    QString modulePath_;
    std::unique_ptr<FirstPaint> firstPaint_;
    QObject quitWatch_;
    QLibrary module_;
    std::unique_ptr<SoundPlayer> player_;
    bool started_ = false;
    std::optional<QString> pending_; // the newest request before the first paint
    std::set<QString> passedOver_; // the ones it replaced
    std::set<QString> reported_;
};

void QtSound::Parts::play(const QString& fileName)
{
    if (started_ && !player_)
        return; // no sound in this run; said once already
    if (!started_) {
        // Only looked for until the window is on the screen, and read then:
        // reading and copying the greeting's samples held up the first paint.
        if (pending_)
            passedOver_.insert(*std::exchange(pending_, std::nullopt));
        struct stat status {};
        if (::stat(QFile::encodeName(fileName).constData(), &status) == 0)
            pending_ = fileName;
        else
            report(fileName, "ファイルがありません", "no such file");
        return;
    }
    std::optional<SoundSamples> samples = read(fileName);
    if (!samples) {
        // Cuts off what plays, as any new request does.
        player_->stop();
        return;
    }
    player_->play(*samples, fileName);
}

std::optional<SoundSamples> QtSound::Parts::read(const QString& fileName)
{
    // Named relative to the working directory, by the bytes of the name:
    // the folder's own path may be anything, UTF-8 or not.
    const QByteArray name = QFile::encodeName(fileName);
    std::optional<SoundSamples> samples;
    bool exists = true;
    try {
        const std::string bytes = ReadRegularFile(name.toStdString(), MaxSoundFileBytes);
        samples = WaveSamples(bytes);
    } catch (const FileError&) {
        struct stat status {};
        exists = ::stat(name.constData(), &status) == 0;
    }
    if (!samples) {
        if (exists)
            report(fileName, "WAV ファイルではありません", "not a WAV file");
        else
            report(fileName, "ファイルがありません", "no such file");
    }
    return samples;
}

namespace {

// The interface version written in a sound module's file, read without
// loading it; none where the file says none or cannot be read.
std::optional<std::string> WrittenInterface(const QString& modulePath)
{
    std::string bytes;
    try {
        bytes = ReadRegularFile(QFile::encodeName(modulePath).toStdString(), MaxSoundModuleBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    constexpr std::string_view Mark = SUMINOSUKE_SOUND_INTERFACE_MARK;
    const std::size_t at = bytes.find(Mark);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t start = at + Mark.size();
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos || end - start > 200)
        return std::nullopt;
    return bytes.substr(start, end - start);
}

} // namespace

QtSound::Parts::CreatePlayer QtSound::Parts::factory()
{
    // A module of another build is refused before it is loaded: loading
    // runs its start-up code, and one built with the sanitizers ends the
    // program there.
    if (QFile::exists(modulePath_)) {
        const std::optional<std::string> written = WrittenInterface(modulePath_);
        if (written != std::string(SUMINOSUKE_SOUND_INTERFACE)) {
            std::fprintf(stderr, "%s音声モジュール %s はこのプログラムのものではありません。音なしで続けます。 (the sound module is of another build: %s, not %s; going on without sound)\n", StderrPrefix,
                         qPrintable(modulePath_), written ? Quoted(*written).c_str() : "no version", SUMINOSUKE_SOUND_INTERFACE);
            return nullptr;
        }
    }
    module_.setFileName(modulePath_);
    if (!module_.load()) {
        std::fprintf(stderr, "%s音声モジュールを読み込めません。音なしで続けます。 (cannot load the sound module; going on without sound): %s\n", StderrPrefix,
                     qPrintable(module_.errorString()));
        return nullptr;
    }
    using Interface = decltype(&suminosuke_sound_interface);
    auto* interface = reinterpret_cast<Interface>(module_.resolve(SUMINOSUKE_SOUND_INTERFACE_ENTRY));
    const char* version = interface ? interface() : nullptr;
    if (!version || std::strcmp(version, SUMINOSUKE_SOUND_INTERFACE) != 0) {
        std::fprintf(stderr, "%s音声モジュール %s はこのプログラムのものではありません。音なしで続けます。 (the sound module is of another build: %s, not %s; going on without sound)\n", StderrPrefix,
                     qPrintable(modulePath_), version ? version : "no version", SUMINOSUKE_SOUND_INTERFACE);
        return nullptr;
    }
    auto* create = reinterpret_cast<CreatePlayer>(module_.resolve(SUMINOSUKE_SOUND_PLAYER_ENTRY));
    if (!create)
        std::fprintf(stderr, "%s音声モジュールを読み込めません。音なしで続けます。 (cannot load the sound module; going on without sound): %s\n", StderrPrefix,
                     qPrintable(module_.errorString()));
    return create;
}

void QtSound::Parts::start()
{
    if (started_)
        return;
    started_ = true;
    firstPaint_.reset();
    player_ = makePlayer();
    // A file asked for and replaced before the paint is still said once
    // where it cannot be played.
    for (const QString& name : std::exchange(passedOver_, {}))
        read(name);
    if (const std::optional<QString> name = std::exchange(pending_, std::nullopt))
        if (const std::optional<SoundSamples> samples = read(*name); samples && player_)
            player_->play(*samples, *name);
}

std::unique_ptr<SoundPlayer> QtSound::Parts::makePlayer()
{
    CreatePlayer create = factory();
    if (!create)
        return nullptr;
    // Without an audio server Qt Multimedia says so in words of its own while
    // it starts; the one line below says it for the program.
    QLoggingCategory& qtMessages = *QLoggingCategory::defaultCategory();
    const bool warnings = qtMessages.isWarningEnabled();
    qtMessages.setEnabled(QtWarningMsg, false);
    std::unique_ptr<SoundPlayer> player(
        create([this](const QString& name) { report(name, "音声として読めません", "not a playable sound"); }));
    const bool hasOutput = player && player->hasOutput();
    qtMessages.setEnabled(QtWarningMsg, warnings);
    if (!player) {
        std::fprintf(stderr, "%s音声モジュールが再生の用意をできません。音なしで続けます。 (the sound module made no player; going on without sound)\n", StderrPrefix);
        return nullptr;
    }
    if (!hasOutput) {
        std::fprintf(stderr, "%s音声出力が見つかりません。音なしで続けます。 (no audio output found; going on without sound)\n", StderrPrefix);
        return nullptr;
    }
    return player;
}

void QtSound::Parts::shutDown()
{
    firstPaint_.reset();
    started_ = true;
    pending_.reset();
    passedOver_.clear();
    if (!player_)
        return;
    player_->stop();
    player_.reset();
}

void QtSound::Parts::report(const QString& fileName, const char* japanese, const char* english)
{
    if (!reported_.insert(fileName).second)
        return;
    std::fprintf(stderr, "%s音声ファイル %s を再生できません（%s）。 (cannot play the sound file %s: %s)\n", StderrPrefix,
                 qPrintable(fileName), japanese, qPrintable(fileName), english);
}

void EndProcess(int status)
{
    std::fflush(nullptr);
    if (__lsan_do_leak_check)
        __lsan_do_leak_check();
    ::_exit(status);
}

QString QtSound::moduleFileName() { return QStringLiteral("suminosuke-sound.so"); }

QtSound::QtSound(QString modulePath) : parts_(std::make_unique<Parts>(std::move(modulePath))) {}

QtSound::~QtSound() = default;

void QtSound::play(const QString& fileName) { parts_->play(fileName); }

void QtSound::shutDown() { parts_->shutDown(); }

} // namespace suminosuke
