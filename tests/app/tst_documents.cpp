#include "apptestsupport.h"
#include "checkfilesavedialog.h"
#include "windowfixture.h"
#include "modaldriver.h"
#include "programstate.h"
#include "spellchecker.h"
#include "tessorahelpmainwindow.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// New, Open, the recent documents, the command-line file, closing, and the
// unsaved-changes prompt in front of each of them.
class TestDocuments : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveRequestCodes_data();
    void saveRequestCodes();
    void promptGuardsUnsavedText_data();
    void promptGuardsUnsavedText();
    void unmodifiedDocumentAsksNothing();

    void reminderEndings_data();
    void reminderEndings();
    void reminderSilencedForSession();

    void newKeepsCodecsAndRecentList();
    void openLoadsDocument();
    void blockBreakCharacterFoundAnywhere_data();
    void blockBreakCharacterFoundAnywhere();
    void cancelledOpenKeepsModifiedText();
    void commandLineOpenNotRecorded();
    void eachWayOfOpening_data();
    void eachWayOfOpening();

    void failedRecentEntryForgotten_data();
    void failedRecentEntryForgotten();
    void recentEntryOutlivesItsOwnTrigger();

    void closeRemovesHelpWindowEvenWhenCancelled();

private:
    void loadModifiedDocument();
    QStringList storedRecentFiles() const;
    QStringList recentMenuTexts() const;
};

namespace {

const QByteArray latin1 = QByteArrayLiteral("ISO-8859-1");

} // namespace

// Runs once for the whole case, before any window exists, so every window in the tests uses the
// program's settings store.
void TestDocuments::initTestCase()
{
    useProgramSettings();
}

// Every window starts from an empty settings store; its settings are loaded
// at once so that their deferred loading cannot refill the recent menu in
// the middle of a test.
void TestDocuments::init()
{
    QVERIFY(openWindow(WindowOptions().fileDialogStandIns()));
}

void TestDocuments::cleanup()
{
    closeWindow();
}

// A Latin-1 document read and written as Latin-1, so saving asks neither an
// encoding nor a byte order mark question; then edited.
void TestDocuments::loadModifiedDocument()
{
    // Both codecs are set before the file is read, so it is read as Latin-1 and a later Save needs
    // no conversion.
    probe().codecMenus()->setReadCodec(latin1);
    probe().codecMenus()->setWriteCodec(latin1);
    // The document sits in its own subfolder so that the "Save write fails" rows can delete that
    // folder and make the next write fail.
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("docs")));
    // openFile is the start-up way of opening; commandLineOpenNotRecorded shows it asks nothing
    // and records nothing, so no driver is needed here and the recent list stays empty.
    window->openFile(writeFile(QStringLiteral("docs/doc.txt"), "old\n"));
    // A fresh cursor stands at position 0, so the insert gives "edited old\n", the text that the
    // refused-prompt checks compare against.
    editor()->textCursor().insertText(QStringLiteral("edited "));
    QVERIFY(probe().documentModified());
}

QStringList TestDocuments::storedRecentFiles() const
{
    // Reads the persisted list straight from QSettings, so the tests see what was written, not
    // only what the menu shows.
    return QSettings().value(recentFilesKey).toStringList();
}

QStringList TestDocuments::recentMenuTexts() const
{
    // Entries come back in menu order; recentEntryOutlivesItsOwnTrigger shows the newest file
    // comes first.
    QStringList texts;
    for (const QAction *entry : probe().recentFiles().menu()->actions())
        texts << entry->text();
    return texts;
}


void TestDocuments::saveRequestCodes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    // The button object names do not follow the codes.
    QTest::newRow("Save") << QStringLiteral("pushButton_3") << 1;
    QTest::newRow("Save as") << QStringLiteral("pushButton_2") << 2;
    QTest::newRow("Discard") << QStringLiteral("pushButton_4") << 3;
    QTest::newRow("Cancel") << QStringLiteral("pushButton") << 0;
    // An empty name means no button is clicked: Escape rejects the dialog, and exec gives 0, the
    // same code as Cancel.
    QTest::newRow("Escape") << QString() << 0;
}

