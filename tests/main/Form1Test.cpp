// SPDX-License-Identifier: MIT
// The main window in-process: layout, keyboard, menu, quitting, and the
// kanji selection with its sound, labels, drawing and failures.

#include "Catalogue.h"
#include "DrawingBoard.h"
#include "Fakes.h"

#include "Application.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "Icon.h"
#include "Palette.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace suminosuke;
using namespace suminosuke::testing;

namespace {

// Exit code of the guard that ends an event loop the program should have
// ended, or should have left running.
constexpr int StillRunning = 99;

// A stroke file with one straight stroke from (x1, y1) to (x2, y2), in twips.
// The stroke is written twice, once with a shape below 2 and once above, so
// that it is drawn whichever side of 2 the renderer grows strokes from.
QByteArray strokeFile(int x1, int y1, int x2, int y2)
{
    // The file holds three times the twips value, so x1 = 300 is written as 900. The fields are
    // joined with a comma and a space.
    const QByteArray record = QByteArray::number(x1 * 3) + ", " + QByteArray::number(y1 * 3) + ", " +
                              QByteArray::number(x2 * 3) + ", " + QByteArray::number(y2 * 3);
    // Both records carry the same coordinates. They differ in the first number and in the shape
    // after the coordinates, 1 in one and 3 in the other, which puts one on each side of 2.
    return "1\r\n"
           "1, " + record + ", 1, 0, 0, 7, 0, 0\r\n"
           "2, " + record + ", 3, 0, 0, 7, 0, 0\r\n"
           "3, 99999\r\n"
           "99999\r\n";
}

// Writes a file relative to the current directory, which init() points at the test's own temporary
// one, and replaces what was there. A failed QVERIFY here marks the test as failed but returns
// only from this helper, so the caller runs on. The file is flushed and closed when the QFile goes
// out of scope.
void writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Finds the button by its place in the catalogue: kanjiButtons and KanjiCatalogue() run in
// parallel, entry i belonging to button i. A kanji outside the catalogue gives null, and the tests
// use the result unchecked, so pass only kanji that are in it.
QPushButton* ButtonOf(Form1& form, const char* kanji)
{
    for (std::size_t i = 0; i < KanjiCatalogue().size(); ++i)
        if (QString::fromUtf8(KanjiCatalogue()[i].kanji) == QString::fromUtf8(kanji))
            return form.kanjiButtons[i];
    return nullptr;
}

// Returns the first visible top-level window of the given class, or null. A window that exists but
// is hidden does not count as open.
template <typename Window>
Window* OpenWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// A copy of what the reading labels show at one moment, so that a test can compare it after the
// form has moved on.
struct Labels {
    QString count, on, kun, hint;
    bool hintRed;
};

Labels LabelsOf(const Form1& form)
{
    // The values must stay in the order of the struct's members: count, on, kun, hint, then
    // whether the hint is in palette colour 12.
    return {form.Label1->text(), form.Label2->text(), form.Label3->text(), form.Label7->text(),
            form.Label7->palette().color(QPalette::WindowText) == PaletteColour(12)};
}

// A click as the window system delivers it: queued, and handled only when
// the program next serves its window-system events.
void QueueClick(QWidget* widget, QPoint at)
{
    // The window system reports positions relative to the top-level window, so the widget's own
    // point is mapped to that first and then to the screen. The window must have been shown
    // before, since windowHandle() is null until a native window exists.
    QWidget* window = widget->window();
    const QPointF local = widget->mapTo(window, QPointF(at));
    const QPointF global = window->mapToGlobal(local);
    QWindow* handle = window->windowHandle();
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    // The first button argument is the state after the event: left is down after the press, and
    // nothing is down after the release. Both events are needed, as a button clicks on the
    // release.
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

void QueueClick(QWidget* button) { QueueClick(button, button->rect().center()); }

} // namespace

// Qt Test runs the private slots as tests. initTestCase() runs once, while init() and cleanup()
// run around every test and every row of a _data slot, so no row sees the files, requests or
// windows of the one before.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowCaptionAndClientArea();
    void controlGeometry_data();
    void controlGeometry();
    void kanjiButtonsCarryTheirEntries();
    void captionsAtStart();
    void focusOrder();
    void keyboardWalksTheFocusOrder();
    void enterAndSpacePressTheFocusedButton();
    void menuStructure();
    void altSRunsSpeedAtOnce();
    void altHDropsDownTheHelpMenu();
    void icon();
    void startPlaysTheGreetingOnly();
    void quitOkEndsWithAllWindows();
    void quitCancelChangesNothing();
    void closingThroughTheFrameAsksNothing();

