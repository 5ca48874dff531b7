// SPDX-License-Identifier: MIT
// The windows at a scale factor, on a 1920 × 1080 screen: every control at
// the factor times its place and size, the automatic factor, the plain focus
// on buttons and the message boxes' text-only buttons.

#include "Fakes.h"

#include "../ScaleForTests.h"
#include "Application.h"
#include "DrawingBoard.h"
#include "Form1.h"
#include "Form5.h"
#include "MainWindowDesign.h"
#include "MessageBox.h"
#include "PictureControl.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <map>
#include <memory>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

// What a window looks like in device pixels: the window's place and size on
// the screen, and each named control's place within it and font height.
struct Look {
    QRect window;
    std::map<QString, QRect> controls;
    std::map<QString, int> fontHeights;
};

// The window must have been shown first: windowHandle() is null until a native window exists.
// Child widgets report logical pixels and are multiplied by the ratio here, while the platform
// window's geometry is in device pixels already.
Look LookOf(QWidget& window)
{
    Look look;
    const qreal ratio = window.devicePixelRatioF();
    look.window = window.windowHandle()->handle()->geometry();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // The name is the key, so of two visible controls sharing a name only the later one would
        // be kept.
        if (control->objectName().isEmpty() || !control->isVisible())
            continue;
        const QPoint at = control->mapTo(&window, QPoint(0, 0));
        look.controls[control->objectName()] = QRect(at * ratio, control->size() * ratio);
        // Truncation loses up to a pixel: a height of 15.9 gives 15, and at factor 2 its 31.8
        // gives 31, not 30. Comparisons of heights therefore need a tolerance.
        look.fontHeights[control->objectName()] = int(QFontMetricsF(control->font()).height() * ratio);
    }
    return look;
}

} // namespace

// Qt Test runs initTestCase() once, then each test slot between an init() and a cleanup(). The
// fakes live as long as the object, so what they record carries over from test to test; only the
// services are built anew.
class ScaledWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everythingGrowsWithTheFactor();
    void automaticFactorFitsTheScreen();
    void askedForFactorIsLoweredToFitTheScreen();
    void focusedButtonsShowAPlainRing();
    void messageBoxButtonsHaveNoIcons();

private:
    Look shownLook(double factor);

    QTemporaryDir dir_;
    QString oldDir_;
    RecordingSound sound_;
    ScriptedMessageBox messageBox_;
    ManualClock clock_;
    std::unique_ptr<Services> services_;
};

void ScaledWindowsTest::initTestCase()
{
    SetUpApplication(*qApp);
    QVERIFY(dir_.isValid());
    oldDir_ = QDir::currentPath();
    // speed.dat is opened by a relative name, so the directory has to change before the file is
    // written.
    QVERIFY(QDir::setCurrent(dir_.path()));
    QFile speed(QStringLiteral("speed.dat"));
    QVERIFY(speed.open(QIODevice::WriteOnly));
    speed.write(" 5 \r\n");
}

void ScaledWindowsTest::init() { services_ = std::make_unique<Services>(Services{sound_, messageBox_, clock_}); }

void ScaledWindowsTest::cleanup()
{
    services_.reset();
    // Tests that set no factor rely on this: automaticFactorFitsTheScreen() measures its first
    // form at factor 1.
    SetScaleForTests(1);
}

// Builds both windows at the factor and merges their looks into one map. The factor stays set on
// return, until the next call or cleanup().
Look ScaledWindowsTest::shownLook(double factor)
{
    // Set before the form is constructed, so that nothing in it is built at the previous factor.
    SetScaleForTests(factor);
    Form1 form(*services_);
    form.placeOnScreen();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("main window not exposed");
    form.Picture1->setBackColour(15);
    Look look = LookOf(form);
    // A picture has a size but no place; with its corner at 0,0 it passes the same doubling check
    // as the controls.
    look.controls[QStringLiteral("picture")] = QRect(QPoint(), form.Picture1->picture().size());

    QPointer<Form5> dialog;
    std::int16_t speed = 0, working = 0;
    SpeedFile speedFile;
    Form5::open(dialog, speed, working, speedFile, messageBox_);
    // Without an exposed dialog its entries are missing, and the lookup of "triangle" in the test
    // throws instead of passing unnoticed.
    if (dialog && QTest::qWaitForWindowExposed(dialog)) {
        const Look dialogLook = LookOf(*dialog);
        // The prefix keeps the dialog's names apart from the main window's. Font heights are not
        // copied, so those compared later are the main window's.
        for (const auto& [name, rect] : dialogLook.controls)
            look.controls[QStringLiteral("Form5.") + name] = rect;
        look.controls[QStringLiteral("Form5")] = dialogLook.window;
        look.controls[QStringLiteral("triangle")] = QRect(QPoint(), dialog->Image1->picture().size());
        // A QPointer does not own its object. The dialog goes before the local speed, working and
        // speedFile it was opened with.
        delete dialog.data();
    }
    return look;
}

void ScaledWindowsTest::everythingGrowsWithTheFactor()
{
    const Look one = shownLook(1);
    const Look two = shownLook(2);
    // Height beyond 350 pixels extends the window upwards: at 368 high the top is 74 - 18 = 56,
    // and the lowest 350 pixels still start at 74.
    QCOMPARE(one.window.topLeft(), QPoint(19, 74 - (one.window.height() - 350)));
    QCOMPARE(two.window, QRect(one.window.topLeft() * 2, one.window.size() * 2));
    // Keeps the loop below from passing on a nearly empty map. Equal counts, with at() throwing
    // for an absent name, also prove that both looks hold the same names.
    QVERIFY(one.controls.size() > 170);
    QCOMPARE(two.controls.size(), one.controls.size());
    for (const auto& [name, rect] : one.controls)
        QVERIFY2(two.controls.at(name) == QRect(rect.topLeft() * 2, rect.size() * 2), qPrintable(name));
    QCOMPARE(one.controls.at(QStringLiteral("triangle")).size(), QSize(32, 32));
    QCOMPARE(one.controls.at(QStringLiteral("picture")).size(), QSize(127, 127));
    // Fonts grow too, within a device pixel of hinting.
    for (const auto& [name, height] : one.fontHeights)
        QVERIFY2(std::abs(two.fontHeights.at(name) - 2 * height) <= 2, qPrintable(name));
}

