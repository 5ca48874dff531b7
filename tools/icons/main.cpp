// SPDX-License-Identifier: MIT
// Writes the program's icon as PNG files laid out like an icon theme:
// suminosuke-icons THEME_DIR SIZE... makes THEME_DIR/<SIZE>x<SIZE>/apps/suminosuke.png;
// suminosuke-icons --site DIR makes the web site's icons in DIR.
#include "Application.h"
#include "Icon.h"

#include "Palette.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

// The icon drawn over an opaque square of `background`, `share` of its side.
QImage OnBackground(int size, double share, const QColor& background)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(background);
    const int side = int(size * share);
    QPainter painter(&image);
    painter.drawImage(QPoint((size - side) / 2, (size - side) / 2), suminosuke::DrawIcon(side));
    return image;
}

// The home screen's icons: the icon as it is at 192 and 512 pixels, an
// opaque one of 180 for iOS, which shows transparency as black, and a
// maskable one whose tile lies within the middle 80 %, which a launcher may
// cut to a circle.
int WriteSiteIcons(const QDir& dir)
{
    const QColor grey = suminosuke::PaletteColour(suminosuke::LightGrey);
    const struct {
        const char* name;
        QImage image;
    } icons[] = {
        {"icon-192.png", suminosuke::DrawIcon(192)},
        {"icon-512.png", suminosuke::DrawIcon(512)},
        {"apple-touch-icon.png", OnBackground(180, 1.0, grey)},
        {"icon-maskable-512.png", OnBackground(512, 0.7, grey)},
    };
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    for (const auto& icon : icons) {
        const QString path = dir.filePath(QString::fromUtf8(icon.name));
        if (!icon.image.save(path, "PNG")) {
            std::fprintf(stderr, "suminosuke-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suminosuke::SetUpApplication(app);

    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--site"))
        return WriteSiteIcons(QDir(arguments.at(2)));
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: suminosuke-icons THEME_DIR SIZE... | --site DIR\n");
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
        const QString sizeDir = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = themeDir.filePath(sizeDir + QStringLiteral("/suminosuke.png"));
        if (!themeDir.mkpath(sizeDir) || !suminosuke::DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "suminosuke-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
