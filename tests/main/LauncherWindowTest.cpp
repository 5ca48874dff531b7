// SPDX-License-Identifier: MIT
// The launcher's window fits a 1920 x 1080 screen at the factor the main
// window comes up at there, whatever text the launcher gives it.

#include "Application.h"
#include "LauncherText.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <string>

using namespace suminosuke;

class LauncherWindowTest : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreenWhateverItsText();
};

void LauncherWindowTest::fitsTheScreenWhateverItsText()
{
    const double factor = 2.5; // the main window's on this screen
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::string kanji, lines, path = "墨乃介を始められません。\n「/";
    for (int i = 0; i < 40000; ++i)
        kanji += "漢";
    for (int i = 0; i < 5000; ++i)
        lines += "行\n";
    for (int i = 0; i < 40000; ++i)
        path += "a";
    for (const std::string& text : {kanji, lines, path}) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("墨乃介"),
                        QString::fromStdString(ShownLauncherText(text)), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        const QSize size = box.sizeHint() * factor;
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height() * 9 / 10,
                 qPrintable(QStringLiteral("%1 x %2 at %3").arg(size.width()).arg(size.height()).arg(factor)));
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    LauncherWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LauncherWindowTest.moc"
