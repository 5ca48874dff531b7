// SPDX-License-Identifier: MIT
// The launcher's window fits a 1920 x 1080 screen at the factor the main
// window comes up at there, whatever text the launcher gives it, and on a
// screen too small for it (320 x 240) the text shrinks until the window with
// its OK fits.

#include "Application.h"
#include "LauncherMessage.h"
#include "LauncherText.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

using namespace suminosuke;

class LauncherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreenWhateverItsText();
    void fitsASmallScreenWithItsOk();
};

namespace {

// Texts a launcher may give: one long line of kanji, many short lines, a
// long path.
std::vector<std::string> LongTexts()
{
    std::string kanji, lines, path = "墨乃介を始められません。\n「/";
    for (int i = 0; i < 40000; ++i)
        kanji += "漢";
    for (int i = 0; i < 5000; ++i)
        lines += "行\n";
    for (int i = 0; i < 40000; ++i)
        path += "a";
    return {kanji, lines, path};
}

} // namespace

void LauncherWindowTest::fitsTheScreenWhateverItsText()
{
    const double factor = 2.5; // the main window's on this screen
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 1920)
        QSKIP("for a 1920 x 1080 screen");
    for (const std::string& text : LongTexts()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("墨乃介"),
                        QString::fromStdString(ShownLauncherText(text)), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        const QSize size = box.sizeHint() * factor;
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height() * 9 / 10,
                 qPrintable(QStringLiteral("%1 x %2 at %3").arg(size.width()).arg(size.height()).arg(factor)));
    }
}

void LauncherWindowTest::fitsASmallScreenWithItsOk()
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const Extent frame = FrameAllowance().extent();
    for (const std::string& text : LongTexts()) {
        const QString shown = FittingLauncherText(text, room.size());
        QVERIFY(shown.contains(QStringLiteral("長すぎるので")));
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("墨乃介"), shown, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        const QSize size = box.sizeHint();
        QVERIFY2(size.width() + frame.width <= room.width() && size.height() + frame.height <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(room.width())
                                .arg(room.height())));
    }
    // A short one stays whole.
    QCOMPARE(FittingLauncherText("「speed.dat」を置きました。", room.size()), QStringLiteral("「speed.dat」を置きました。"));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    LauncherWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LauncherWindowTest.moc"
