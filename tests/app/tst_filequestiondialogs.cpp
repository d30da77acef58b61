// The reader's and the writer's questions as the program puts them: each in
// its dialog or message box, each button read back as its answer, each
// failure in its window; and each once through the main window, as a user
// meets it.
#include "apptestsupport.h"
#include "filefailure.h"
#include "filequestiondialogs.h"
#include "filesizelimit.h"
#include "modaldriver.h"
#include "programstate.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <memory>

class TestFileQuestionDialogs : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void cleanup();
    void byteOrderMarkAnswers_data();
    void byteOrderMarkAnswers();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void failuresShown_data();
    void failuresShown();
    void askedInMainWindow_data();
    void askedInMainWindow();
    void screenshots();
};

// Needed for the FileFailure data column in failuresShown.
Q_DECLARE_METATYPE(FileFailure)

namespace {

// Button names that stand for keys: the handler presses the key instead of looking for a button
// with that text.
const QString escape = QStringLiteral("<Escape>");
const QString returnKey = QStringLiteral("<Return>");

// Presses `button` in the next modal window, or the key it names; the
// window's class and texts go to `shown`.
void answerWith(ModalDriver &driver, const QString &button, QString *shownClass, QString *shownTexts,
                bool tick = false)
{
    // The lambda copies the pointers. Each caller keeps its strings alive until the modal window
    // has been answered during the call under test.
    driver.handle([=](QWidget *window) {
        *shownClass = QString::fromLatin1(window->metaObject()->className());
        *shownTexts = ModalDriver::textsOf(window);
        // The box is ticked before the button is pressed, so its state is already set when the
        // dialog reads the answer.
        if (tick)
            window->findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
        if (button == escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else if (button == returnKey)
            QTest::keyClick(window, Qt::Key_Return);
        else
            ModalDriver::clickButtonIn(window, button);
    });
}

} // namespace

void TestFileQuestionDialogs::cleanup()
{
    closeWindow();
}

void TestFileQuestionDialogs::byteOrderMarkAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("tick");
    // "follow", "follow always" or "keep" the codec asked for.
    QTest::addColumn<QString>("answer");
    QTest::newRow("YES") << "YES" << false << "follow";
    QTest::newRow("YES, box ticked") << "YES" << true << "follow always";
    // The box counts only with YES.
    QTest::newRow("NO, box ticked") << "NO" << true << "keep";
    QTest::newRow("Escape") << escape << false << "keep";
}

void TestFileQuestionDialogs::byteOrderMarkAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, tick);
    QFETCH(QString, answer);
    // On follow rows the dialog must log its checkbox state, since ignoreMessage fails the test if
    // that message never comes; keep rows set up no such expectation.
    const bool follow = answer.startsWith(QLatin1String("follow"));
    const QString message = QStringLiteral("<p>This file has a byte order mark, UTF-16LE.</p>");
    ModalDriver driver;
    QString shownClass;
    QString shownTexts;
    answerWith(driver, button, &shownClass, &shownTexts, tick);
    if (follow)
        QTest::ignoreMessage(QtDebugMsg, tick ? "dialog show again true" : "dialog show again false");
    FileQuestionDialogs dialogs;
    // followByteOrderMark takes the current read codec, the mark's codec and the message. The
    // driver's handler answers the dialog while this call runs.
    const FileQuestions::MarkAnswer given = dialogs.followByteOrderMark("UTF-8", "UTF-16LE", message);
    expectAnswered(driver);
    QCOMPARE(shownClass, QStringLiteral("UTFBOMDialog"));
    QVERIFY2(shownTexts.contains(message), qPrintable(shownTexts));
    // The two flags are mapped back to the row's words. No row expects "keep, always", so always
    // must be false whenever follow is false, even with the box ticked.
    QCOMPARE(given.follow ? (given.always ? QStringLiteral("follow always") : QStringLiteral("follow"))
                          : (given.always ? QStringLiteral("keep, always") : QStringLiteral("keep")),
             answer);
}

