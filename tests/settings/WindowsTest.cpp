// SPDX-License-Identifier: MIT
#include "Application.h"
#include "Form2.h"
#include "Form3.h"
#include "Form5.h"
#include "InformationTexts.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "SpeedFile.h"
#include "TextPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace suminosuke;

namespace {

// Records every message box instead of showing it; answers OK.
class FakeMessageBox : public MessageBoxService {
public:
    // The members stand in the order of show()'s parameters, which the braces in its push_back
    // rely on.
    struct Shown {
        QWidget* parent;
        QString text;
        QString title;
        int type;
    };
    // Returns at once, where a real modal box would wait for a click and hold up the test run.
    int show(QWidget* parent, const QString& text, const QString& title, int type) override
    {
        shown.push_back({parent, text, title, type});
        return AnswerOk;
    }
    // One object serves all the tests, so init() empties this before each of them.
    std::vector<Shown> shown;
};

// Answers with a marker text on failure, because QVERIFY returns without a value and so cannot be
// used in a function that returns one. A comparison with the expected line then fails and shows
// the marker.
QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll();
}

// The file is closed when the function ends, so its bytes are on hand for the next reader. A
// failed check returns from this helper only; the test is marked as failed, but its caller goes
// on.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden windows are found too, as topLevelWidgets() lists them. The class name must be written as
// the meta-object has it, with its namespace: "suminosuke::Form5", not "Form5".
bool AnyTopLevelOf(const char* className)
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](QWidget* w) { return w->inherits(className); });
}

// The tab-focusable widgets that follow `first` in its window's focus chain.
QList<QWidget*> TabOrderAfter(QWidget* first)
{
    // The focus chain is a ring, so the walk ends on coming back to the start, which is itself
    // left out of the list.
    QList<QWidget*> order;
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    return order;
}

// One fixed pixel format lets two renderings be compared as whole images and read pixel by pixel.
QImage Rendered(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

// Qt Test calls the private slots: initTestCase() once, then init() and cleanup() around each
// test. The same object lives through all of them, so the levels, the recorded messages and the
// dialog pointer are shared state that has to be put back between tests.
class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void speedDialogOpensWithTheLevelFromTheFile();
    void speedDialogDesign();
    void raisingSevenTimesAndSavingPutsLevel12InEffect();
    void loweringStopsAtOneAndRaisingSkipsZero();
    void cancelDropsTheSteps();
    void closingThroughTheFrameIsCancel();
    void reopeningWhileOpenGoesBackToTheSpeedLevel();
    void failedSaveKeepsTheDialogOpenWithAMessage();
    void failedLoadShowsTheErrorAndNoDialog();
    void keysStepTheLevelAsTheTrianglesDo();
    void enterSavesAndEscCancels();

    void notesWindow();
    void versionWindow();

private:
    // Serves both information windows, so the two forms must offer the same names: static lines()
    // and open(), and the members Command1 and textPage.
    template <typename Form>
    void checkInformationWindow(const QString& caption, const QSize& client, const QPoint& place,
                                const QString& buttonCaption, const QRect& button, const QStringList& lines);

    // Hands over the fixture's own members, so a test sees the levels change as the dialog works.
    // The pointer is filled by a successful opening and stays null when the level cannot be
    // loaded.
    void openSpeedDialog() { Form5::open(form5_, speedLevel_, workingLevel_, speedFile_, messageBox_); }
    void clickTimes(QWidget* widget, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Closing a form that has WA_DeleteOnClose only posts its deletion. The event is delivered
    // here by hand, and the pointer turning null shows that the form is really gone.
    void waitUntilDiscarded()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(form5_.isNull());
    }

    // Held by pointer so that every test gets a new folder; destroying the object removes the
    // folder with its files.
    std::unique_ptr<QTemporaryDir> folder_;
    QString previous_;
    FakeMessageBox messageBox_;
    // Given no path: it works on "speed.dat" in the current folder, which is why init() changes
    // that folder first.
    SpeedFile speedFile_;
    std::int16_t speedLevel_ = 0;
    std::int16_t workingLevel_ = 0;
    // Turns null by itself when the dialog is deleted, so it tells an open dialog from a discarded
    // one without dangling.
    QPointer<Form5> form5_;
};

