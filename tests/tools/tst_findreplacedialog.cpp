/*
 * Exercises the Find and Replace dialog built on its own, with no main window or editor behind it.
 * Each test constructs a FindReplaceDialog and reaches its widgets by object name through field.
 * It then reads them back, or presses buttons and keys while QSignalSpy records the four request
 * signals. fill gives the two text fields fixed values, so the signal tests vary only the check
 * boxes and the direction. The position tests show the dialog and wait for it to be exposed before
 * moving it, and the palette test puts the application palette back when it ends.
 */
#include "editingtoolsprobe.h"
#include "findreplacedialog.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

// The Find and Replace dialog on its own: its form, the requests it emits,
// the position it records and the palette it changes while it exists.
class TestFindReplaceDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void buttonsEmitFields_data();
    void buttonsEmitFields();
    void emptySearchIsEmitted();
    void positionRecordedByCancelAndClose_data();
    void positionRecordedByCancelAndClose();
    void escapeKeepsRecordedPosition();
    void fieldsSurviveHiding();
    void inactiveSelectionLooksActive();

private:
    static void fill(FindReplaceDialog &dialog, bool matchCase, bool wholeWord, bool down);
};

// Looks a child up by object name. A missing one ends the whole run through qFatal instead of
// returning null, so every caller dereferences the result straight away.
template <typename T>
static T *field(QObject *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the dialog", name);
    return widget;
}

// Writes needle and thread into the find and replace fields, then sets both check boxes. Only the
// chosen direction button is checked here, so down false checks up and leaves the down button to
// the dialog's own grouping.
void TestFindReplaceDialog::fill(FindReplaceDialog &dialog, bool matchCase, bool wholeWord,
                                 bool down)
{
    field<QLineEdit>(&dialog, "findLineEdit")->setText(QStringLiteral("needle"));
    field<QLineEdit>(&dialog, "replaceLineEdit")->setText(QStringLiteral("thread"));
    field<QCheckBox>(&dialog, "checkBox")->setChecked(matchCase);
    field<QCheckBox>(&dialog, "matchWholeWordCheckBox")->setChecked(wholeWord);
    field<QRadioButton>(&dialog, down ? "downRadioButton" : "upRadioButton")->setChecked(true);
}

void TestFindReplaceDialog::form()
{
    FindReplaceDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Find and Replace"));
    // Size and maximum size are both 323 by 180, so the dialog cannot be enlarged; the size is
    // checked again after show below.
    QCOMPARE(dialog.size(), QSize(323, 180));
    QCOMPARE(dialog.maximumSize(), QSize(323, 180));
    QCOMPARE(dialog.font().pointSize(), 10);
    QVERIFY(!dialog.windowIcon().isNull());
    // Nothing has been recorded yet, so the last position starts at the origin.
    QCOMPARE(dialog.lastPosition(), QPoint(0, 0));

    // Pairs of object name and expected text. In a Qt button the doubled ampersand shows one
    // literal ampersand, since a single one marks a shortcut letter. The object name pushButton
    // belongs to Replace and Find Next.
    const QList<QPair<const char *, QString>> buttons = {
        {"findNextPushButton", QStringLiteral("Find Next")},
        {"replacePushButton", QStringLiteral("Replace")},
        {"pushButton", QStringLiteral("Replace && Find Next")},
        {"replaceAllPushButton", QStringLiteral("Replace All")},
        {"cancelPushButton", QStringLiteral("Cancel")},
    };
    for (const auto &button : buttons)
        QCOMPARE(field<QPushButton>(&dialog, button.first)->text(), button.second);
    QCOMPARE(field<QLabel>(&dialog, "findLabel")->text(), QStringLiteral("Find What:"));
    QCOMPARE(field<QLabel>(&dialog, "replaceLabel")->text(), QStringLiteral("Replace With:"));
    QCOMPARE(field<QGroupBox>(&dialog, "groupBox")->title(), QStringLiteral("Search Direction:"));
    QVERIFY(!field<QCheckBox>(&dialog, "checkBox")->isChecked());
    QVERIFY(!field<QCheckBox>(&dialog, "matchWholeWordCheckBox")->isChecked());
    QVERIFY(field<QRadioButton>(&dialog, "downRadioButton")->isChecked());
    QVERIFY(!field<QRadioButton>(&dialog, "upRadioButton")->isChecked());
    QCOMPARE(field<QLineEdit>(&dialog, "findLineEdit")->height(), 20);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(323, 180));
    // Every text shows whole in the platform's font.
    QCOMPARE(clippedText(&dialog), QString());

    // The keyboard walks the fields in the order they stand.
    dialog.activateWindow();
    // Focus reaches the field only after the window is active, hence the retrying comparison.
    dialog.setFindFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field<QWidget>(&dialog, "findLineEdit"));
    // Each entry is where focus must land after one more Tab, starting from the find field; only
    // these six steps are checked.
    const char *order[] = {"replaceLineEdit", "findNextPushButton", "replacePushButton",
                           "matchWholeWordCheckBox", "pushButton", "checkBox"};
    for (const char *name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field<QWidget>(&dialog, name));
    }
}