void TestFileQuestionDialogs::messageBoxAnswers_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    const QString utf8 = QStringLiteral("UTF-8 byte order mark");
    QTest::newRow("mark Yes") << utf8 << "Yes" << "write";
    QTest::newRow("mark No") << utf8 << "No" << "omit";
    QTest::newRow("mark Cancel") << utf8 << "Cancel" << "cancel";
    QTest::newRow("mark Escape") << utf8 << escape << "cancel";
    const QString anyway = QStringLiteral("save anyway");
    QTest::newRow("Save Anyway") << anyway << "Save Anyway" << "save";
    QTest::newRow("Cancel") << anyway << "Cancel" << "cancel";
    QTest::newRow("Escape") << anyway << escape << "cancel";
    // Cancel is the default button: Return does not save.
    QTest::newRow("Return") << anyway << returnKey << "cancel";
}

// The writer's two questions are message boxes holding the writer's words,
// set in the paragraph every message of the program has.
void TestFileQuestionDialogs::messageBoxAnswers()
{
    QFETCH(QString, question);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    // The question carries markup, so the exact check below shows that it reaches the box as rich
    // text, wrapped unchanged.
    const QString text = QStringLiteral("The <b>question</b> about the ") + question + QLatin1Char('.');
    ModalDriver driver;
    QString shownClass;
    QString shownTexts;
    answerWith(driver, button, &shownClass, &shownTexts);
    FileQuestionDialogs dialogs;
    QString given;
    if (question == QLatin1String("save anyway")) {
        given = dialogs.confirmSaveAnyway(text) ? QStringLiteral("save") : QStringLiteral("cancel");
    } else {
        // In the order of FileQuestions::Utf8Mark.
        const QStringList marks{QStringLiteral("write"), QStringLiteral("omit"), QStringLiteral("cancel")};
        // The enum's integer value indexes the list, so write is 0, omit 1 and cancel 2; Escape
        // must come back as cancel.
        given = marks.at(int(dialogs.askUtf8Mark(text)));
    }
    expectAnswered(driver);
    QCOMPARE(given, answer);
    QCOMPARE(shownClass, QStringLiteral("QMessageBox"));
    // The texts shown must be exactly the question inside the 12pt paragraph, with nothing added
    // around it.
    QCOMPARE(shownTexts, QStringLiteral("<p style=\"font-size:12pt;\">") + text + QStringLiteral("</p>"));
}

void TestFileQuestionDialogs::failuresShown_data()
{
    QTest::addColumn<FileFailure>("failure");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QStringList>("said");

    // A plain message failure goes to a QMessageBox, with its line breaks kept inside the
    // paragraph.
    QTest::newRow("message") << FileFailure::message(QStringLiteral("Permission to read\nthe file denied.\n"
                                                                    "File not read."))
                             << "QMessageBox"
                             << QStringList{QStringLiteral("<p style=\"font-size:12pt;\">Permission to read\nthe file "
                                                           "denied.\nFile not read.</p>")};
    QTest::newRow("corrupt input") << FileFailure::corruptInput(QStringLiteral("/tmp/some folder/notes.txt"),
                                                                "UTF-8", "windows-1252", false)
                                   << "ReadFailureDialog"
                                   << QStringList{QStringLiteral("CORRUPT INPUT DATA DETECTED"),
                                                  QStringLiteral("The file \u201Cnotes.txt\u201D cannot be read as "
                                                                 "<b>UTF-8</b>"),
                                                  QStringLiteral("They are valid in <b>windows-1252</b>")};
    QTest::newRow("corrupt input, a mark added") << FileFailure::corruptInput(QStringLiteral("/tmp/u.txt"), "UTF-8",
                                                                              "UTF-16BE", true)
                                                 << "ReadFailureDialog"
                                                 << QStringList{QStringLiteral("They are valid in <b>UTF-16BE</b>"),
                                                                QStringLiteral("Saved in it, the file would gain a "
                                                                               "byte order mark at its start.")};
    QTest::newRow("write failed") << FileFailure::writeFailed(QStringLiteral("There is not enough free disk space."),
                                                              QStringLiteral("The file on disk was left as it was."))
                                  << "WriteFailureDialog"
                                  << QStringList{QStringLiteral("FILE WRITE ERROR"),
                                                 QStringLiteral("There is not enough free disk space."),
                                                 QStringLiteral("The file on disk was left as it was.")};
}

