#include "Application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace suminosuke {

void setUpApplication(QApplication& app)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));

    // Controls keep the platform's default font; the characters it lacks
    // come from the Japanese gothic before any other fallback, which might
    // draw kanji in their Chinese forms.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("IPAPGothic")});
    QApplication::setFont(font);

    // The program speaks Japanese whatever the desktop's locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace suminosuke