// The application object already exists here, as QTEST_MAIN makes it before any slot runs.
void WindowsTest::initTestCase() { SetUpApplication(*qApp); }

void WindowsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    previous_ = QDir::currentPath();
    // From here on the bare name "speed.dat" means a file in this test's own folder, so the order
    // matters: the file is written only after the change.
    QVERIFY(QDir::setCurrent(folder_->path()));
    // The common starting point: tests that write no other line begin at level 5.
    WriteFile(QStringLiteral("speed.dat"), " 5 \r\n");
    messageBox_.shown.clear();
    // A level left by the test before would count as loaded, and the file just written would not
    // be read.
    speedLevel_ = 0;
    workingLevel_ = 0;
}

void WindowsTest::cleanup()
{
    // Removes a dialog that a test left open or that a failed check abandoned; with none there,
    // deleting null does nothing.
    delete form5_.data();
    // One test leaves the file read-only, which on some systems would keep the folder from being
    // removed. If the file is missing the call just returns false.
    QFile::setPermissions(QStringLiteral("speed.dat"), QFile::ReadOwner | QFile::WriteOwner);
    // Leave the folder before it is deleted, since some systems do not remove a current folder.
    QDir::setCurrent(previous_);
    folder_.reset();
}

void WindowsTest::speedDialogOpensWithTheLevelFromTheFile()
{
    openSpeedDialog();
    QVERIFY(form5_);
    QVERIFY(form5_->isVisible());
    QCOMPARE(form5_->Label1->text(), QStringLiteral("5"));
    QCOMPARE(speedLevel_, 5);
    QCOMPARE(workingLevel_, 5);
    QVERIFY(messageBox_.shown.empty());
}

void WindowsTest::speedDialogDesign()
{
    openSpeedDialog();
    QVERIFY(form5_);
    Form5& dialog = *form5_;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("スピードへんこう"));
    QCOMPARE(dialog.parentWidget(), nullptr);
    QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
    // The divisions come out whole, so integer arithmetic loses nothing: position 73, 108 and size
    // 373 by 98. geometry() leaves out the window frame.
    QCOMPARE(dialog.geometry(), QRect(1095 / 15, 1620 / 15, 5595 / 15, 1470 / 15));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));

    QCOMPARE(dialog.Image1->geometry(), QRect(40, 16, 32, 32));
    QCOMPARE(dialog.Label1->geometry(), QRect(96, 16, 33, 33));
    QCOMPARE(dialog.Image2->geometry(), QRect(136, 16, 32, 32));
    // The two label boxes overlap: this one ends at 32 + 105 = 137, while the next begins at 120.
    QCOMPARE(dialog.Label3->geometry(), QRect(32, 56, 105, 25));
    QCOMPARE(dialog.Label4->geometry(), QRect(120, 56, 113, 25));
    QCOMPARE(dialog.Command1->geometry(), QRect(224, 8, 81, 33));
    QCOMPARE(dialog.Command2->geometry(), QRect(224, 56, 81, 33));
    QCOMPARE(dialog.Label3->text(), QStringLiteral("はやく"));
    QCOMPARE(dialog.Label4->text(), QStringLiteral("おそく"));
    QCOMPARE(dialog.Command1->text(), QStringLiteral("登  録"));
    QCOMPARE(dialog.Command2->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    // family() gives the name that was asked for, not the font the system found for it, so the
    // check holds even where this font is not installed.
    QCOMPARE(dialog.Label1->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // Needs pointSizeF(), since pointSize() is a whole number and could not show the half.
    QCOMPARE(dialog.Label1->font().pointSizeF(), 19.5);

    // The left triangle: apex at the left, base along the right, white margins;
    // the right one is its mirror image.
    const QImage left = dialog.Image1->picture().convertToFormat(QImage::Format_RGB32);
    const QImage right = dialog.Image2->picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(left.size(), QSize(32, 32));
    // Mirrored left to right only. As the whole images must match, the points tested below on the
    // left triangle cover the right one too: x 5 there answers to x 31 - 5 = 26 here.
    QCOMPARE(right, left.mirrored(true, false));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // The apex lies half-way down near x 5, and the base runs along x 27 from about y 4 to y 27.
    // The point (5, 4) is white because the slope has not yet risen that far so near the apex.
    QCOMPARE(left.pixel(5, 16), black);
    QCOMPARE(left.pixel(27, 4), black);
    QCOMPARE(left.pixel(27, 27), black);
    QCOMPARE(left.pixel(5, 4), white);
    QCOMPARE(left.pixel(16, 1), white);
    QCOMPARE(left.pixel(30, 16), white);
    QCOMPARE(left.pixel(1, 16), white);

    // Only the buttons take the focus, save first.
    QCOMPARE(dialog.focusWidget(), dialog.Command1);
    QCOMPARE(TabOrderAfter(dialog.Command1), QList<QWidget*>{dialog.Command2});
}

void WindowsTest::raisingSevenTimesAndSavingPutsLevel12InEffect()
{
    openSpeedDialog();
    QVERIFY(form5_);
    // From the file's 5, seven steps give 12.
    clickTimes(form5_->Image2, 7);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("12"));
    QCOMPARE(speedLevel_, 5); // steps take effect only when saved

    QTest::mouseClick(form5_->Command1, Qt::LeftButton);
    // The file is already written when the click returns, before the dialog has been deleted.
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 12 \r\n"));
    QCOMPARE(speedLevel_, 12);
    QVERIFY(messageBox_.shown.empty());
    // Without this wait the pointer could still lead to the closed dialog at the next opening,
    // which would then not be a fresh one.
    waitUntilDiscarded();

    // The next opening creates the dialog afresh and shows the saved level.
    openSpeedDialog();
    QVERIFY(form5_);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("12"));
}