void TestFileQuestionDialogs::failuresShown()
{
    QFETCH(FileFailure, failure);
    QFETCH(QString, shownBy);
    QFETCH(QStringList, said);
    ModalDriver driver;
    QString shownClass;
    QString shownTexts;
    answerWith(driver, QStringLiteral("OK"), &shownClass, &shownTexts);
    // tell chooses the window from the kind of failure: message box, read failure dialog or write
    // failure dialog. Each of them is closed with OK.
    FileQuestionDialogs().tell(failure);
    expectAnswered(driver);
    QCOMPARE(shownClass, shownBy);
    for (const QString &words : said)
        QVERIFY2(shownTexts.contains(words), qPrintable(shownTexts));
}

void TestFileQuestionDialogs::askedInMainWindow_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    // Typed at the end of the document read, which is then saved; without
    // it the file is only opened.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QString>("said");
    // The file after the save, or the document after the open, in UTF-8.
    QTest::addColumn<QByteArray>("result");
    // Writes past this many bytes fail during the save; 0: no limit.
    QTest::addColumn<int>("limit");

    // The file starts with a UTF-16LE byte order mark while UTF-8 is chosen, so the dialog asks.
    // YES must leave the document reading "hi".
    QTest::newRow("byte order mark") << QByteArray("UTF-8") << QByteArray("\xFF\xFEh\0i\0", 6) << QString()
                                     << "yesButton" << "UTFBOMDialog"
                                     << "specifying that it is encoded using a UTF-16LE format" << QByteArray("hi") << 0;
    // The read is aimed at the test folder itself; the failure is told in a message box and the
    // document stays empty.
    QTest::newRow("read failure") << QByteArray("ISO-8859-1") << QByteArray("<folder>") << QString() << "OK"
                                  << "QMessageBox" << "is a folder,\nnot a regular file.\nFile not read."
                                  << QByteArray() << 0;
    // The lone high bytes are not valid UTF-8, so the read fails and windows-1252 is offered as
    // the codec they are valid in.
    QTest::newRow("corrupt input") << QByteArray("UTF-8") << QByteArray("Le caf\xE9 de la gare est ferm\xE9 le dimanche.\n")
                                   << QString() << "OK" << "ReadFailureDialog"
                                   << "They are valid in <b>windows-1252</b>" << QByteArray() << 0;
    // Saving as UTF-8 asks about a mark. Yes puts the three mark bytes before the old text and the
    // typed "!".
    QTest::newRow("UTF-8 byte order mark") << QByteArray("UTF-8") << QByteArray("caf\xC3\xA9") << "!" << "Yes"
                                           << "QMessageBox" << "Do you want a BOM written on this file?"
                                           << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9!") << 0;
    // The typed character has no ISO-8859-1 byte, so saving warns; Save Anyway writes it as "?".
    QTest::newRow("save anyway") << QByteArray("ISO-8859-1") << QByteArray("caf\xE9") << QStringLiteral("\u0142") << "Save Anyway"
                                 << "QMessageBox" << "encoding cannot represent every character of this text."
                                 << QByteArray("caf\xE9?") << 0;
    // 100000 typed bytes go past the 60000-byte limit, so the write fails and the file must keep
    // its old "old\n".
    QTest::newRow("write failed") << QByteArray("ISO-8859-1") << QByteArray("old\n")
                                  << QString(100000, QLatin1Char('x')) << "OK" << "WriteFailureDialog"
                                  << "The file on disk was left as it was." << QByteArray("old\n") << 60000;
}