    void selectionSequence();
    void missingSoundFileIsNoFailure();
    void fileFailure_data();
    void fileFailure();
    void clicksDuringDrawing_data();
    void clicksDuringDrawing();
    void closeDuringDrawing_data();
    void closeDuringDrawing();
    void inputQueuedBehindACloseIsDropped_data();
    void inputQueuedBehindACloseIsDropped();

private:
    // The form takes the clock it is given. Tests that need input to arrive in the middle of a
    // drawing pass a RealClock; the others use the manual one, which finishes a drawing inside the
    // click that starts it.
    Form1& makeForm(CountingClock& clock);
    Form1& makeForm() { return makeForm(manualClock_); }
    Form1& shownForm();

    // The members stand in the order they are built on each other, so that destruction, which runs
    // backwards, takes the form first and the directory last.
    std::unique_ptr<QTemporaryDir> runDir_;
    QString oldDir_;
    RecordingSound sound_;
    ScriptedMessageBox messageBox_;
    ManualClock manualClock_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Form1> form_;
};

// Runs once, before any form is built, on the application object that QTEST_MAIN made.
void Form1Test::initTestCase() { SetUpApplication(*qApp); }

void Form1Test::init()
{
    runDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(runDir_->isValid());
    // Kept so that cleanup() can leave the temporary directory before it is removed.
    oldDir_ = QDir::currentPath();
    // The form opens its files by bare name, as "走.mem", so the current directory decides which
    // ones it finds.
    QDir::setCurrent(runDir_->path());
    writeFile(QStringLiteral("speed.dat"), " 2 \r\n");
    // The two kanji get different strokes, a level one 40 twips long here and an upright one 60
    // long at another place below, so that their pictures can be told apart.
    writeFile(QStringLiteral("活.mem"), strokeFile(300, 300, 340, 300));
    writeFile(QStringLiteral("走.mem"), strokeFile(900, 300, 900, 360));
    // Fresh fakes drop the requests, boxes and scripted answers of the last test. They also drop
    // its onPlay and onWait callbacks, which capture that test's local variables by reference and
    // must not run once it has returned.
    sound_ = RecordingSound();
    messageBox_ = ScriptedMessageBox();
    manualClock_ = ManualClock();
}

// The order matters: the form goes before the services it was built on, and the current directory
// is restored before the temporary one is deleted, as some systems refuse to remove a directory in
// use.
void Form1Test::cleanup()
{
    form_.reset();
    services_.reset();
    QDir::setCurrent(oldDir_);
    runDir_.reset();
}

// Call it once a test. The services are replaced before the form, so a second call would take them
// from under a form that still stands; cleanup() clears both in time for the next test.
Form1& Form1Test::makeForm(CountingClock& clock)
{
    services_ = std::make_unique<Services>(Services{sound_, messageBox_, clock});
    form_ = std::make_unique<Form1>(*services_);
    return *form_;
}

// Builds the form on the manual clock, shows it and waits for it to become active, since keyboard
// focus exists only in an active window. Failing to become active is just a warning, so that tests
// which need no focus can still pass.
Form1& Form1Test::shownForm()
{
    Form1& form = makeForm();
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("main window not active");
    return form;
}

void Form1Test::windowCaptionAndClientArea()
{
    Form1& form = shownForm();
    QCOMPARE(form.windowTitle(), QStringLiteral("墨乃介 Ver2.0（漢字小学2年生）"));
    QCOMPARE(form.clientArea()->size(), QSize(599, 350));
    // This is the screen position of the client area's corner, not of the window: the menu bar
    // lies above it and is not part of the 599 by 350 either.
    QCOMPARE(form.clientArea()->mapToGlobal(QPoint(0, 0)), QPoint(19, 74));
    QVERIFY(form.menuBar()->geometry().bottom() < form.clientArea()->geometry().top());
}

// One row for each fixed control. The rectangles are in pixels from the corner of the client area,
// and the caption is compared only where the control is a label or a push button.
void Form1Test::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Command1") << "Command1" << QRect(72, 320, 465, 25) << "終     了";
    QTest::newRow("Picture1") << "Picture1" << QRect(232, 80, 129, 129) << "";
    QTest::newRow("Label1") << "Label1" << QRect(272, 48, 33, 17) << "";
    QTest::newRow("Label4") << "Label4" << QRect(304, 48, 17, 25) << "画";
    QTest::newRow("Label5") << "Label5" << QRect(224, 272, 17, 17) << "音";
    QTest::newRow("Label2") << "Label2" << QRect(248, 272, 201, 17) << "（おんよみ）";
    QTest::newRow("Label6") << "Label6" << QRect(224, 288, 17, 17) << "訓";
    QTest::newRow("Label3") << "Label3" << QRect(248, 288, 321, 17) << "（くんよみ）";
    QTest::newRow("Label7") << "Label7" << QRect(224, 224, 145, 41) << "注意点";
}

