// SPDX-License-Identifier: MIT
// The program-wide set-up and the small services: the message box with Qt's
// Japanese button texts and the Japanese fonts.

#include "Application.h"
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace suminosuke;

using Answer = std::function<void(QMessageBox*)>;
// Puts the function type into Qt's metatype system, so that addColumn can hold it in a test table
// and QFETCH can take it out again. The macro has to stand at global scope, outside the namespace
// below.
Q_DECLARE_METATYPE(Answer)

namespace {

// What the box looked like when it came up.
struct Seen {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    // This and the two fields below start with values the looks test rejects, so a Seen that was
    // never filled in cannot pass it.
    bool hasIcon = true;
    Qt::TextFormat format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
};

// Shows a box and answers it from inside its event loop with `answer`.
int ShowAndAnswer(int type, const QString& text, Seen& seen, const Answer& answer)
{
    // Queued before show() is called, because show() returns only once the box has been answered.
    // The captured references stay valid meanwhile, as this function is still running.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // An icon can be one of the standard ones or a pixmap of its own; either counts.
        seen.hasIcon = box->icon() != QMessageBox::NoIcon || !box->iconPixmap().isNull();
        seen.format = box->textFormat();
        seen.modality = box->windowModality();
        // Comes last: the answer may close the box, so its state is read first.
        answer(box);
    });
    return QtMessageBox().show(nullptr, text, QStringLiteral("終了確認"), type);
}

// Lays the text out without painting it and lists the font family behind each glyph run. A run has
// a single font, so where a fallback font steps in for some characters, its family appears as a
// further entry. Families can repeat.
QStringList FamiliesRendering(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    // The line is given no width, so it takes in the whole text.
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

} // namespace

// QTest calls the private slots itself. A slot ending in _data fills the table for its namesake,
// which then runs once per row.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxLooksAsDesigned();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void designFontsAreSubstituted_data();
    void designFontsAreSubstituted();
    void japaneseTextUsesAJapaneseFont();
    void overflowingMenuBarShowsTheStylesExtensionIcon();
};

// Runs once before the other tests, so they all see the program's fonts and style on the
// application object that QTEST_MAIN made.
void DialogsTest::initTestCase() { SetUpApplication(*qApp); }

void DialogsTest::messageBoxLooksAsDesigned()
{
    Seen seen;
    const int answer = ShowAndAnswer(MessageBoxOkCancel, QStringLiteral("終了しますか？"), seen,
                                     [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(answer, int(AnswerCancel));
    QCOMPARE(seen.title, QStringLiteral("終了確認"));
    QCOMPARE(seen.text, QStringLiteral("終了しますか？"));
    // The order of the buttons depends on the platform's style, so they are compared sorted; Latin
    // "OK" comes before the katakana.
    seen.buttons.sort();
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
    QVERIFY(!seen.hasIcon);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    // File names in messages are shown as written, never read as markup.
    QCOMPARE(seen.format, Qt::PlainText);
}

void DialogsTest::messageBoxAnswers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("expected");
    const Answer escape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    const Answer enter = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); };
    // Only for rows of the OK/Cancel type: button() returns null where the box has no such button.
    const Answer cancel = [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); };
    const Answer close = [](QMessageBox* box) { box->close(); };
    QTest::newRow("OK/Cancel, Esc") << int(MessageBoxOkCancel) << escape << int(AnswerCancel);
    QTest::newRow("OK/Cancel, Return") << int(MessageBoxOkCancel) << enter << int(AnswerOk);
    QTest::newRow("OK/Cancel, Cancel clicked") << int(MessageBoxOkCancel) << cancel << int(AnswerCancel);
    QTest::newRow("OK/Cancel, closed") << int(MessageBoxOkCancel) << close << int(AnswerCancel);
    QTest::newRow("OK, Return") << int(MessageBoxOk) << enter << int(AnswerOk);
    // With no Cancel button, Esc falls to the only button there is, so the answer is OK.
    QTest::newRow("OK, Esc") << int(MessageBoxOk) << escape << int(AnswerOk);
}

void DialogsTest::messageBoxAnswers()
{
    QFETCH(int, type);
    QFETCH(Answer, answer);
    QFETCH(int, expected);
    Seen seen;
    QCOMPARE(ShowAndAnswer(type, QStringLiteral("「<b>活</b>.mem」が見つかりません。"), seen, answer), expected);
    QCOMPARE(seen.buttons.size(), type == MessageBoxOk ? 1 : 2);
}

void DialogsTest::designFontsAreSubstituted_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("used");
    QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    QTest::newRow("proportional gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
}

void DialogsTest::designFontsAreSubstituted()
{
    QFETCH(QString, requested);
    QFETCH(QString, used);
    QCOMPARE(QFontInfo(QFont(requested)).family(), used);
    // QFontInfo tells which family the request was matched to; this checks the fonts that really
    // supply the glyphs, ignoring case.
    for (const QString& family : FamiliesRendering(QStringLiteral("注意点"), QFont(requested)))
        QCOMPARE(family.toLower(), used.toLower());
}

void DialogsTest::japaneseTextUsesAJapaneseFont()
{
    // Texts of the windows in the default font: every Japanese glyph must
    // come from a Japanese font, not from whatever fallback fontconfig offers.
    const QString text = QStringLiteral("墨乃介 Ver2.0（漢字小学2年生）スピード変更・はし（る）キャンセル");
    const QStringList families = FamiliesRendering(text, QApplication::font());
    QVERIFY(!families.isEmpty());
    bool japanese = false;
    for (const QString& family : families) {
        japanese = japanese || family.startsWith(QStringLiteral("IPA"));
        QVERIFY2(family != QStringLiteral("Droid Sans Fallback"), qPrintable(families.join(u',')));
    }
    // One run from an IPA font is enough here, so other families may still supply some of the
    // characters.
    QVERIFY2(japanese, qPrintable(families.join(u',')));
}

void DialogsTest::overflowingMenuBarShowsTheStylesExtensionIcon()
{
    // The program's style makes this icon only once it is drawn; a menu bar
    // too narrow for its titles must still show the platform style's icon.
    QWidget window;
    window.resize(120, 60);
    auto* bar = new QMenuBar(&window);
    for (const char* title : {"ファイル", "スピード", "注　意", "バージョン", "おわり"})
        bar->addMenu(QString::fromUtf8(title));
    // No layout manages the bar, so it is sized by hand: 120 pixels for five titles, which forces
    // the overflow.
    bar->setGeometry(0, 0, 120, bar->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The object name Qt gives its own overflow button inside a menu bar.
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    QTRY_VERIFY(extension->isVisible());
    const auto* programStyle = qobject_cast<const QProxyStyle*>(QApplication::style());
    QVERIFY(programStyle);
    // The expected icon comes straight from the wrapped platform style, bypassing the program's
    // proxy.
    const QImage expected = programStyle->baseStyle()
                                ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                .pixmap(QSize(16, 16))
                                .toImage();
    QVERIFY(!expected.isNull());
    QCOMPARE(extension->icon().pixmap(QSize(16, 16)).toImage(), expected);
    extension->grab(); // painting it makes no difference to it either
    QCOMPARE(extension->icon().pixmap(QSize(16, 16)).toImage(), expected);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