void TestDocuments::saveRequestCodes()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    checkFileSaveDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Request Dialog"));
    // The data tag is also the expected button label, so a tag such as "Save as" has to match the
    // button text exactly.
    if (!button.isEmpty())
        QCOMPARE(dialog.findChild<QAbstractButton *>(button)->text(),
                 QString::fromUtf8(QTest::currentDataTag()));
    ModalDriver driver;
    if (button.isEmpty())
        driver.pressEscape();
    else
        driver.clickButton(button);
    // exec blocks here while the driver answers the dialog, and its return value is the code being
    // checked.
    QCOMPARE(dialog.exec(), code);
    expectAnswered(driver);
}

// After each answer of the prompt, either the command went on (the old text
// is gone) or the edited text is still there, unsaved and marked modified.
void TestDocuments::promptGuardsUnsavedText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("writeCodec");
    // The buttons clicked in turn, one for each dialog that appears: first the save prompt, then
    // any error or encoding question.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("saveAsName");
    QTest::addColumn<bool>("goesOn");
    // What the document's file must hold afterwards; "<missing>" marks the row that deletes the
    // file's folder, so the final comparison expects fileBytes to give that same marker.
    QTest::addColumn<QByteArray>("docOnDisk");

    struct Row
    {
        const char *name;
        QByteArray writeCodec;
        QStringList answers;
        QString saveAsName;
        bool goesOn;
        QByteArray docOnDisk;
    };
    const QByteArray old = "old\n";
    const QByteArray edited = "edited old\n";
    const Row rows[] = {
        {"Cancel", latin1, {"Cancel"}, QString(), false, old},
        {"Discard", latin1, {"Discard"}, QString(), true, old},
        {"Save", latin1, {"Save"}, QString(), true, edited},
        {"Save write fails", latin1, {"Save", "OK"}, QString(), false, "<missing>"},
        {"Save as", latin1, {"Save as"}, "copy.txt", true, old},
        {"Save as, file dialog cancelled", latin1, {"Save as"}, QString(), false, old},
        {"Save as, write fails", latin1, {"Save as", "OK"}, "no/such/folder.txt", false, old},
        {"Save, encoding refused", "UTF-16BE", {"Save", "CANCEL"}, QString(), false, old},
        {"Save, SAVE AS refused", "UTF-16BE", {"Save", "SAVE AS", "CANCEL"}, QString(), false, old},
        {"Save, SAVE AS file dialog cancelled", "UTF-16BE", {"Save", "SAVE AS", "CONVERT"}, QString(),
         false, old},
    };
    // Each row runs under each of the three commands: 10 rows times 3 gives 30 rows, tagged like
    // "open: Save as".
    for (const char *command : {"new", "open", "close"}) {
        for (const Row &row : rows) {
            QTest::addRow("%s: %s", command, row.name)
                << QString::fromLatin1(command) << row.writeCodec << row.answers << row.saveAsName
                << row.goesOn << row.docOnDisk;
        }
    }
}