void Form1Test::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);

    Form1& form = makeForm();
    // Only direct children count, because the geometry checked below is relative to the parent and
    // would mean something else deeper down.
    auto* control = form.clientArea()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->geometry(), pixels);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->alignment() & Qt::AlignLeft);
        QVERIFY(label->wordWrap());
    }
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);

    // Fixed places: a larger window only adds empty space.
    form.resize(form.size() + QSize(200, 150));
    QCOMPARE(control->geometry(), pixels);
}

void Form1Test::kanjiButtonsCarryTheirEntries()
{
    Form1& form = makeForm();
    QCOMPARE(form.kanjiButtons.size(), std::size_t(KanjiCount));
    for (std::size_t i = 0; i < form.kanjiButtons.size(); ++i) {
        const KanjiEntry& entry = KanjiCatalogue()[i];
        QPushButton* button = form.kanjiButtons[i];
        QCOMPARE(button->objectName(), QStringLiteral("Command%1").arg(entry.button));
        QCOMPARE(button->text(), QString::fromUtf8(entry.kanji));
        // The catalogue is in twips, at 15 to the pixel, with the fraction dropped: a left of 120
        // gives pixel 8. Every button is 25 pixels square.
        QCOMPARE(button->geometry(), QRect(entry.left / 15, entry.top / 15, 25, 25));
    }
    // Two positions written out as plain numbers, so that a wrong catalogue is noticed too. The
    // loop above compares the buttons only with the catalogue itself.
    QCOMPARE(ButtonOf(form, "引")->geometry().topLeft(), QPoint(8, 16));
    QCOMPARE(ButtonOf(form, "話")->geometry().topLeft(), QPoint(560, 248));
}

void Form1Test::captionsAtStart()
{
    Form1& form = makeForm();
    const Labels labels = LabelsOf(form);
    QCOMPARE(labels.count, QString());
    QCOMPARE(labels.on, QStringLiteral("（おんよみ）"));
    QCOMPARE(labels.kun, QStringLiteral("（くんよみ）"));
    QCOMPARE(labels.hint, QStringLiteral("注意点"));
    QVERIFY(!labels.hintRed);
    QVERIFY(form.state().strokeFileName.empty());
    // speed.dat in the run directory says 2, so a level of 0 shows that building the form does not
    // read it.
    QCOMPARE(form.state().speedLevel, std::int16_t(0));
}

// Builds the expected order from the catalogue's tab indices and compares it, by object name, with
// Qt's own focus chain.
void Form1Test::focusOrder()
{
    Form1& form = makeForm();
    std::vector<QWidget*> expected{form.Command1, form.Picture1};
    std::vector<std::pair<int, QPushButton*>> kanji;
    for (std::size_t i = 0; i < form.kanjiButtons.size(); ++i)
        kanji.emplace_back(TabIndexOf(KanjiCatalogue()[i]), form.kanjiButtons[i]);
    // Pairs sort by their first member, so this puts the buttons in order of tab index whatever
    // their order in the catalogue.
    std::sort(kanji.begin(), kanji.end());
    for (const auto& [index, button] : kanji)
        expected.push_back(button);
    // Fixed points that do not come from the sorting: 引 follows the two leading controls, and 話
    // and 少 close the list.
    QCOMPARE(expected[2], ButtonOf(form, "引"));
    QCOMPARE(expected.back(), ButtonOf(form, "少"));
    QCOMPARE(expected[expected.size() - 2], ButtonOf(form, "話"));

    QStringList expectedNames;
    for (QWidget* widget : expected)
        expectedNames << widget->objectName();
    QStringList chain{form.Command1->objectName()};
    // The chain is a ring through all the widgets of the window, so the walk ends on coming back
    // to Command1. Labels and containers are in it as well, and the Tab policy check leaves them
    // out.
    for (QWidget* widget = form.Command1->nextInFocusChain(); widget != form.Command1;
         widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
    QCOMPARE(chain, expectedNames);
}

void Form1Test::keyboardWalksTheFocusOrder()
{
    Form1& form = shownForm();
    QCOMPARE(QApplication::focusWidget(), form.Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Picture1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ButtonOf(form, "引"));
    // Three steps back from 引 lead to Picture1, to Command1 and then round the end of the ring to
    // 少, the last button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ButtonOf(form, "少"));
}

void Form1Test::enterAndSpacePressTheFocusedButton()
{
    Form1& form = shownForm();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* kanji;
    };
    // The kanji alternate so that each press must change the last request. With the same kanji
    // twice, a key that did nothing would go unnoticed. The keypad's Enter is a key of its own and
    // arrives with the keypad modifier.
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, "走"},
                          {Qt::Key_Enter, Qt::KeypadModifier, "活"},
                          {Qt::Key_Space, Qt::NoModifier, "走"}};
    for (const Case& c : cases) {
        QPushButton* button = ButtonOf(form, c.kanji);
        button->setFocus();
        QTest::keyClick(button, c.key, c.modifiers);
        QCOMPARE(sound_.requests.last(), QString::fromUtf8(c.kanji) + QStringLiteral(".wav"));
    }
    // Held down, Enter presses once; with Ctrl or Alt it presses nothing.
    const int before = int(sound_.requests.size());
    // Built by hand because keyClick() sends only fresh presses; the last argument marks this one
    // as an automatic repeat. sendEvent() delivers it before returning, so the count below is
    // already final.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(ButtonOf(form, "走"), &repeat);
    QTest::keyClick(ButtonOf(form, "走"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(int(sound_.requests.size()), before);

    // The quit button asks, as a click does.
    messageBox_.answers = {AnswerCancel};
    // The Cancel answer has to be in the script before the key is pressed, since an empty script
    // answers OK and would let the quit go through.
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Return);
    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QCOMPARE(messageBox_.shown[0].text, QStringLiteral("終了しますか？"));
    QVERIFY(form.isVisible());
}

