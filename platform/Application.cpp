#include "Application.h"

#include "Scale.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTranslator>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>

namespace suminosuke {

namespace {

// Draws a ring in the highlight colour inside a focused push button, so a
// child using the keyboard sees at once where the focus is; the platform
// style alone marks it faintly or not at all.
class PlainFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus))
            return;
        const qreal width = 2;
        const QRectF ring = QRectF(option->rect).adjusted(2 + width / 2, 2 + width / 2, -2 - width / 2,
                                                          -2 - width / 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(ring);
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Buttons of message boxes and dialogs show their text only.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The factor Qt applies to every screen before the program's own: the one
// of QT_SCALE_FACTOR, read as Qt reads it.
qreal platformGlobalFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1;
}

} // namespace

void prepareWindowSystem()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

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

    QApplication::setStyle(new PlainFocusStyle(QApplication::style()->name()));

    // The program speaks Japanese whatever the desktop's locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

void setProgramScale(double factor)
{
    // Qt's global factor multiplies the desktop's own per-screen factor, so
    // the program's factor goes into it beside QT_SCALE_FACTOR's.
    QHighDpiScaling::setGlobalFactor(platformGlobalFactor() * factor);
}

double chooseProgramScale(const QWidget& mainWindow, std::optional<double> requested)
{
    double factor = MinScale;
    if (requested) {
        factor = *requested;
    } else {
        // Measured in the platform's logical pixels, without a factor of our own.
        setProgramScale(1);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            factor = automaticScale({double(mainWindow.width()), double(mainWindow.height())},
                                    FrameAllowance().extent(),
                                    {double(available.width()), double(available.height())});
        }
    }
    setProgramScale(factor);
    return factor;
}

} // namespace suminosuke
