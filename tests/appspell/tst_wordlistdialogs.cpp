/*
 * Tests the two word-list dialogs, whose classes differ but share one shape, so every data
 * function starts with the same bool column and each test runs once per dialog. makeDialog picks
 * the class from that bool, and wordList casts back to read the dialog's list. lineEdit and
 * listWidget find the one child of each type. The tests check the fixed form, adding by button or
 * Return (with the refusal warning answered through ModalDriver), removing the current row, and
 * the exec results for OK, CANCEL and Escape.
 */
#include "apptestsupport.h"
#include "testregistry.h"

#include "updateignorewordsdialog.h"
#include "updateuserdictionarydialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The two word list dialogs, Edit Ignore Words and Edit User Dictionary:
// twins that differ in their texts and object names.
class TestWordListDialogs : public QObject
{
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void add_data();
    void add();
    void remove_data();
    void remove();
    void results_data();
    void results();

private:
    static void addDialogColumn();
    static std::unique_ptr<QDialog> makeDialog(bool ignore, const QStringList &words);
    static QStringList wordList(QDialog *dialog);
    static QLineEdit *lineEdit(QDialog *dialog);
    static QListWidget *listWidget(QDialog *dialog);
};

// Must be the first column in every data function, so each row begins with the bool that chooses
// the dialog.
void TestWordListDialogs::addDialogColumn()
{
    QTest::addColumn<bool>("ignore");
}

// The dialog is built but not shown; only results runs it, through exec.
std::unique_ptr<QDialog> TestWordListDialogs::makeDialog(bool ignore, const QStringList &words)
{
    if (ignore)
        return std::make_unique<updateIgnoreWordsDialog>(words);
    return std::make_unique<UpdateUserDictionaryDialog>(words);
}

// Tries the ignore dialog first and treats any other dialog as the user dictionary one.
QStringList TestWordListDialogs::wordList(QDialog *dialog)
{
    if (auto *ignore = qobject_cast<updateIgnoreWordsDialog *>(dialog))
        return ignore->wordList();
    return qobject_cast<UpdateUserDictionaryDialog *>(dialog)->wordList();
}

// findChild returns the first QLineEdit under the dialog, and each dialog has only one; the same
// holds for the list widget below.
QLineEdit *TestWordListDialogs::lineEdit(QDialog *dialog)
{
    return dialog->findChild<QLineEdit *>();
}

QListWidget *TestWordListDialogs::listWidget(QDialog *dialog)
{
    return dialog->findChild<QListWidget *>();
}

namespace {

// Reads the item texts in row order, so the tests can check that the view shows the same words, in
// the same order, as wordList.
QStringList shownWords(QListWidget *list)
{
    QStringList words;
    for (int row = 0; row < list->count(); ++row)
        words << list->item(row)->text();
    return words;
}

} // namespace

void TestWordListDialogs::form_data()
{
    addDialogColumn();
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("lineEditName");
    QTest::addColumn<QString>("listName");
    QTest::newRow("ignore words") << true << "updateIgnoreWordsDialog" << "Edit Ignore Words" << QSize(450, 420)
                                  << "EDIT THE IGNORE WORD LIST" << "wordLineEdit" << "listWidget";
    QTest::newRow("user dictionary") << false << "UpdateUserDictionaryDialog" << "Edit User Dictionary"
                                     << QSize(400, 400) << "Edit USER DICTIONARY" << "addLineEdit"
                                     << "wordListWidget";
}

void TestWordListDialogs::form()
{
    QFETCH(bool, ignore);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, header);
    QFETCH(QString, lineEditName);
    QFETCH(QString, listName);
    // The words are given out of order, so the later check shows that the dialog keeps the given
    // order when it is built.
    const auto dialog = makeDialog(ignore, {QStringLiteral("b"), QStringLiteral("a")});
    QCOMPARE(dialog->objectName(), objectName);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->minimumSize(), size);
    QCOMPARE(dialog->font().pointSize(), 12);
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("headerLabel"))->text().contains(header));
    QCOMPARE(lineEdit(dialog.get())->objectName(), lineEditName);
    QCOMPARE(lineEdit(dialog.get())->placeholderText(), QStringLiteral("Enter word"));
    QCOMPARE(listWidget(dialog.get())->objectName(), listName);
    // Given order, nothing current.
    QCOMPARE(shownWords(listWidget(dialog.get())), (QStringList{"b", "a"}));
    QCOMPARE(listWidget(dialog.get())->currentRow(), -1);
    // No button may be the default or auto-default. In a QDialog such a button takes a Return
    // press, so Return in the line edit would click it instead of adding the word.
    for (const char *name : {"addPushButton", "removePushButton", "okPushButton", "cancelPushButton"}) {
        auto *button = dialog->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button && !button->autoDefault() && !button->isDefault(), name);
    }
}