void Form1Test::menuStructure()
{
    Form1& form = makeForm();
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0], form.speed);
    QCOMPARE(form.speed->objectName(), QStringLiteral("speed"));
    QCOMPARE(form.speed->text(), QStringLiteral("スピード変更(&S)"));
    // The speed entry sits on the bar as a plain action without a menu, which is why choosing it
    // can run it at once.
    QVERIFY(!form.speed->menu());
    // A menu appears on the bar as its menuAction(), so that is what is compared, not the menu
    // itself.
    QCOMPARE(bar[1], form.help1->menuAction());
    QCOMPARE(form.help1->objectName(), QStringLiteral("help1"));
    QCOMPARE(form.help1->title(), QStringLiteral("注  意(&H)"));

    const QList<QAction*> items = form.help1->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], form.help);
    QCOMPARE(form.help->objectName(), QStringLiteral("help"));
    QCOMPARE(form.help->text(), QStringLiteral("注  意(&H)"));
    QCOMPARE(items[1], form.ver);
    QCOMPARE(form.ver->objectName(), QStringLiteral("ver"));
    QCOMPARE(form.ver->text(), QStringLiteral("バージョン情報(&V)"));

    // The letters work through the & in the texts, as Alt with the letter on the bar, and not
    // through shortcuts of the actions.
    for (QAction* action : {form.speed, form.help, form.ver, form.help1->menuAction()}) {
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(!action->isCheckable());
        QVERIFY(action->isEnabled());
    }
}

void Form1Test::altSRunsSpeedAtOnce()
{
    Form1& form = shownForm();
    // The spy must exist before the key is sent, as it counts only signals emitted after it is
    // made.
    QSignalSpy triggered(form.speed, &QAction::triggered);
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!form.help1->isVisible());
    QVERIFY(OpenWindow<Form5>());
    // Modeless: the main window goes on taking its clicks.
    form.Command1->click();
    // The script is empty, so the box is answered with OK. What counts here is that it was asked
    // while Form5 was open.
    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
}

void Form1Test::altHDropsDownTheHelpMenu()
{
    Form1& form = shownForm();
    QSignalSpy help(form.help, &QAction::triggered);
    QSignalSpy ver(form.ver, &QAction::triggered);
    QTest::keyClick(&form, Qt::Key_H, Qt::AltModifier);
    // The menu may come up only after some turns of the event loop, so this waits for it. Opening
    // it must not trigger either of its items.
    QTRY_VERIFY(form.help1->isVisible());
    QCOMPARE(help.count() + ver.count(), 0);
    // Inside an open menu the letter works without Alt, and the key goes to the menu, not to the
    // form.
    QTest::keyClick(form.help1, Qt::Key_V);
    QCOMPARE(ver.count(), 1);
    QVERIFY(OpenWindow<Form2>());
    QVERIFY(!OpenWindow<Form3>());
}

void Form1Test::icon()
{
    // The icon comes once the first frame is shown.
    Form1& form = shownForm();
    QTRY_VERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32)));

    const QImage image = DrawIcon(32);
    QCOMPARE(image.size(), QSize(32, 32));
    // The tile's edge: the top and left sides, with the corner they share, are in colour 15, and
    // the right and bottom sides in colour 0.
    QCOMPARE(image.pixelColor(0, 0), PaletteColour(15));
    QCOMPARE(image.pixelColor(16, 0), PaletteColour(15));
    QCOMPARE(image.pixelColor(0, 16), PaletteColour(15));
    QCOMPARE(image.pixelColor(31, 31), PaletteColour(0));
    QCOMPARE(image.pixelColor(16, 31), PaletteColour(0));
    QCOMPARE(image.pixelColor(31, 16), PaletteColour(0));
    int ink = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Only three palette colours may occur, so a smoothed edge with a mixed colour
            // anywhere in the picture fails the test.
            QVERIFY2(colour == PaletteColour(0) || colour == PaletteColour(7) || colour == PaletteColour(15),
                     qPrintable(colour.name()));
            // Counts colour 0 in columns and rows 4 to 27 only, a field of 24 by 24 or 576 pixels,
            // so that the dark right and bottom edges are not taken for ink.
            if (x > 3 && x < 28 && y > 3 && y < 28 && colour == PaletteColour(0))
                ++ink;
        }
    QVERIFY2(ink > 60, "the tile carries 墨");
}

