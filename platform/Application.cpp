// SPDX-License-Identifier: MIT
#include "Application.h"

#include "Fonts.h"
#include "ProgramName.h"
#include "ScreenProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTranslator>
#include <QMenuBar>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

namespace suminosuke {

namespace {

class PlainFocusStyle;

// An icon of the style made only when it is first drawn or measured.
class StyleIconOnFirstUse : public QIconEngine {
public:
    StyleIconOnFirstUse(PlainFocusStyle& style, QStyle::StandardPixmap which) : style_(&style), which_(which) {}

    QIconEngine* clone() const override { return new StyleIconOnFirstUse(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

private:
    const QIcon& icon();

    QPointer<PlainFocusStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon icon_;
};

// Draws a ring in the highlight colour inside a focused push button, so a
// child using the keyboard sees at once where the focus is; the platform
// style alone marks it faintly or not at all.
class PlainFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // The icon of the button that a menu bar shows when its titles do not
    // fit, which the program's fixed windows never need, is made when it is
    // first drawn: making it reads an image file, and the first image file
    // loads all of Qt's image format plugins, before the first window is
    // painted.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new StyleIconOnFirstUse(const_cast<PlainFocusStyle&>(*this), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
    QIcon platformIcon(StandardPixmap which) const { return QProxyStyle::standardIcon(which, nullptr, nullptr); }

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

const QIcon& StyleIconOnFirstUse::icon()
{
    if (!made_ && style_) {
        icon_ = style_->platformIcon(which_);
        made_ = true;
    }
    return icon_;
}

// Enter and the keypad's Enter press the focused button, as Space does, in
// every window: the program's windows are main windows, whose buttons Qt
// presses with Enter only inside dialogs.
class EnterPressesFocusedButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Key presses go to the focused widget.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        // Held down, the key presses once, as Space does.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// A menu bar's height before the application exists, for the first guess.
constexpr double TypicalMenuBarHeight = 20;

// Where the application keeps the program's factor.
constexpr char ScaleProperty[] = "suminosukeScale";

// The factor Qt applies to every screen before the program's own: the one
// of QT_SCALE_FACTOR, read as Qt reads it, "inf" and the like bounded.
double PlatformGlobalFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? std::min(double(factor), LargestDesktopFactor) : 1;
}

// Fontconfig reads its configuration and the caches of every font the first
// time Qt asks for a font, a few milliseconds of the start-up in which
// nothing else happens. Read on a thread of its own while the screen is
// probed, part of it is done by the time the application is made. The probe
// only reads the environment, as fontconfig does, and changes no locale.
class FontConfigurationRead {
public:
    FontConfigurationRead()
    {
        try {
            thread_ = std::thread([] { FcInit(); });
        } catch (const std::system_error&) {
            // Qt reads it on the main thread, as it would anyway.
        }
    }
    ~FontConfigurationRead() { wait(); }
    FontConfigurationRead(const FontConfigurationRead&) = delete;
    FontConfigurationRead& operator=(const FontConfigurationRead&) = delete;

    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace

void SetUpApplication(QApplication& app)
{
    QFont::insertSubstitution(GothicFont, IpaGothicFont);
    QFont::insertSubstitution(ProportionalGothicFont, IpaProportionalGothicFont);

    // Controls keep the platform's default font; the characters it lacks
    // come from the Japanese gothic before any other fallback, which might
    // draw kanji in their Chinese forms.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), IpaProportionalGothicFont});
    QApplication::setFont(font);

    QApplication::setStyle(new PlainFocusStyle(QApplication::style()->name()));
    app.installEventFilter(new EnterPressesFocusedButton(&app));

    // The program speaks Japanese whatever the desktop's locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

double ProgramScale()
{
    bool ok = false;
    const double factor = qApp ? qApp->property(ScaleProperty).toDouble(&ok) : 0;
    return ok && factor > 0 ? factor : MinScale;
}

void SetProgramScaleProperty(QApplication& app, double factor) { app.setProperty(ScaleProperty, factor); }

Extent DesignSizeOf(const WindowDesign& design)
{
    Extent size = design.clientArea;
    if (!design.menuTitles.isEmpty()) {
        QMenuBar bar;
        for (const QString& title : design.menuTitles)
            bar.addAction(title);
        size.height += bar.sizeHint().height();
    }
    return size;
}

ScaleDecision SettledScale(std::optional<double> requested, Extent designSize, double current)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {requested.value_or(MinScale), false, false};
    // The available area in device pixels, and the desktop's own factor,
    // whatever it comes from: all that Qt multiplies besides the program's.
    const double pixelRatio = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const Extent available{area.width() * pixelRatio, area.height() * pixelRatio};
    return DecideScale(requested, designSize, FrameAllowance().extent(), available, pixelRatio / current);
}

ScaledApplication::ScaledApplication(int argc, char* argv[], std::optional<double> requested,
                                     const WindowDesign& design)
    : arguments_(argv, argv + argc), platformFactor_(PlatformGlobalFactor())
{
    FontConfigurationRead fonts;
    double guess = requested.value_or(MinScale);
    std::optional<ScreenProbe> probe;
    probe.emplace();
    if (const auto available = probe->availableArea()) {
        const Extent window{design.clientArea.width,
                            design.clientArea.height + (design.menuTitles.isEmpty() ? 0 : TypicalMenuBarHeight)};
        const double desktop = probe->desktopFactor();
        guess = DecideScale(requested, window, FrameAllowance().extent(),
                            {available->width * desktop, available->height * desktop}, platformFactor_ * desktop)
                    .program;
    }
    // Joined before the application is made: that sets the environment and
    // the locale, which fontconfig reads while it sets itself up, and it
    // measures the first fonts, which Qt must not read a second time.
    fonts.wait();
    make(guess);
    const ScaleDecision settled = SettledScale(requested, DesignSizeOf(design), guess);
    if (settled.program != guess) {
        // Connected while the first application goes, so that an X server
        // with no other client does not reset itself under the second.
        app_.reset();
        make(settled.program);
    }
    // All that Qt multiplies besides the program's factor.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double desktop = screen ? screen->devicePixelRatio() / factor_ : platformFactor_;
    if (settled.tooSmall)
        std::fprintf(stderr,
                     "%s画面が小さすぎて、窓がもとの大きさでも収まりません。もとの大きさで表示します。 / "
                     "The screen is too small for the window even at its design size; showing it at that size.\n",
                     StderrPrefix);
    else if (settled.desktopLowered)
        std::fprintf(stderr,
                     "%sデスクトップの倍率 %g では窓が画面に収まらないので、全体で %g 倍にします。 / "
                     "The window does not fit the screen at the desktop's factor %g; using %g in all.\n",
                     StderrPrefix, desktop, desktop * factor_, desktop, desktop * factor_);
    else if (requested && factor_ < *requested)
        std::fprintf(stderr,
                     "%s倍率 %g では窓が画面に収まらないので、%g にします。 / "
                     "The window does not fit the screen at factor %g; using %g.\n",
                     StderrPrefix, *requested, factor_, *requested, factor_);
}

ScaledApplication::~ScaledApplication() = default;

void ScaledApplication::make(double factor)
{
    factor_ = factor;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(platformFactor_ * factor, 'g', 12));
    // Qt takes its own options out of the arguments it is given: each
    // application gets a fresh copy of the program's.
    argv_.clear();
    for (std::string& argument : arguments_)
        argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    argc_ = int(arguments_.size());
    app_ = std::make_unique<QApplication>(argc_, argv_.data());
    SetProgramScaleProperty(*app_, factor);
    SetUpApplication(*app_);
}

} // namespace suminosuke