void WindowsTest::loweringStopsAtOneAndRaisingSkipsZero()
{
    WriteFile(QStringLiteral("speed.dat"), "2\r\n");
    openSpeedDialog();
    QVERIFY(form5_);
    // The first click goes from 2 to 1, the second must change nothing.
    clickTimes(form5_->Image1, 2);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("1"));
    // Deleted outright, without saving or cancelling, to make room for a second opening in the
    // same test.
    delete form5_.data();

    WriteFile(QStringLiteral("speed.dat"), "-1\r\n");
    // The 2 is still loaded at this point; only with 0 does the next opening read the new -1.
    speedLevel_ = 0;
    openSpeedDialog();
    QVERIFY(form5_);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("-1"));
    // One step up from -1 would be 0, which the dialog has to pass over.
    QTest::mouseClick(form5_->Image2, Qt::LeftButton);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("1"));

    // 31 clicks bring 1 to 32, and the remaining nine must not go beyond it.
    clickTimes(form5_->Image2, 40);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("32"));
}

void WindowsTest::cancelDropsTheSteps()
{
    openSpeedDialog();
    QVERIFY(form5_);
    // The working level stands at 8 now, and cancelling must let neither the speed level nor the
    // file see it.
    clickTimes(form5_->Image2, 3);
    QTest::mouseClick(form5_->Command2, Qt::LeftButton);
    QCOMPARE(speedLevel_, 5);
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 5 \r\n"));
    waitUntilDiscarded();

    // The fresh dialog starts from the speed level, still 5, not from the 8 that was cancelled.
    openSpeedDialog();
    QVERIFY(form5_);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("5"));
}

void WindowsTest::closingThroughTheFrameIsCancel()
{
    openSpeedDialog();
    QVERIFY(form5_);
    clickTimes(form5_->Image1, 2);
    // close() takes the same way as the frame's close button, through the close event, and returns
    // true only if the form accepted it.
    QVERIFY(form5_->close());
    QCOMPARE(speedLevel_, 5);
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 5 \r\n"));
    waitUntilDiscarded();
}