void Form1Test::startPlaysTheGreetingOnly()
{
    // An empty working directory: start-up reads nothing, so nothing fails.
    QDir::setCurrent(QDir::tempPath());
    shownForm();
    // Comparing the whole list shows both that the greeting was asked for and that nothing else
    // was.
    QCOMPARE(sound_.requests, QStringList{QStringLiteral("m1.wav")});
    QVERIFY(messageBox_.shown.empty());
}

void Form1Test::quitOkEndsWithAllWindows()
{
    Form1& form = shownForm();
    form.help->trigger();
    form.ver->trigger();
    // A QPointer turns null when its object is deleted, so the checks after the loop show that the
    // windows are gone and not merely hidden.
    QPointer<QWidget> notes = OpenWindow<Form3>();
    QPointer<QWidget> version = OpenWindow<Form2>();
    QVERIFY(notes && version);

    messageBox_.answers = {AnswerOk};
    // The click waits in a timer because quitting ends a running event loop, and the loop starts
    // only with exec() below.
    QTimer::singleShot(0, form.Command1, &QPushButton::click);
    QTimer guard;
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    // If the quit fails, the guard ends the loop after five seconds with StillRunning, and the
    // comparison with 0 reports it instead of hanging.
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);

    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QCOMPARE(messageBox_.shown[0].text, QStringLiteral("終了しますか？"));
    QCOMPARE(messageBox_.shown[0].title, QStringLiteral("終了確認"));
    QCOMPARE(messageBox_.shown[0].type, int(MessageBoxOkCancel));
    QVERIFY(!notes);
    QVERIFY(!version);
    QCOMPARE(sound_.requests, QStringList{QStringLiteral("m1.wav")});
}

void Form1Test::quitCancelChangesNothing()
{
    Form1& form = shownForm();
    // A finished drawing and filled labels come first, so that there is something a cancelled quit
    // could disturb.
    ButtonOf(form, "走")->click();
    form.help->trigger();
    const Labels before = LabelsOf(form);
    const QImage board = form.Picture1->picture();

    messageBox_.answers = {AnswerCancel};
    QTimer::singleShot(0, form.Command1, &QPushButton::click);
    // This timer is queued behind the click, so it runs after the question was answered, and it
    // ends a loop that should still be going: here StillRunning is the result wanted. With the
    // form as its context it would not fire if the form were destroyed.
    QTimer::singleShot(0, &form, [] { QCoreApplication::exit(StillRunning); });
    QCOMPARE(QCoreApplication::exec(), StillRunning);

    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QVERIFY(form.isVisible());
    QVERIFY(OpenWindow<Form3>());
    const Labels after = LabelsOf(form);
    QCOMPARE(after.count, before.count);
    QCOMPARE(after.on, before.on);
    QCOMPARE(after.kun, before.kun);
    QCOMPARE(after.hint, before.hint);
    QCOMPARE(form.Picture1->picture(), board);
}

void Form1Test::closingThroughTheFrameAsksNothing()
{
    Form1& form = shownForm();
    form.ver->trigger();
    QPointer<QWidget> version = OpenWindow<Form2>();
    QVERIFY(version);

    // The main window goes at once; the program lives until its last window.
    bool versionOutlivedMain = false;
    // Both steps run inside exec(), in this order: the main window closes, then the second timer
    // notes which window is still up and closes the version window. That leaves none open, which
    // ends the loop with 0.
    QTimer::singleShot(0, &form, [&] { QVERIFY(form.close()); });
    QTimer::singleShot(0, version, [&] {
        versionOutlivedMain = !form.isVisible() && version->isVisible();
        version->close();
    });
    QTimer guard;
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(versionOutlivedMain);
    QVERIFY(messageBox_.shown.empty());
}

