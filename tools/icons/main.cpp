// SPDX-License-Identifier: MIT
// Writes the program's icon as PNG files laid out like an icon theme:
// suminosuke-icons THEME_DIR SIZE... makes THEME_DIR/<SIZE>x<SIZE>/apps/suminosuke.png.
#include "Application.h"
#include "Icon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Sizes are taken one at a time in the order given, so icons written before a bad size or a failed
// write stay on disk. The exit code is 2 for bad arguments and 1 when a file cannot be written.
int main(int argc, char* argv[])
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it.
    QApplication app(argc, argv);
    suminosuke::SetUpApplication(app);

    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: suminosuke-icons THEME_DIR SIZE...\n");
        return 2;
    }
    const QDir themeDir(arguments.at(1));
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int size = arguments.at(i).toInt(&isNumber);
        if (!isNumber || size < 16 || size > 1024) {
            std::fprintf(stderr, "suminosuke-icons: not an icon size: %s\n", qPrintable(arguments.at(i)));
            return 2;
        }
        // Both places take the same number: 48 gives "48x48/apps".
        const QString sizeDir = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = themeDir.filePath(sizeDir + QStringLiteral("/suminosuke.png"));
        // mkpath also succeeds when the directory is already there.
        if (!themeDir.mkpath(sizeDir) || !suminosuke::DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "suminosuke-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