void TestWordListDialogs::add_data()
{
    addDialogColumn();
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("refused");

    const QStringList river{QStringLiteral("river")};
    // Each case is added twice, once per dialog, and the dialog's name prefixes the tag so the
    // tags stay unique. Sorting puts capitals first: {"apple", "Zebra"} plus "mango" gives
    // {"Zebra", "apple", "mango"}.
    for (bool ignore : {true, false}) {
        const char *which = ignore ? "ignore" : "user";
        // Returns a pointer because newRow hands back a reference to the row; each use
        // dereferences it and streams the columns in order.
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(which, name))); };
        *row("trimmed") << ignore << QStringList() << "  river  " << river << false;
        *row("only spaces") << ignore << QStringList() << "   " << QStringList() << false;
        *row("already listed") << ignore << river << "river" << river << false;
        *row("other case") << ignore << river << "River" << QStringList{"River", "river"} << false;
        *row("sorts the given list") << ignore << QStringList{"apple", "Zebra"} << "mango"
                                     << QStringList{"Zebra", "apple", "mango"} << false;
        *row("über") << ignore << QStringList() << QStringLiteral("über") << QStringList{QStringLiteral("über")} << false;
        *row("Ωmega") << ignore << QStringList() << QStringLiteral("Ωmega") << QStringList{QStringLiteral("Ωmega")} << false;
        *row("abc123") << ignore << QStringList() << "abc123" << QStringList{"abc123"} << false;
        *row("9lives") << ignore << river << "9lives" << river << true;
        *row("e-mail") << ignore << river << "e-mail" << river << true;
        *row("don't") << ignore << river << "don't" << river << true;
        *row("two words") << ignore << river << "two words" << river << true;
        *row("combining accent") << ignore << river << QStringLiteral("cafe\u0301") << river << true;
        *row("outside the BMP") << ignore << river << QStringLiteral("a\U0001D400") << river << true;
    }
}

void TestWordListDialogs::add()
{
    QFETCH(bool, ignore);
    QFETCH(QStringList, words);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(bool, refused);

    // Each row runs twice, once with the Add button and once with Return, and each run uses a
    // fresh dialog so the first run leaves nothing behind.
    for (bool byReturn : {false, true}) {
        const auto dialog = makeDialog(ignore, words);
        ModalDriver driver;
        // Only a refused word brings up the warning; OK is queued to answer it so the modal box
        // does not block the test.
        if (refused)
            driver.clickButton(QStringLiteral("OK"));
        lineEdit(dialog.get())->setText(typed);
        if (byReturn)
            QTest::keyClick(lineEdit(dialog.get()), Qt::Key_Return);
        else
            dialog->findChild<QPushButton *>(QStringLiteral("addPushButton"))->click();
        expectAnswered(driver);
        if (refused) {
            QCOMPARE(driver.seenTexts().size(), 1);
            QCOMPARE(driver.seenTexts().first(),
                     QStringLiteral("<p style=\"font-size:12pt;\">A word must start with a letter and "
                                    "may only contain letters or numbers. Spaces and punctuation are "
                                    "not allowed.</p>"));
        }
        // On refusal the list stays as given, and the model and the view must both match the
        // expected list.
        QCOMPARE(wordList(dialog.get()), after);
        QCOMPARE(shownWords(listWidget(dialog.get())), after);
        // The typed text stays in the line edit whether it was added or refused. The result stays
        // 0 because adding never closes the dialog.
        QCOMPARE(lineEdit(dialog.get())->text(), typed);
        QCOMPARE(dialog->result(), 0);
    }
}

void TestWordListDialogs::remove_data()
{
    addDialogColumn();
    QTest::newRow("ignore") << true;
    QTest::newRow("user") << false;
}

void TestWordListDialogs::remove()
{
    QFETCH(bool, ignore);
    const auto dialog = makeDialog(ignore, {QStringLiteral("a"), QStringLiteral("b")});
    auto *removeButton = dialog->findChild<QPushButton *>(QStringLiteral("removePushButton"));
    // With no current row, Remove removes nothing. The list then loses row 1, and after that row
    // 0.
    removeButton->click();
    QCOMPARE(wordList(dialog.get()), (QStringList{"a", "b"}));
    listWidget(dialog.get())->setCurrentRow(1);
    removeButton->click();
    QCOMPARE(wordList(dialog.get()), QStringList{"a"});
    listWidget(dialog.get())->setCurrentRow(0);
    removeButton->click();
    QCOMPARE(wordList(dialog.get()), QStringList());
    QCOMPARE(listWidget(dialog.get())->count(), 0);
}

void TestWordListDialogs::results_data()
{
    addDialogColumn();
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("code");
    for (bool ignore : {true, false}) {
        const char *which = ignore ? "ignore" : "user";
        // The code is what exec returns: 1 for an accepted dialog and 0 for a rejected one. Escape
        // rejects the dialog, as CANCEL does.
        QTest::newRow(qPrintable(QStringLiteral("%1 OK").arg(which))) << ignore << "OK" << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1 CANCEL").arg(which))) << ignore << "CANCEL" << 0;
        QTest::newRow(qPrintable(QStringLiteral("%1 Escape").arg(which))) << ignore << "Escape" << 0;
    }
}

void TestWordListDialogs::results()
{
    QFETCH(bool, ignore);
    QFETCH(QString, answer);
    QFETCH(int, code);
    const auto dialog = makeDialog(ignore, {QStringLiteral("a")});
    ModalDriver driver;
    // Runs once exec has opened the modal loop. It first adds "zed" with Return, then answers with
    // the row's button or key.
    driver.handle([&](QWidget *window) {
        lineEdit(dialog.get())->setText(QStringLiteral("zed"));
        QTest::keyClick(lineEdit(dialog.get()), Qt::Key_Return);
        if (answer == QLatin1String("Escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else
            ModalDriver::clickButtonIn(window, answer);
    });
    QCOMPARE(dialog->exec(), code);
    expectAnswered(driver);
    // The added word is in the list even after CANCEL or Escape, so only the exec result tells the
    // caller whether to use the list.
    QCOMPARE(wordList(dialog.get()), (QStringList{"a", "zed"}));
}

TESSORA_TEST(TestWordListDialogs)
#include "tst_wordlistdialogs.moc"