void Form1Test::selectionSequence()
{
    Form1& form = shownForm();
    const QImage empty = form.Picture1->picture();

    // What the labels show when each sound is requested, and at the first
    // pause of each drawing.
    std::vector<Labels> atSound;
    // Filled at most once a drawing. After the second click atSound holds two entries, so the
    // first dot adds the second entry here, and the later dots find the sizes equal and add
    // nothing.
    std::vector<Labels> atFirstPause;
    // Set after the form is shown, so the greeting is not recorded and entry i belongs to step i.
    sound_.onPlay = [&](const QString&) { atSound.push_back(LabelsOf(form)); };
    manualClock_.onWait = [&] {
        if (atFirstPause.size() < atSound.size())
            atFirstPause.push_back(LabelsOf(form));
    };

    struct Step {
        const char* kanji;
        Labels labels;
    };
    const Labels katsu{QStringLiteral("９"), QStringLiteral("カツ"), QString(), QStringLiteral("右からはらう。"), true};
    const Labels sou{QStringLiteral("７"), QStringLiteral("ソウ"), QStringLiteral("はし（る）"),
                     QStringLiteral("上の横ぼうより長くしてね。"), true};
    const Labels start = LabelsOf(form);
    // 活 comes back after 走 to show that its empty kun reading clears the one 走 left, and that its
    // picture replaces the other.
    const std::vector<Step> steps{{"活", katsu}, {"走", sou}, {"活", katsu}};

    QImage previousBoard = empty;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const QString kanji = QString::fromUtf8(steps[i].kanji);
        // The manual clock runs the whole drawing inside this click, so everything compared below
        // is the finished state.
        QTest::mouseClick(ButtonOf(form, steps[i].kanji), Qt::LeftButton);

        QCOMPARE(sound_.requests.last(), kanji + QStringLiteral(".wav"));
        QCOMPARE(QString::fromStdString(form.state().strokeFileName), kanji + QStringLiteral(".mem"));
        const Labels now = LabelsOf(form);
        QCOMPARE(now.count, steps[i].labels.count);
        QCOMPARE(now.on, steps[i].labels.on);
        QCOMPARE(now.kun, steps[i].labels.kun);
        QCOMPARE(now.hint, steps[i].labels.hint);
        QVERIFY(now.hintRed);

        // The sound goes first; the drawing starts with all four texts up.
        const Labels& before = i == 0 ? start : steps[i - 1].labels;
        // When the sound is requested the labels still show the selection before this one, or the
        // start captions in the first step.
        QCOMPARE(atSound.at(i).on, before.on);
        QCOMPARE(atSound.at(i).kun, before.kun);
        QCOMPARE(atSound.at(i).hint, before.hint);
        // The hint starts uncoloured and stays red after the first selection, so only step 0 finds
        // it not red.
        QCOMPARE(atSound.at(i).hintRed, i > 0);
        QCOMPARE(atFirstPause.at(i).count, now.count);
        QCOMPARE(atFirstPause.at(i).kun, now.kun);
        QCOMPARE(atFirstPause.at(i).hint, now.hint);

        QVERIFY(form.Picture1->picture() != empty);
        if (i > 0)
            QVERIFY(form.Picture1->picture() != previousBoard);
        previousBoard = form.Picture1->picture();
    }
    // The greeting and the three selections.
    QCOMPARE(sound_.requests.size(), 4);
    QVERIFY(messageBox_.shown.empty());
}

void Form1Test::missingSoundFileIsNoFailure()
{
    // The real sound service, and no "活.wav" beside the stroke file.
    QtSound sound(QStringLiteral(SUMINOSUKE_SOUND_MODULE));
    // Put together by hand because makeForm() always uses the recording sound.
    services_ = std::make_unique<Services>(Services{sound, messageBox_, manualClock_});
    form_ = std::make_unique<Form1>(*services_);
    const QImage empty = form_->Picture1->picture();
    ButtonOf(*form_, "活")->click();
    QVERIFY(messageBox_.shown.empty());
    QCOMPARE(form_->Label2->text(), QStringLiteral("カツ"));
    // Without a sound file the selection still runs to its end: no box, the labels set and the
    // stroke drawn.
    QVERIFY(form_->Picture1->picture() != empty);
}

void Form1Test::fileFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // a null array: the file is absent

    QTest::newRow("stroke file missing") << "走.mem" << QByteArray();
    // Ends in the middle of a record, after three coordinates. The start is the real one: 900
    // twips times 3 gives 2700, and 300 gives 900.
    QTest::newRow("stroke file cut short") << "走.mem" << QByteArray("1\r\n1, 2700, 900, 2700");
    QTest::newRow("stroke file with a word for a number") << "走.mem" << QByteArray("1\r\n1, abc, 900\r\n");
    QTest::newRow("speed.dat missing") << "speed.dat" << QByteArray();
}