void WindowsTest::reopeningWhileOpenGoesBackToTheSpeedLevel()
{
    openSpeedDialog();
    QVERIFY(form5_);
    // A plain copy of the address, used only to tell whether the second opening reuses this dialog
    // or makes another.
    Form5* first = form5_;
    clickTimes(form5_->Image2, 2);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("7"));

    // Choosing the dialog again drops the two unsaved steps, so the label goes from 7 back to 5 in
    // the same window.
    openSpeedDialog();
    QCOMPARE(form5_.data(), first);
    QVERIFY(form5_->isVisible());
    QCOMPARE(form5_->Label1->text(), QStringLiteral("5"));
    QCOMPARE(workingLevel_, 5);
    // Looks for a real Qt box rather than a recorded one: the steps are dropped without asking.
    QVERIFY(!AnyTopLevelOf("QMessageBox"));
}

void WindowsTest::failedSaveKeepsTheDialogOpenWithAMessage()
{
    openSpeedDialog();
    QVERIFY(form5_);
    // Made read-only only after the opening, so the load succeeds and the save is the part that
    // fails.
    QVERIFY(QFile::setPermissions(QStringLiteral("speed.dat"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    clickTimes(form5_->Image2, 2);
    QTest::mouseClick(form5_->Command1, Qt::LeftButton);

    // Compared before shown[0] is touched: a failed QCOMPARE leaves the test, so an empty list is
    // never indexed. Both sides must have the same type, hence the size_t.
    QCOMPARE(messageBox_.shown.size(), std::size_t{1});
    QCOMPARE(messageBox_.shown[0].text, QStringLiteral("「speed.dat」に書きこめません：読み取り専用になっています。"));
    QCOMPARE(messageBox_.shown[0].title, QStringLiteral("墨乃介"));
    QCOMPARE(messageBox_.shown[0].type, int(MessageBoxOk));
    // The box must belong to the dialog whose save failed, not stand on its own.
    QCOMPARE(messageBox_.shown[0].parent, form5_.data());
    QCOMPARE(speedLevel_, 5);
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 5 \r\n"));
    // Carries out any deletion that is waiting, so a dialog that had wrongly closed itself would
    // be gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form5_);
    QVERIFY(form5_->isVisible());
    // The two steps from 5 are kept, ready for another try.
    QCOMPARE(form5_->Label1->text(), QStringLiteral("7"));
}

void WindowsTest::failedLoadShowsTheErrorAndNoDialog()
{
    QVERIFY(QFile::remove(QStringLiteral("speed.dat")));
    openSpeedDialog();
    QCOMPARE(messageBox_.shown.size(), std::size_t{1});
    QCOMPARE(messageBox_.shown[0].text, QStringLiteral("「speed.dat」が見つかりません。"));
    QCOMPARE(messageBox_.shown[0].title, QStringLiteral("墨乃介"));
    QCOMPARE(messageBox_.shown[0].type, int(MessageBoxOk));
    QVERIFY(form5_.isNull());
    // Deletes a form that was only marked for deletion, so that the search below finds one only if
    // it was really left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!AnyTopLevelOf("suminosuke::Form5"));
    // The level still counts as not loaded, which is what lets the next opening read the new file
    // and show 9.
    QCOMPARE(speedLevel_, 0);

    WriteFile(QStringLiteral("speed.dat"), " 9 \r\n");
    openSpeedDialog();
    QVERIFY(form5_);
    QCOMPARE(form5_->Label1->text(), QStringLiteral("9"));
}

void WindowsTest::keysStepTheLevelAsTheTrianglesDo()
{
    // raises picks the triangle that the key has to match: Image2 for up, Image1 for down.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool raises;
    };
    // Plus and minus come twice because Qt reports the keypad's keys with the same code and an
    // extra modifier, which the dialog must not trip over.
    const Key keys[] = {{Qt::Key_Left, Qt::NoModifier, false},   {Qt::Key_Minus, Qt::NoModifier, false},
                        {Qt::Key_Minus, Qt::KeypadModifier, false}, {Qt::Key_Right, Qt::NoModifier, true},
                        {Qt::Key_Plus, Qt::NoModifier, true},    {Qt::Key_Plus, Qt::KeypadModifier, true}};
    // Around the limits and the skipped zero, and the level that was shown.
    for (const char* start : {"-1\r\n", " 1 \r\n", " 2 \r\n", " 5 \r\n", " 31 \r\n", " 32 \r\n"}) {
        for (const Key& key : keys) {
            WriteFile(QStringLiteral("speed.dat"), start);
            openSpeedDialog();
            QVERIFY(form5_);
            QTest::mouseClick(key.raises ? form5_->Image2 : form5_->Image1, Qt::LeftButton);
            // What the triangle did is the expected value for the key, so the rules for limits are
            // not written out a second time here.
            const QString byTriangle = form5_->Label1->text();
            const std::int16_t levelByTriangle = workingLevel_;
            // Deleting the dialog throws away the triangle's step; the second opening starts from
            // the same level as the first.
            delete form5_.data();

            openSpeedDialog();
            QVERIFY(form5_);
            // Sent where the focus is, on a button, as the keyboard sends it.
            QTest::keyClick(form5_->focusWidget(), key.key, key.modifiers);
            QCOMPARE(form5_->Label1->text(), byTriangle);
            QCOMPARE(workingLevel_, levelByTriangle);
            delete form5_.data();
        }
    }
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 32 \r\n")); // stepping saves nothing
}

void WindowsTest::enterSavesAndEscCancels()
{
    openSpeedDialog();
    QVERIFY(form5_);
    QCOMPARE(form5_->focusWidget(), form5_->Command1);
    // The keys go to the save button, which has the focus, yet the dialog has to act on them: the
    // working level rises to 8 and Esc then drops it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form5_->Command1, Qt::Key_Right);
    QTest::keyClick(form5_->Command1, Qt::Key_Escape);
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 5 \r\n"));
    waitUntilDiscarded();

    // Return and the keypad's Enter are different key codes in Qt, so each is tried. Every round
    // raises by one and saves, 5 to 6 and then 6 to 7, so the 7 checked afterwards needs both to
    // work.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                          std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        openSpeedDialog();
        QVERIFY(form5_);
        QTest::keyClick(form5_->Command1, Qt::Key_Plus);
        QTest::keyClick(form5_->Command1, key, modifiers);
        // Each round must end with the dialog gone, or the next opening would reuse it.
        waitUntilDiscarded();
    }
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 7 \r\n"));
    QCOMPARE(speedLevel_, 7);

    // Enter on the cancel button cancels.
    openSpeedDialog();
    QVERIFY(form5_);
    QTest::keyClick(form5_->Command1, Qt::Key_Tab);
    QCOMPARE(form5_->focusWidget(), form5_->Command2);
    // Puts the working level at 6, so that if Enter saved instead of pressing the focused cancel
    // button, the file would no longer hold 7.
    QTest::keyClick(form5_->Command2, Qt::Key_Minus);
    QTest::keyClick(form5_->Command2, Qt::Key_Return);
    waitUntilDiscarded();
    QCOMPARE(ReadFile(QStringLiteral("speed.dat")), QByteArray(" 7 \r\n"));
}

template <typename Form>
void WindowsTest::checkInformationWindow(const QString& caption, const QSize& client, const QPoint& place,
                                         const QString& buttonCaption, const QRect& button, const QStringList& lines)
{
    // The text is checked at its source first and again in the page further down, which separates
    // a wrong text from a wrong display.
    QCOMPARE(Form::lines(), lines);

    // A local pointer in place of a fixture member: cleanup() does not know these windows, so they
    // are closed within this function.
    QPointer<Form> slot;
    Form::open(slot);
    QVERIFY(slot);
    QVERIFY(slot->isVisible());
    QCOMPARE(slot->parentWidget(), nullptr);
    QCOMPARE(slot->windowTitle(), caption);
    QCOMPARE(slot->geometry(), QRect(place, client));
    QCOMPARE(slot->Command1->text(), buttonCaption);
    QCOMPARE(slot->Command1->geometry(), button);
    QCOMPARE(slot->focusWidget(), slot->Command1);
    QCOMPARE(slot->textPage->lines(), lines);
    // The page fills the whole client area, so the button lies on top of it.
    QCOMPARE(slot->textPage->geometry(), QRect(QPoint(0, 0), client));
    QCOMPARE(slot->textPage->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(slot->textPage->font().pointSize(), 13);
    QCOMPARE(slot->textPage->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(slot->textPage->palette().color(QPalette::WindowText), QColor(Qt::black));

    // Black text on white below an empty first line.
    const QImage first = Rendered(slot->textPage);
    // Taken from the page's own font, so the split between first line and the rest holds for
    // whichever font the system really uses.
    const int lineHeight = slot->textPage->fontMetrics().height();
    bool firstLineBlank = true;
    bool textBelow = false;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            // Only pixels darker than mid-grey count as ink; the pale edges of smoothed letters do
            // not.
            const bool ink = qGray(first.pixel(x, y)) < 128;
            // Both flags can change only once: the first drops at any ink above the split, the
            // second rises at any ink below it.
            if (y < lineHeight)
                firstLineBlank = firstLineBlank && !ink;
            else
                textBelow = textBelow || ink;
        }
    QVERIFY(firstLineBlank);
    QVERIFY(textBelow);

    // Choosing it again while open: the same window, the text once, from the top.
    Form* window = slot;
    Form::open(slot);
    QCOMPARE(slot.data(), window);
    // Equal pixel for pixel, so the text was neither added a second time nor moved.
    QCOMPARE(Rendered(slot->textPage), first);

    QTest::mouseClick(slot->Command1, Qt::LeftButton);
    // waitUntilDiscarded() watches the speed dialog's pointer only, so the same steps are done
    // here for this window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(slot.isNull());

    // After a real deletion, a newly made window must draw the very same page.
    Form::open(slot);
    QVERIFY(slot);
    QCOMPARE(Rendered(slot->textPage), first);

    // Enter, the keypad's Enter and Esc close it too.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                          std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)},
                                          std::pair{Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        // The first round uses the window still open from above; later rounds find the pointer
        // null, because each closing deletes the window.
        if (!slot)
            Form::open(slot);
        QVERIFY(slot);
        QTest::keyClick(slot->Command1, key, modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(slot.isNull());
    }
}

void WindowsTest::notesWindow()
{
    // The lines are compared character by character, blanks included: some begin with a full-width
    // space and others with ordinary ones, so an editor that evens them out would break the test.
    checkInformationWindow<Form3>(
        QStringLiteral("注 意"), QSize(624, 283), QPoint(8, 76), QStringLiteral("確 認"), QRect(264, 232, 81, 33),
        {QString(), QStringLiteral("　【注意事項】"), QString(),
         QStringLiteral("    このソフトは、小学２年で学習する漢字（１６０字）の書き順、及び読みを"),
         QStringLiteral("  音声付きで、表わします。"),
         QStringLiteral("  見たい漢字を、クリックすれば、読みと音声で表示されます。"), QString(),
         QStringLiteral("    書き順等のデータは、誤りのないよう作成したつもりですが、細部につきま"),
         QStringLiteral("　しては、最新の辞書等で確認していただきますようお願いいたします。")});
}

void WindowsTest::versionWindow()
{
    // The last line depends on the build and cannot be written out here, so it is taken from
    // VersionLines() and its form is checked by the pattern below. There the commit, of at least
    // seven hex digits, and the date share one optional group: both appear or neither does.
    checkInformationWindow<Form2>(QStringLiteral("バージョン情報"), QSize(483, 166), QPoint(82, 194),
                                  QStringLiteral("閉じる"), QRect(192, 128, 81, 33),
                                  {QString(), QStringLiteral("【ソフト名】  墨乃介 Ver2.0  for Windows"),
                                   QStringLiteral("【対応機種】  日本語 Windows Ver3.1／ 95 "),
                                   QStringLiteral("【動作確認】  日本語 Windows Ver3.1／ 95"),
                                   QString::fromStdString(VersionLines().back())});
    // The build's line: the version, and the commit with its date where the
    // source is a git checkout.
    QVERIFY2(QRegularExpression(QStringLiteral("^【ビルド】    2\\.0( \\([0-9a-f]{7,}\\)  \\d{4}-\\d\\d-\\d\\d)?$"))
                 .match(QString::fromStdString(VersionLines().back()))
                 .hasMatch(),
             VersionLines().back().c_str());
}

// Makes the application object, then runs the slots. The moc output is included last because the
// Q_OBJECT class is defined in this source file, not in a header, and the generated code has to
// see it.
QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