void TestDocuments::promptGuardsUnsavedText()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, writeCodec);
    QFETCH(QStringList, answers);
    QFETCH(QString, saveAsName);
    QFETCH(bool, goesOn);
    QFETCH(QByteArray, docOnDisk);

    loadModifiedDocument();
    // Set after loading so the read codec stays Latin-1; only the write codec changes for the
    // UTF-16BE rows.
    probe().codecMenus()->setWriteCodec(writeCodec);
    // Silences the encoding reminder so that Open's first dialog is the save prompt that the
    // answers are meant for.
    probe().showEncodingReminder() = false;
    const QString docPath = probe().currentFileName();
    // A file in a folder that no longer exists cannot be written.
    if (docOnDisk == "<missing>")
        QVERIFY(QFileInfo(docPath).dir().removeRecursively());
    // Queued as a full path in the temporary folder; "no/such/folder.txt" points into folders that
    // do not exist, so that write fails.
    if (!saveAsName.isEmpty())
        offeredSaveNames << QDir(folder->path()).filePath(saveAsName);
    // Always queued; only the "open" command takes it, and it is what that command's text becomes
    // when it goes on.
    offeredOpenNames << writeFile(QStringLiteral("other.txt"), "other");

    ModalDriver driver;
    for (const QString &answer : qAsConst(answers))
        driver.clickButton(answer);
    bool closed = false;
    // close() returns whether the window accepted closing, which stands for "went on" in the close
    // rows.
    if (command == QLatin1String("new"))
        probe().newDocument();
    else if (command == QLatin1String("open"))
        probe().open();
    else
        closed = window->close();
    expectAnswered(driver);

    const QString text = editor()->toPlainText();
    if (goesOn) {
        if (command == QLatin1String("new"))
            QCOMPARE(text, QString());
        else if (command == QLatin1String("open"))
            QCOMPARE(text, QStringLiteral("other"));
        else
            QVERIFY(closed);
    } else {
        QCOMPARE(text, QStringLiteral("edited old\n"));
        QVERIFY(probe().documentModified());
        QVERIFY(!closed);
        // When the prompt stops the command, the open file dialog is never shown, so no dialog
        // count is recorded.
        QCOMPARE(openDialogs, 0);
    }
    // Save writes the edited text over the file, while Save as writes the copy and leaves the
    // original "old\n".
    QCOMPARE(fileBytes(docPath), docOnDisk);
}

void TestDocuments::unmodifiedDocumentAsksNothing()
{
    probe().showEncodingReminder() = false;
    probe().codecMenus()->setReadCodec(latin1);
    offeredOpenNames << writeFile(QStringLiteral("a.txt"), "a") << writeFile(QStringLiteral("b.txt"), "b");
    // Nothing is queued: an unmodified document must raise no prompt across Open, New, Open, a
    // recent entry and close.
    ModalDriver driver;
    probe().open();
    probe().newDocument();
    QCOMPARE(editor()->toPlainText(), QString());
    probe().open();
    // After opening a.txt and then b.txt, the last menu entry is the older a.txt, which is why the
    // text becomes "a".
    probe().recentFiles().menu()->actions().last()->trigger();
    QCOMPARE(editor()->toPlainText(), QStringLiteral("a"));
    QVERIFY(window->close());
    expectAnswered(driver);
}

void TestDocuments::reminderEndings_data()
{
    QTest::addColumn<QByteArray>("readCodec");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("ending");

    // The expected wording follows the machine's locale codec, so the locale rows build their
    // ending from its name at run time.
    const QByteArray locale = QTextCodec::codecForLocale()->name();
    const QString localeEnding = QStringLiteral(
        "<b>%1</b> (locale operating system encoding). If some other encoding such as UTF-8 is "
        "desired then cancel opening the text file and select the menu item<br /><b>File->Read File "
        "Encoding</b><br /> and choose the correct encoding before attempting to open the file.</p>")
                                     .arg(QString::fromLatin1(locale));
    // Any codec other than the locale one gives this second wording, which names the codec and
    // suggests the locale codec instead.
    const QString otherEnding = QStringLiteral(
        "<b>ISO-8859-1</b> encoding If some other encoding such as System (locale operating system "
        "encoding) is desired then cancel opening the text file and select the menu item<br />"
        "<b>File->Read File Encoding</b><br /> and choose the correct encoding before attempting "
        "to open the file.</p>");
    QTest::newRow("locale codec, OK") << locale << "OK" << localeEnding;
    QTest::newRow("locale codec, CANCEL") << locale << "CANCEL" << localeEnding;
    QTest::newRow("other codec, OK") << latin1 << "OK" << otherEnding;
    QTest::newRow("other codec, CANCEL") << latin1 << "CANCEL" << otherEnding;
}