void Form1Test::fileFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);

    QFile::remove(fileName);
    // Tests for null, not for empty: QByteArray() leaves the file absent, whereas an empty array
    // that is not null would write an empty file.
    if (!content.isNull())
        writeFile(fileName, content);
    if (fileName == QStringLiteral("speed.dat"))
        writeFile(QStringLiteral("走.mem"), strokeFile(900, 300, 900, 360));

    Form1& form = shownForm();
    // Draws 活 first so that there is a picture to keep. Without speed.dat this selection would
    // fail as well and add a box of its own, so that row starts from a blank board.
    if (fileName != QStringLiteral("speed.dat"))
        ButtonOf(form, "活")->click();
    QVERIFY(messageBox_.shown.empty());
    const QImage board = form.Picture1->picture();
    const int waits = manualClock_.waits;

    // The failing selection still sets the labels and shows one box naming the file. The picture
    // and the pause count stay as they were, so the failure comes before the first dot.
    ButtonOf(form, "走")->click();
    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QCOMPARE(messageBox_.shown[0].title, QStringLiteral("墨乃介"));
    QCOMPARE(messageBox_.shown[0].type, int(MessageBoxOk));
    QVERIFY2(messageBox_.shown[0].text.contains(QStringLiteral("「%1」").arg(fileName)),
             qPrintable(messageBox_.shown[0].text));
    QCOMPARE(form.Label1->text(), QStringLiteral("７"));
    QCOMPARE(form.Label3->text(), QStringLiteral("はし（る）"));
    QCOMPARE(form.Label7->text(), QStringLiteral("上の横ぼうより長くしてね。"));
    QCOMPARE(form.Picture1->picture(), board);
    QCOMPARE(manualClock_.waits, waits);

    // The program goes on: once the file is right, the next click draws.
    writeFile(QStringLiteral("speed.dat"), " 2 \r\n");
    // Both files are written again, whichever the row had spoilt. The box count must then stay at
    // one, as it still includes the failure above.
    writeFile(QStringLiteral("走.mem"), strokeFile(900, 300, 900, 360));
    ButtonOf(form, "走")->click();
    QCOMPARE(messageBox_.shown.size(), std::size_t(1));
    QVERIFY(form.Picture1->picture() != board);
}

void Form1Test::clicksDuringDrawing_data()
{
    // The kanji being drawn, or one that waits already, is not kept again.
    QTest::addColumn<QStringList>("clicks");
    // The kanji that should be drawn after the first one, in order, out of those clicked.
    QTest::addColumn<QStringList>("clicksDuring");
    QTest::newRow("another kanji") << QStringList{QStringLiteral("走")} << QStringList{QStringLiteral("走")};
    QTest::newRow("the same kanji again") << QStringList{QStringLiteral("活")} << QStringList{};
    // While 活 is drawn, the first 走 is kept, 活 is dropped because it is the one being drawn, and
    // the second 走 because one already waits. Only one 走 follows.
    QTest::newRow("two more, in order") << QStringList{QStringLiteral("走"), QStringLiteral("活"), QStringLiteral("走")}
                                        << QStringList{QStringLiteral("走")};
}

void Form1Test::clicksDuringDrawing()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, clicksDuring);

    // Queued clicks are handled only when the event loop turns, so the drawing has to run on it
    // too. The manual clock would be done before any of them arrived.
    RealClock clock;
    Form1& form = makeForm(clock);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // How many pauses one drawing of each kanji takes on its own.
    std::map<QString, int> pausesOf;
    for (const char* kanji : {"活", "走"}) {
        const int before = clock.waits;
        QTest::mouseClick(ButtonOf(form, kanji), Qt::LeftButton);
        QTRY_VERIFY(!form.drawing());
        // The difference is taken because the count runs on from drawing to drawing. More than one
        // pause is required, so that a click queued at the first dot falls inside the drawing.
        pausesOf[QString::fromUtf8(kanji)] = clock.waits - before;
        QVERIFY(pausesOf[QString::fromUtf8(kanji)] > 1);
    }

    // The pause count at each sound request.
    std::vector<int> pausesAtSound;
    sound_.onPlay = [&](const QString&) { pausesAtSound.push_back(clock.waits); };
    // Drops the greeting and the two trial drawings, so that the list starts with the selection
    // under test.
    sound_.requests.clear();
    bool queued = false;
    clock.onWait = [&] {
        if (queued)
            return;
        // The flag lets only the first dot queue the clicks; otherwise each later dot would queue
        // them all again.
        queued = true;
        for (const QString& kanji : clicks)
            QueueClick(ButtonOf(form, kanji.toUtf8().constData()));
    };

    QTest::mouseClick(ButtonOf(form, "活"), Qt::LeftButton);
    // Straight after the click only 活 has sounded: the queued clicks have not started anything
    // yet.
    QCOMPARE(sound_.requests, QStringList{QStringLiteral("活.wav")});
    clock.onWait = nullptr;
    QTRY_COMPARE(sound_.requests.size(), 1 + clicksDuring.size());
    QTRY_VERIFY(!form.drawing());
    // One more turn of the loop, so that a selection that should have been dropped would still
    // show up in the list compared below.
    QCoreApplication::processEvents();

    QStringList expected{QStringLiteral("活.wav")};
    for (const QString& kanji : clicksDuring)
        expected << kanji + QStringLiteral(".wav");
    QCOMPARE(sound_.requests, expected);
    // Each selection starts only when the drawing before it is complete.
    QStringList drawn{QStringLiteral("活")};
    drawn << clicksDuring;
    // The pauses between two sounds must equal the full count of the drawing between them. If 活
    // takes n pauses alone, the sound of 走 has to come exactly n pauses after that of 活; an
    // interrupted or overlapping drawing would give another number.
    for (int i = 1; i < drawn.size(); ++i)
        QCOMPARE(pausesAtSound[std::size_t(i)] - pausesAtSound[std::size_t(i - 1)], pausesOf[drawn[i - 1]]);
    QCOMPARE(form.Label2->text(), drawn.last() == QStringLiteral("活") ? QStringLiteral("カツ") : QStringLiteral("ソウ"));
}