void TestFileQuestionDialogs::askedInMainWindow()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, shownBy);
    QFETCH(QString, said);
    QFETCH(QByteArray, result);
    QFETCH(int, limit);
    QVERIFY(openWindow());
    QString path = folder->path();
    // The folder row opens the fixture's own folder path; every other row writes the bytes to
    // file.txt first.
    if (bytes != "<folder>")
        path = writeFile(QStringLiteral("file.txt"), bytes);
    // Both codecs are set, so the open and the save both use the row's codec.
    probe().codecMenus()->setReadCodec(codec);
    probe().codecMenus()->setWriteCodec(codec);

    ModalDriver driver;
    QString shownClass;
    QString shownTexts;
    answerWith(driver, button, &shownClass, &shownTexts);
    // Only the mark dialog logs, and its box is never ticked here, so the "false" message is the
    // one expected.
    if (shownBy == QLatin1String("UTFBOMDialog"))
        QTest::ignoreMessage(QtDebugMsg, "dialog show again false");
    // Without typed text only the open is checked, against the document's text as UTF-8; after a
    // failed read the document must be empty.
    if (typed.isEmpty()) {
        window->openFile(path);
        QCOMPARE(editor()->toPlainText().toUtf8(), result);
    } else {
        {
            // The open is checked under a separate driver with no handlers; the row's question
            // belongs to the save that follows.
            ModalDriver quiet;
            window->openFile(path);
            expectAnswered(quiet);
        }
        QCOMPARE(probe().currentFileName(), path);
        QTextCursor cursor(editor()->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(typed);
        // The limit object exists only for rows with a limit, and it is reset right after the save
        // so that it spans only that write.
        std::unique_ptr<FileSizeLimit> limited;
        if (limit > 0)
            limited = std::make_unique<FileSizeLimit>(rlim_t(limit));
        probe().action("actionSave")->trigger();
        limited.reset();
        // For the write failure row, the file must still hold its old bytes.
        QCOMPARE(fileBytes(path), result);
    }
    expectAnswered(driver);
    QCOMPARE(shownClass, shownBy);
    QVERIFY2(shownTexts.contains(said), qPrintable(shownTexts));
}

// Renders the writer's message boxes to PNG files for a look by eye; runs
// only when asked to.
void TestFileQuestionDialogs::screenshots()
{
    const QString folder = qEnvironmentVariable("TESSORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set TESSORA_SCREENSHOT_DIR to render the message boxes");
    ModalDriver driver;
    // grabAs makes one handler per box. The handler copies folder and name, so it stays valid
    // after grabAs returns.
    const auto grabAs = [&folder](const QString &name) {
        return [folder, name](QWidget *window) {
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
            // Cancel closes each box; the answers are not checked here.
            ModalDriver::clickButtonIn(window, QStringLiteral("Cancel"));
        };
    };
    // Handlers are registered in the order the two boxes open below: the mark question first, then
    // the warning.
    driver.handle(grabAs(QStringLiteral("Utf8ByteOrderMarkQuestion")));
    driver.handle(grabAs(QStringLiteral("UnencodableWarning")));
    FileQuestionDialogs dialogs;
    dialogs.askUtf8Mark(QStringLiteral("You are writing this text file with UTF-8 encoding. Do you want a BOM "
                                       "written on this file?"));
    dialogs.confirmSaveAnyway(QStringLiteral("The <b>ISO-8859-1</b> encoding cannot represent every character of "
                                             "this text. Do you want to save anyway?"));
    expectAnswered(driver);
}

TESSORA_TEST(TestFileQuestionDialogs)
#include "tst_filequestiondialogs.moc"