void ScaledWindowsTest::automaticFactorFitsTheScreen()
{
    // One design measures the main window for itself and for the launcher's
    // message window: the main window's size at factor 1.
    const Extent design = DesignSizeOf(MainWindowDesign());
    {
        // Scoped so that this form is gone before the factor changes below.
        Form1 form(*services_);
        QCOMPARE(QSizeF(design.width, design.height), QSizeF(form.size()));
    }
    QCOMPARE(SettledScale(std::nullopt, design, 1).program, 2.5);
    // Judged from an application that runs at another factor already, the same.
    for (const double current : {2.0, 2.5, 3.0}) {
        SetScaleForTests(current);
        // The design is measured again at each factor, so a measurement that drifted with the
        // running factor would fail here too.
        QCOMPARE(SettledScale(std::nullopt, DesignSizeOf(MainWindowDesign()), current).program, 2.5);
    }

    SetScaleForTests(2.5);
    Form1 form(*services_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect native = form.windowHandle()->handle()->geometry();
    // 599 design pixels × 2.5 are 1497.5, rounded up.
    QCOMPARE(native.width(), 1498);
    QVERIFY2(QRect(0, 0, 1920, 1080).contains(native), qPrintable(QStringLiteral("%1,%2 %3x%4")
             .arg(native.x()).arg(native.y()).arg(native.width()).arg(native.height())));
    // It fits at its design place, multiplied: the client area at 185 pixels.
    QCOMPARE(native.left(), 48); // 19 × 2.5, rounded
    // QRect::bottom() is the last row inside, hence the + 1. 875 is 350 × 2.5 and 185 is 74 × 2.5.
    QCOMPARE(native.bottom() + 1 - 875, 185);
}

void ScaledWindowsTest::askedForFactorIsLoweredToFitTheScreen()
{
    struct Case {
        double requested;
        double used;
    };
    // 350 + 18 pixels high with a 40-pixel frame fit 1080 up to a factor of 2.83.
    const Case cases[] = {{1, 1}, {1.5, 1.5}, {2.8, 2.8}, {3, 2.75}, {2.9, 2.75}, {5, 2.75}, {8, 2.75}};
    for (const double current : {1.0, 3.0}) {
        SetScaleForTests(current);
        const Extent design = DesignSizeOf(MainWindowDesign());
        for (const Case& c : cases)
            QVERIFY2(SettledScale(c.requested, design, current).program == c.used,
                     qPrintable(QStringLiteral("%1 at %2").arg(c.requested).arg(current)));
    }
    // A window that does not fit even at 1 stays at 1.
    SetScaleForTests(1);
    QCOMPARE(SettledScale(3, {4000, 3000}, 1).program, 1.0);
    QVERIFY(SettledScale(3, {4000, 3000}, 1).tooSmall);

    // At the lowered factor the main window with its frame lies on the screen.
    SetScaleForTests(2.75);
    Form1 form(*services_);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect native = form.windowHandle()->handle()->geometry();
    // The frame is added in device pixels as it stands, not multiplied by the factor.
    const FrameAllowance frame;
    QVERIFY2(QRect(0, 0, 1920, 1080).contains(native.adjusted(-frame.left, -frame.top, frame.right, frame.bottom)),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(native.x()).arg(native.y()).arg(native.width())
                        .arg(native.height())));
}

void ScaledWindowsTest::focusedButtonsShowAPlainRing()
{
    Form1 form(*services_);
    form.show();
    // A widget has the keyboard focus only while its window is active, so hasFocus() below depends
    // on this.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QColor highlight = form.palette().color(QPalette::Highlight);
    // Counts the pixels of exactly the highlight colour in row 3 of the button, which the ring's
    // upper edge crosses.
    const auto ringPixels = [&](QWidget* button) {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, 3)) == highlight;
        return count;
    };
    QVERIFY(form.Command1->hasFocus());
    // More than half the width means a continuous edge; the ring's two sides alone would give only
    // a few pixels.
    QVERIFY2(ringPixels(form.Command1) > form.Command1->width() / 2, "the focused button shows its ring");
    QCOMPARE(ringPixels(form.kanjiButtons.front()), 0);
    form.kanjiButtons.front()->setFocus();
    QVERIFY(ringPixels(form.kanjiButtons.front()) > 10);
    QCOMPARE(ringPixels(form.Command1), 0);
}

void ScaledWindowsTest::messageBoxButtonsHaveNoIcons()
{
    QStringList seen;
    // show() blocks until the box is closed, so the check is queued beforehand and runs inside the
    // box's own event loop. Without the reject() at its end the test would hang.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            seen << (button->icon().isNull() ? button->text() : QStringLiteral("icon"));
        box->reject();
    });
    QtMessageBox().show(nullptr, QStringLiteral("終了しますか？"), QStringLiteral("終了確認"), MessageBoxOkCancel);
    QCOMPARE(seen.size(), 2);
    QVERIFY(!seen.contains(QStringLiteral("icon")));
}

// Supplies main() with the QApplication that initTestCase() reaches as qApp. The .moc is included
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(ScaledWindowsTest)
#include "ScaledWindowsTest.moc"