// Each row names the button to press and the three options that fill applies. The replace all row
// sets up, but the expected arguments below leave the direction out of that signal.
void TestFindReplaceDialog::buttonsEmitFields_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("down");

    QTest::newRow("find next, case, down") << "findNextPushButton" << true << false << true;
    QTest::newRow("find next, words, up") << "findNextPushButton" << false << true << false;
    QTest::newRow("replace, up") << "replacePushButton" << true << true << false;
    QTest::newRow("replace and find, down") << "pushButton" << false << false << true;
    QTest::newRow("replace and find, up") << "pushButton" << true << false << false;
    QTest::newRow("replace all, up ignored") << "replaceAllPushButton" << true << true << false;
}

void TestFindReplaceDialog::buttonsEmitFields()
{
    QFETCH(QString, button);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, down);

    FindReplaceDialog dialog;
    fill(dialog, matchCase, wholeWord, down);
    QSignalSpy find(&dialog, &FindReplaceDialog::findNext);
    QSignalSpy replace(&dialog, &FindReplaceDialog::replaceText);
    QSignalSpy replaceFind(&dialog, &FindReplaceDialog::replaceFindText);
    QSignalSpy replaceAll(&dialog, &FindReplaceDialog::replaceAllText);

    field<QPushButton>(&dialog, qPrintable(button))->click();

    // Picks the spy the pressed button should fire; any name other than the first three falls to
    // Replace All.
    QSignalSpy *fired = button == QLatin1String("findNextPushButton") ? &find
        : button == QLatin1String("replacePushButton")                ? &replace
        : button == QLatin1String("pushButton")                       ? &replaceFind
                                                                      : &replaceAll;
    // A click must fire exactly one of the four signals.
    QCOMPARE(find.count() + replace.count() + replaceFind.count() + replaceAll.count(), 1);
    QCOMPARE(fired->count(), 1);
    // Builds the expected arguments in signal order. For find next with case on, whole word off
    // and down, that is needle, true, false, true. Replace and replace-and-find add thread after
    // needle and keep the direction. Replace all has thread but ends after the whole-word flag.
    QVariantList expected = {QStringLiteral("needle")};
    if (fired != &find)
        expected << QStringLiteral("thread");
    expected << matchCase << wholeWord;
    if (fired != &replaceAll)
        expected << down;
    QCOMPARE(fired->first(), expected);
    // The fields keep what they held.
    QCOMPARE(field<QLineEdit>(&dialog, "findLineEdit")->text(), QStringLiteral("needle"));
    QCOMPARE(field<QLineEdit>(&dialog, "replaceLineEdit")->text(), QStringLiteral("thread"));
}