// The same close by two ways: an event queued by the window system, and a direct call made while
// the dot's callback is still running.
void Form1Test::closeDuringDrawing_data()
{
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("close box") << true;
    QTest::newRow("close()") << false;
}

void Form1Test::closeDuringDrawing()
{
    QFETCH(bool, fromWindowSystem);

    RealClock clock;
    Form1& form = makeForm(clock);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(ButtonOf(form, "活"), Qt::LeftButton);
    QTRY_VERIFY(!form.drawing());
    // The first, undisturbed drawing sets the number of pauses that the one closed midway has to
    // reach.
    const int pauses = clock.waits;

    // Counting from zero again makes the first dot of the second drawing the one where waits is 1.
    clock.waits = 0;
    bool hiddenDuringDrawing = false;
    clock.onWait = [&] {
        if (clock.waits == 1) {
            if (fromWindowSystem)
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    form.windowHandle());
            else
                form.close();
        }
        // Keeps the result of every dot, so that a window hidden only for a while would be noticed
        // as well.
        hiddenDuringDrawing = hiddenDuringDrawing || !form.isVisible();
    };
    QTest::mouseClick(ButtonOf(form, "活"), Qt::LeftButton);
    QTRY_VERIFY(!form.drawing());
    clock.onWait = nullptr;

    // The drawing ran to its last dot with the window still visible. The close takes effect only
    // after that, so the check for the hidden window has to wait.
    QCOMPARE(clock.waits, pauses);
    QVERIFY(!hiddenDuringDrawing);
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(messageBox_.shown.empty());
}

// Each row queues a click that would leave a different trace if it were handled: another sound, a
// message box, or an open Form5.
void Form1Test::inputQueuedBehindACloseIsDropped_data()
{
    QTest::addColumn<QString>("queued");
    QTest::newRow("a kanji") << "走";
    QTest::newRow("the quit button") << "Command1";
    QTest::newRow("the speed command") << "speed";
}

// The frame's close box during a drawing, with a click queued behind it: the
// program ends once the drawing is over, and the click is never handled.
void Form1Test::inputQueuedBehindACloseIsDropped()
{
    QFETCH(QString, queued);

    RealClock clock;
    Form1& form = makeForm(clock);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clock.onWait = [&] {
        // Only the first dot queues anything, so there is one close and one click.
        if (clock.waits != 1)
            return;
        // The close has to be queued before the click, as the window system's events are handled
        // in the order they came.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(form.windowHandle());
        // A menu bar entry is an action and not a widget, so the click goes to the middle of its
        // place on the bar.
        if (queued == QStringLiteral("speed"))
            QueueClick(form.menuBar(), form.menuBar()->actionGeometry(form.speed).center());
        else if (queued == QStringLiteral("Command1"))
            QueueClick(form.Command1);
        else
            QueueClick(ButtonOf(form, queued.toUtf8().constData()));
    };
    // Starts the drawing from inside exec(), so that the close can end that loop and the exit code
    // shows it.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(ButtonOf(form, "活"), Qt::LeftButton); });
    QTimer guard;
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    clock.onWait = nullptr;

    // The list stands in parentheses because the comma between its braces would otherwise split it
    // into two macro arguments.
    QCOMPARE(sound_.requests, (QStringList{QStringLiteral("m1.wav"), QStringLiteral("活.wav")}));
    QVERIFY(!form.isVisible());
    QVERIFY(!OpenWindow<Form5>());
    QVERIFY(messageBox_.shown.empty());
}

// Supplies main(), which creates the QApplication and runs the slots. The class with its Q_OBJECT
// is defined in this source file and not in a header, so its moc output is included after it.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
