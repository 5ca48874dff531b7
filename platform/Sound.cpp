#include "Sound.h"

#include "ProgramName.h"
#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace suminosuke {

namespace {

// Qt Multimedia waits for ever on a file too short to hold a WAV header, and
// says nothing; such files are caught here.
bool looksLikeWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.endsWith("WAVE") && file.size() > 44;
}

} // namespace

// Watches the application for its first paint and then, once the whole
// frame has been painted and shown, starts the sound.
class QtSound::FirstPaint : public QObject {
public:
    explicit FirstPaint(QtSound& sound) : sound_(sound) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { sound_.start(); });
        }
        return false;
    }

private:
    QtSound& sound_;
};

QString QtSound::moduleFileName() { return QStringLiteral("suminosuke-sound.so"); }

QtSound::QtSound(QString modulePath)
    : modulePath_(std::move(modulePath)), firstPaint_(std::make_unique<FirstPaint>(*this))
{
}

QtSound::~QtSound()
{
    // The player's code lives in the module; it goes first. The module stays
    // loaded: Qt Multimedia keeps threads of its own until the program ends.
    player_.reset();
}

void QtSound::play(const QString& fileName)
{
    if (started_ && !player_)
        return; // no sound in this run; said once already
    const QString path = QDir::current().absoluteFilePath(fileName);
    const bool exists = QFileInfo(path).isFile();
    if (!exists || !looksLikeWave(path)) {
        // Cuts off what plays, as any new request does.
        if (player_)
            player_->stop();
        pending_.clear();
        if (exists)
            report(fileName, "WAV ファイルではありません", "not a WAV file");
        else
            report(fileName, "ファイルがありません", "no such file");
        return;
    }
    if (!started_)
        pending_ = fileName;
    else
        player_->play(path, fileName);
}

void QtSound::start()
{
    if (started_)
        return;
    started_ = true;
    firstPaint_.reset();
    module_.setFileName(modulePath_);
    auto* create = module_.load()
                       ? reinterpret_cast<decltype(&suminosuke_create_sound_player)>(
                             module_.resolve(SUMINOSUKE_SOUND_PLAYER_ENTRY))
                       : nullptr;
    if (!create) {
        std::fprintf(stderr, "%s音声モジュールを読み込めません。音なしで続けます。 (cannot load the sound module; going on without sound): %s\n",
                     StderrPrefix, qPrintable(module_.errorString()));
        return;
    }
    // Without an audio server Qt Multimedia says so in words of its own while
    // it starts; the one line below says it for the program.
    QLoggingCategory& qtMessages = *QLoggingCategory::defaultCategory();
    const bool warnings = qtMessages.isWarningEnabled();
    qtMessages.setEnabled(QtWarningMsg, false);
    std::unique_ptr<SoundPlayer> player(
        create([this](const QString& name) { report(name, "音声として読めません", "not a playable sound"); }));
    const bool hasOutput = player->hasOutput();
    qtMessages.setEnabled(QtWarningMsg, warnings);
    if (!hasOutput) {
        std::fprintf(stderr, "%s音声出力が見つかりません。音なしで続けます。 (no audio output found; going on without sound)\n", StderrPrefix);
        return;
    }
    player_ = std::move(player);
    if (!pending_.isEmpty())
        play(std::exchange(pending_, QString()));
}

void QtSound::report(const QString& fileName, const char* japanese, const char* english)
{
    if (!reported_.insert(fileName).second)
        return;
    std::fprintf(stderr, "%s音声ファイル %s を再生できません（%s）。 (cannot play the sound file %s: %s)\n", StderrPrefix,
                 qPrintable(fileName), japanese, qPrintable(fileName), english);
}

} // namespace suminosuke