// CANCEL ends Open before the save prompt: the modified document is not even
// asked about.
void TestDocuments::reminderEndings()
{
    QFETCH(QByteArray, readCodec);
    QFETCH(QString, answer);
    QFETCH(QString, ending);

    loadModifiedDocument();
    // Set after loading, so the reminder that Open shows names this codec.
    probe().codecMenus()->setReadCodec(readCodec);
    offeredOpenNames << writeFile(QStringLiteral("other.txt"), "other");
    QString message;
    ModalDriver driver;
    // The reminder is handled by a callback, which can read the message label before clicking the
    // chosen button.
    driver.handle([&message, answer](QWidget *box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Encoding Reminder"));
        message = box->findChild<QLabel *>(QStringLiteral("messageLabel"))->text();
        ModalDriver::clickButtonIn(box, answer);
    });
    // OK lets Open go on to the save prompt for the modified text, answered Discard; after CANCEL
    // nothing more is asked.
    if (answer == QLatin1String("OK"))
        driver.clickButton(QStringLiteral("Discard"));
    probe().open();
    expectAnswered(driver);

    QVERIFY2(message.startsWith(QStringLiteral("<p style=\"font-size:12pt;\">The text file will be "
                                               "opened with ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(ending), qPrintable(message));
    // The file dialog is shown only after OK; CANCEL ends Open before it.
    QCOMPARE(openDialogs, answer == QLatin1String("OK") ? 1 : 0);
    QCOMPARE(editor()->toPlainText(),
             answer == QLatin1String("OK") ? QStringLiteral("other") : QStringLiteral("edited old\n"));
}

void TestDocuments::reminderSilencedForSession()
{
    offeredOpenNames << writeFile(QStringLiteral("a.txt"), "a") << writeFile(QStringLiteral("b.txt"), "b");
    ModalDriver driver;
    // The reminder is left on from init; ticking its check box before OK is what should keep the
    // second Open from showing it again.
    driver.handle([](QWidget *box) {
        box->findChild<QCheckBox *>()->setChecked(true);
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    });
    probe().open();
    probe().open();
    expectAnswered(driver);
    // "b" shows both opens went through, with only the one reminder handled.
    QCOMPARE(editor()->toPlainText(), QStringLiteral("b"));
}

void TestDocuments::newKeepsCodecsAndRecentList()
{
    probe().showEncodingReminder() = false;
    probe().codecMenus()->setReadCodec(latin1);
    // A write codec unlike the read codec, so the check after New can show that it is kept.
    probe().codecMenus()->setWriteCodec("UTF-16BE");
    offeredOpenNames << writeFile(QStringLiteral("doc.txt"), "text");
    probe().open();
    QCOMPARE(lastReadCodec, latin1);
    probe().printSetup().setHeaderEnabled(true);
    probe().printSetup().setFooterEnabled(true);
    probe().spelling()->ignoreWord(QStringLiteral("word"));
    editor()->insertText(QStringLiteral("typed"));
    // Typing makes one undo step, so the later empty history shows that New cleared it.
    QCOMPARE(editor()->history().stepCursors().size(), 1);
    // Cleared by hand so that New raises no save prompt.
    probe().documentModified() = false;
    const QStringList recent = storedRecentFiles();

    probe().newDocument();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor: New File"));
    QCOMPARE(probe().currentFileName(), QString());
    QCOMPARE(editor()->toPlainText(), QString());
    // New sets lastReadCodec to "NONE" while both codec menus keep their choices.
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
    QCOMPARE(probe().encoding().readCodec(), latin1);
    QCOMPARE(probe().encoding().writeCodec(), QByteArray("UTF-16BE"));
    QVERIFY(!probe().printSetup().headerEnabled());
    QVERIFY(!probe().printSetup().footerEnabled());
    QVERIFY(!probe().documentModified());
    QVERIFY(probe().spelling()->ignoreWords().isEmpty());
    QVERIFY(editor()->history().stepCursors().isEmpty());
    QCOMPARE(editor()->history().currentStep(), -1);
    QCOMPARE(storedRecentFiles(), recent);
    // The one entry is doc.txt from the Open above; New neither adds nor removes entries.
    QCOMPARE(recentMenuTexts().size(), 1);
    // With an empty document, each of these editing and searching actions must be disabled.
    for (const char *name : {"actionUndo", "actionRedo", "actionCut", "actionCopy", "actionSelect_All",
                             "actionReplace", "actionFind_Next", "actionHighlight", "actionDelete"})
        QVERIFY2(!probe().action(name)->isEnabled(), name);
}

void TestDocuments::openLoadsDocument()
{
    probe().showEncodingReminder() = false;
    probe().codecMenus()->setReadCodec(latin1);
    probe().spelling()->ignoreWord(QStringLiteral("word"));
    editor()->insertText(QStringLiteral("typed"));
    QCOMPARE(editor()->history().stepCursors().size(), 1);
    probe().documentModified() = false;
    // Leaves a selected match so the check after Open can show the selection was dropped.
    probe().findNext(QStringLiteral("typed"), false, false, false);
    QVERIFY(probe().findReplace().isMatchSelected());
    // The name holds é as UTF-8, while the content holds é as the Latin-1 byte 0xE9 and a CRLF
    // line end; the expected text has é and a plain "\n".
    const QString path = writeFile(QStringLiteral("caf\xc3\xa9.txt"), "caf\xe9\r\nend");
    offeredOpenNames << path;
    probe().open();

    QCOMPARE(editor()->toPlainText(), QStringLiteral("caf\u00e9\nend"));
    QCOMPARE(probe().currentFileName(), path);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor: ") + path);
    QCOMPARE(lastReadCodec, latin1);
    QVERIFY(!probe().documentModified());
    QVERIFY(!probe().findReplace().isMatchSelected());
    QVERIFY(probe().spelling()->ignoreWords().isEmpty());
    QVERIFY(editor()->history().stepCursors().isEmpty());
    QCOMPARE(editor()->history().currentStep(), -1);
    // Only the File menu's Open records the file; the store started empty.
    QCOMPARE(storedRecentFiles(), QStringList{path});
    QVERIFY(probe().recentFiles().menu()->menuAction()->isVisible());
    QVERIFY(probe().action("actionSelect_All")->isEnabled());
    QVERIFY(probe().action("actionFind_Next")->isEnabled());
    QVERIFY(!probe().action("actionUndo")->isEnabled());
}

void TestDocuments::blockBreakCharacterFoundAnywhere_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("character");
    // The search goes through the text by chunks of 256 characters, then
    // through the rest: the first and last of a chunk, and the last of the
    // rest of a text of 600. The open's own search is tested on the opener.
    for (const int at : {0, 255, 256, 599}) {
        // Odd positions get U+FDD0 and even ones U+2029: 0 and 256 give U+2029, while 255 and 599
        // give U+FDD0.
        const int character = at % 2 ? 0xFDD0 : 0x2029;
        QTest::addRow("paste, U+%X at %d", character, at) << at << character;
    }
}

// The editor's document would turn U+2029 or U+FDD0 into a line break
// wherever it stands in a text: the user is asked first.
void TestDocuments::blockBreakCharacterFoundAnywhere()
{
    QFETCH(int, at);
    QFETCH(int, character);
    QString text(600, QLatin1Char('x'));
    // The rest of the text is plain 'x', so the one marked character is the only reason for a
    // question.
    text[at] = QChar(ushort(character));
    QStringList asked;
    ModalDriver driver;
    driver.handle([&asked](QWidget *question) {
        asked << ModalDriver::textsOf(question);
        ModalDriver::clickButtonIn(question, QStringLiteral("Cancel"));
    });
    QApplication::clipboard()->setText(text);
    // Pasting is the path under test; the opener's own check is covered in TestDocumentOpener.
    probe().action("actionPaste")->trigger();
    expectAnswered(driver);
    QCOMPARE(asked.size(), 1);
    // Builds a name such as "U+FDD0" in upper-case hex, which the question text must contain.
    const QString named = QStringLiteral("U+") + QString::number(character, 16).toUpper();
    QVERIFY2(asked.first().contains(named), qPrintable(asked.first()));
    // Cancel refuses the whole paste, so the empty editor stays empty.
    QVERIFY(editor()->toPlainText().isEmpty());
}

void TestDocuments::cancelledOpenKeepsModifiedText()
{
    loadModifiedDocument();
    probe().showEncodingReminder() = false;
    const QString path = probe().currentFileName();
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Discard"));
    probe().open();
    expectAnswered(driver);
    // The dialog was still shown once, after the prompt was answered.
    QCOMPARE(openDialogs, 1);
    QCOMPARE(editor()->toPlainText(), QStringLiteral("edited old\n"));
    QVERIFY(probe().documentModified());
    QCOMPARE(probe().currentFileName(), path);
}

// Start-up opens it before the window is shown: no reminder, no prompt, and
// no entry in the recent documents.
void TestDocuments::commandLineOpenNotRecorded()
{
    loadModifiedDocument();
    const QString path = writeFile(QStringLiteral("arg.txt"), "argument");
    // Nothing is queued: the modified text is replaced without a prompt.
    ModalDriver driver;
    window->openFile(path);
    expectAnswered(driver);
    QCOMPARE(editor()->toPlainText(), QStringLiteral("argument"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor: ") + path);
    // Both this file and the fixture's document were opened with openFile, so nothing was ever
    // recorded.
    QVERIFY(storedRecentFiles().isEmpty());
    QVERIFY(recentMenuTexts().isEmpty());
    QVERIFY(!probe().recentFiles().menu()->menuAction()->isVisible());
}

void TestDocuments::eachWayOfOpening_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("accept");
    for (const char *way : {"start file", "Open", "recent document"}) {
        for (const bool accept : {true, false})
            QTest::addRow("%s, %s", way, accept ? "opened" : "declined") << QString::fromLatin1(way) << accept;
    }
}

// A file whose noncharacter becomes a line break, put to the user by each of
// the three ways of opening it. Declined, the old document stays with the
// codec it was read in; opened, only the File menu's ways start a new ignore
// list and record the file.
void TestDocuments::eachWayOfOpening()
{
    QFETCH(QString, way);
    QFETCH(bool, accept);
    probe().showEncodingReminder() = false;
    // old.txt is read as Latin-1, then the menu switches to UTF-8, so a declined open can be seen
    // to leave lastReadCodec as Latin-1.
    probe().codecMenus()->setReadCodec(latin1);
    const QString old = writeFile(QStringLiteral("old.txt"), "old");
    window->openFile(old);
    probe().codecMenus()->setReadCodec("UTF-8");
    // The bytes EF B7 90 are U+FDD0 in UTF-8, which raises the line-break question.
    const QString path = writeFile(QStringLiteral("odd.txt"), "a\xEF\xB7\x90" "b");
    probe().spelling()->setIgnoreWords({QStringLiteral("ignored")});
    if (way == QLatin1String("recent document"))
        probe().recentFiles().add(path);
    const QStringList recentBefore = storedRecentFiles();

    ModalDriver driver;
    // The line-break question is the only dialog, since the reminder is off and the old document
    // is unmodified.
    driver.clickButton(accept ? QStringLiteral("Open") : QStringLiteral("Cancel"));
    if (way == QLatin1String("start file")) {
        window->openFile(path);
    } else if (way == QLatin1String("Open")) {
        offeredOpenNames << path;
        probe().open();
    } else {
        probe().recentFiles().menu()->actions().first()->trigger();
    }
    expectAnswered(driver);

    const bool fromMenu = way != QLatin1String("start file");
    if (accept) {
        QCOMPARE(probe().currentFileName(), path);
        // The noncharacter has become a line break, and the document is marked modified because
        // its text no longer matches the file.
        QCOMPARE(probe().documentText(), QStringLiteral("a\nb"));
        QVERIFY(editor()->document()->isModified());
        QCOMPARE(lastReadCodec, QByteArray("UTF-8"));
        // Only Open and the recent menu start a new ignore list; the start file keeps "ignored".
        QCOMPARE(probe().spelling()->ignoreWords().isEmpty(), fromMenu);
        QCOMPARE(storedRecentFiles(), fromMenu ? QStringList{path} : recentBefore);
    } else {
        QCOMPARE(probe().currentFileName(), old);
        QCOMPARE(probe().documentText(), QStringLiteral("old"));
        QCOMPARE(lastReadCodec, latin1);
        QCOMPARE(probe().spelling()->ignoreWords(), QStringList{QStringLiteral("ignored")});
        QCOMPARE(storedRecentFiles(), recentBefore);
    }
}

void TestDocuments::failedRecentEntryForgotten_data()
{
    QTest::addColumn<bool>("onlyEntry");
    QTest::newRow("one of two") << false;
    QTest::newRow("only entry") << true;
}

// The reader reports the missing file; the entry then leaves the menu and
// the setting. A menu that lost its last entry stays until the next rebuild.
void TestDocuments::failedRecentEntryForgotten()
{
    QFETCH(bool, onlyEntry);
    probe().showEncodingReminder() = false;
    const QString kept = writeFile(QStringLiteral("kept.txt"), "kept");
    const QString gone = writeFile(QStringLiteral("gone.txt"), "gone");
    if (!onlyEntry)
        offeredOpenNames << kept;
    offeredOpenNames << gone;
    // Each Open takes one queued name, so this opens every file in turn; gone.txt opens last and
    // becomes the first menu entry.
    while (!offeredOpenNames.isEmpty())
        probe().open();
    // openFile records nothing, so the menu still holds only the files opened above.
    loadModifiedDocument();
    QVERIFY(QFile::remove(gone));

    ModalDriver driver;
    driver.clickButton(QStringLiteral("Discard"));
    // Discard answers the save prompt for the edited text; OK closes the report that gone.txt
    // could not be opened.
    driver.clickButton(QStringLiteral("OK"));
    probe().recentFiles().menu()->actions().first()->trigger();
    expectAnswered(driver);

    const QStringList remaining = onlyEntry ? QStringList() : QStringList{kept};
    QCOMPARE(recentMenuTexts(), remaining);
    QCOMPARE(storedRecentFiles(), remaining);
    // The menu action stays visible even when it has lost its last entry.
    QVERIFY(probe().recentFiles().menu()->menuAction()->isVisible());
    QCOMPARE(editor()->toPlainText(), QStringLiteral("edited old\n"));
}

// Opening a recent document rebuilds the menu while the chosen entry's
// triggered() signal is still being delivered; the entry may only go once
// that delivery is over.
void TestDocuments::recentEntryOutlivesItsOwnTrigger()
{
    probe().showEncodingReminder() = false;
    offeredOpenNames << writeFile(QStringLiteral("a.txt"), "a") << writeFile(QStringLiteral("b.txt"), "b");
    probe().open();
    probe().open();
    // The last entry is a.txt, the older of the two opens.
    QPointer<QAction> chosen = probe().recentFiles().menu()->actions().last();
    QCOMPARE(chosen->data().toString(), QDir(folder->path()).filePath(QStringLiteral("a.txt")));

    chosen->trigger();
    QCOMPARE(editor()->toPlainText(), QStringLiteral("a"));
    // The action still exists after its own trigger, though it is no longer in the rebuilt menu;
    // its deletion waits for the event loop.
    QVERIFY(chosen);
    QVERIFY(!probe().recentFiles().menu()->actions().contains(chosen.data()));
    // Delivers the pending deferred deletions, after which the old action must be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!chosen);
    // The rebuilt menu again holds a.txt and b.txt.
    QCOMPARE(recentMenuTexts().size(), 2);
}

void TestDocuments::closeRemovesHelpWindowEvenWhenCancelled()
{
    loadModifiedDocument();
    // Points the help windows at the quick help project so that the search action can open one.
    useQuickHelpProject(probe().helpWindows());
    probe().action("actionContent_Search")->trigger();
    QPointer<TessoraHelpMainWindow> help = probe().helpWindows()->window();
    QVERIFY(help);

    ModalDriver driver;
    // Cancel refuses closing, but the help window has already been removed by then.
    driver.clickButton(QStringLiteral("Cancel"));
    QVERIFY(!window->close());
    expectAnswered(driver);
    QVERIFY(!help);
    QVERIFY(!probe().helpWindows()->window());
    QCOMPARE(editor()->toPlainText(), QStringLiteral("edited old\n"));
    // The menu shows the window gone, and one trigger brings it back.
    QVERIFY(!probe().action("actionContent_Search")->isChecked());
    probe().action("actionContent_Search")->trigger();
    QVERIFY(probe().helpWindows()->window());
}

// Registers the class with the test registry so that it runs with the others.
TESSORA_TEST(TestDocuments)
#include "tst_documents.moc"