// With both fields left empty, the dialog still emits its requests, and the empty search text goes
// out unchanged for the receiver to handle.
void TestFindReplaceDialog::emptySearchIsEmitted()
{
    FindReplaceDialog dialog;
    QSignalSpy find(&dialog, &FindReplaceDialog::findNext);
    QSignalSpy replaceAll(&dialog, &FindReplaceDialog::replaceAllText);
    field<QPushButton>(&dialog, "findNextPushButton")->click();
    field<QPushButton>(&dialog, "replaceAllPushButton")->click();
    QCOMPARE(find.count(), 1);
    QCOMPARE(find.first().first().toString(), QString());
    QCOMPARE(replaceAll.count(), 1);
    QCOMPARE(replaceAll.first().first().toString(), QString());
}

void TestFindReplaceDialog::positionRecordedByCancelAndClose_data()
{
    // Cancel and the window's close are the two ways that must record the position.
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close button") << false;
}

void TestFindReplaceDialog::positionRecordedByCancelAndClose()
{
    QFETCH(bool, byCancel);
    FindReplaceDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.move(140, 90);
    const QPoint where = dialog.pos();
    // Escape hides it without recording where it stood.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.positionRecorded());
    dialog.show();
    // Showing again and then closing records the position, which is still the spot set by move
    // before Escape.
    if (byCancel)
        field<QPushButton>(&dialog, "cancelPushButton")->click();
    else
        QVERIFY(dialog.close());
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.positionRecorded());
    QCOMPARE(dialog.lastPosition(), where);
}

void TestFindReplaceDialog::escapeKeepsRecordedPosition()
{
    FindReplaceDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Cancel first records 60,70; the later move to 300,200 followed by Escape must leave that
    // record untouched.
    dialog.move(60, 70);
    const QPoint recorded = dialog.pos();
    field<QPushButton>(&dialog, "cancelPushButton")->click();
    dialog.show();
    dialog.move(300, 200);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.lastPosition(), recorded);
}

void TestFindReplaceDialog::fieldsSurviveHiding()
{
    FindReplaceDialog dialog;
    dialog.show();
    // Fields are filled while the dialog is shown. Cancel only hides it, so the values and the up
    // direction must still be there on the next show.
    fill(dialog, true, true, false);
    field<QPushButton>(&dialog, "cancelPushButton")->click();
    dialog.show();
    QVERIFY(field<QCheckBox>(&dialog, "checkBox")->isChecked());
    QVERIFY(field<QCheckBox>(&dialog, "matchWholeWordCheckBox")->isChecked());
    QVERIFY(field<QRadioButton>(&dialog, "upRadioButton")->isChecked());
    QCOMPARE(field<QLineEdit>(&dialog, "replaceLineEdit")->text(), QStringLiteral("thread"));
}

void TestFindReplaceDialog::inactiveSelectionLooksActive()
{
    // A palette whose inactive selection differs from the active one, as on
    // platforms that grey out the selection of a window in the background.
    const QPalette before = QApplication::palette();
    QPalette distinct = before;
    distinct.setColor(QPalette::Active, QPalette::Highlight, QColor(0x30, 0x60, 0xc0));
    distinct.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xd0, 0xd0, 0xd0));
    distinct.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    distinct.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(distinct);

    // Created on the heap so it can be deleted before the final checks, because the palette change
    // lasts only as long as the dialog. While it exists, the inactive highlight and its text match
    // the active colours, so a selection in a background window keeps looking selected.
    auto *dialog = new FindReplaceDialog;
    const QPalette during = QApplication::palette();
    QCOMPARE(during.color(QPalette::Inactive, QPalette::Highlight), QColor(0x30, 0x60, 0xc0));
    QCOMPARE(during.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
    QCOMPARE(during.brush(QPalette::Inactive, QPalette::Highlight).style(), Qt::SolidPattern);
    delete dialog;

    // After deletion the inactive colours are again the distinct ones set above.
    const QPalette after = QApplication::palette();
    QCOMPARE(after.color(QPalette::Inactive, QPalette::Highlight), QColor(0xd0, 0xd0, 0xd0));
    QCOMPARE(after.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));
    // Restores the palette the test started with, so later tests do not inherit the made-up
    // colours.
    QApplication::setPalette(before);
}

TESSORA_TEST(TestFindReplaceDialog)
#include "tst_findreplacedialog.moc"
