#include "apptestsupport.h"
#include "codecmenus.h"
#include "documentsaver.h"
#include "encodingstate.h"
#include "filequestionsstub.h"
#include "modaldriver.h"
#include "qarnbasictextedit.h"
#include "readstate.h"
#include "testregistry.h"
#include "textiotestutil.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Save, Save As and the question before the document goes, on a bare
// editor: the encoding questions, what ends up on disk, and what the owner
// is told.
class TestDocumentSaver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void encodingChoices_data();
    void encodingChoices();
    void saveAsChoiceWritesOnce_data();
    void saveAsChoiceWritesOnce();
    void convertAsksAgainNextSave();
    void equateWithoutOwnEntryMarksDefault();
    void newDocumentCodec_data();
    void newDocumentCodec();
    void checkFileSave_data();
    void checkFileSave();
    void failedWriteKeepsEdits();
    void questionsFollowTheOwner();
    void separatorsAndNoBreakSpacesSurvive();

private:
    // "café" read from `doc.txt` in Latin-1, with "ü" typed behind it, to be
    // written in `writeCodec`.
    void loadLatin1Document(const QByteArray &writeCodec);
    void typeText(const QString &text);
    QString path(const QString &name) const { return QDir(folder->path()).filePath(name); }
    static void queue(ModalDriver &driver, const QStringList &answers);
    static QStringList markedEntries(const QMenu *menu);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QarnBasicTextEdit> editor;
    std::unique_ptr<EncodingState> encoding;
    std::unique_ptr<QMenu> readMenu;
    std::unique_ptr<QMenu> writeMenu;
    std::unique_ptr<QMenu> convertMenu;
    std::unique_ptr<CodecMenus> codecMenus;
    std::unique_ptr<FileQuestionsStub> stub;
    FileQuestions *questions = nullptr;
    bool modified = false;
    std::unique_ptr<DocumentSaver> saver;
    // The names the stand-in for the file dialog gives, in turn; an empty
    // name, once they are used up, as a cancelled dialog gives.
    QStringList offeredNames;
    int fileDialogs = 0;
};

namespace {

const QByteArray latin1 = QByteArrayLiteral("ISO-8859-1");
const QByteArray latin1Bytes = QByteArrayLiteral("caf\xe9");
const QString edited = QStringLiteral("caf\u00e9\u00fc");
const QString escape = QStringLiteral("<Escape>");

// The document's text as iconv writes it in `codec`, behind the byte order
// mark the writer always puts before UTF-16.
QByteArray written(const QString &text, const QByteArray &codec)
{
    bool ok = false;
    const QByteArray bytes = TextioTest::iconvOutput("UTF-8", codec, text.toUtf8(), &ok);
    if (!ok)
        return QByteArray("<iconv failed>");
    if (codec == "UTF-16BE")
        return QByteArray("\xfe\xff") + bytes;
    if (codec == "UTF-16LE")
        return QByteArray("\xff\xfe") + bytes;
    return bytes;
}

} // namespace

void TestDocumentSaver::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    editor = std::make_unique<QarnBasicTextEdit>(window.get());
    encoding = std::make_unique<EncodingState>();
    readMenu = std::make_unique<QMenu>();
    writeMenu = std::make_unique<QMenu>();
    convertMenu = std::make_unique<QMenu>();
    codecMenus = std::make_unique<CodecMenus>(*encoding, readMenu.get(), writeMenu.get(), convertMenu.get(),
                                              QPixmap(8, 8));
    // As the window takes the choice made in To Encoding.
    connect(codecMenus->convertToMenu(), &QMenu::triggered, codecMenus.get(), &CodecMenus::writeEntryChosen);
    stub = std::make_unique<FileQuestionsStub>();
    questions = stub.get();
    modified = false;
    // As the window keeps its record of unsaved edits.
    connect(editor.get(), &QPlainTextEdit::modificationChanged, this, [this](bool now) { modified = now; });
    saver = std::make_unique<DocumentSaver>(editor.get(), *encoding, codecMenus.get(), questions, modified,
                                            window.get());
    offeredNames.clear();
    fileDialogs = 0;
    saver->fileNameChooser() = [this](QWidget *parent, const QString &caption, const QString &, const QString &) {
        ++fileDialogs;
        if (parent != window.get() || caption != QLatin1String("Save As ..."))
            return QString();
        return offeredNames.isEmpty() ? QString() : offeredNames.takeFirst();
    };
    lastReadCodec = QByteArrayLiteral("NONE");
}

void TestDocumentSaver::cleanup()
{
    saver.reset();
    stub.reset();
    codecMenus.reset();
    editor.reset();
    window.reset();
    lastReadCodec = QByteArrayLiteral("NONE");
}

void TestDocumentSaver::loadLatin1Document(const QByteArray &writeCodec)
{
    writeFixture(path(QStringLiteral("doc.txt")), latin1Bytes);
    editor->setDocumentText(QString::fromLatin1(latin1Bytes));
    lastReadCodec = latin1;
    codecMenus->setReadCodec(latin1);
    codecMenus->setWriteCodec(writeCodec);
    typeText(QStringLiteral("\u00fc"));
    QVERIFY(modified);
}

void TestDocumentSaver::typeText(const QString &text)
{
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor.get(), &press);
    }
}

void TestDocumentSaver::queue(ModalDriver &driver, const QStringList &answers)
{
    for (const QString &answer : answers) {
        if (answer == escape)
            driver.pressEscape();
        else
            driver.clickButton(answer);
    }
}

QStringList TestDocumentSaver::markedEntries(const QMenu *menu)
{
    QStringList marked;
    for (const QAction *entry : menu->actions()) {
        if (!entry->icon().isNull())
            marked << entry->text();
    }
    return marked;
}

// The document was read as Latin-1 and is to be written as UTF-16BE. Save
// writes over its file, Save As to the name the file dialog gives, which it
// only asks for when the encoding question let it go on.
void TestDocumentSaver::encodingChoices_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QByteArray>("writeCodecAfter");
    QTest::addColumn<bool>("cancelled");

    for (const bool saveAs : {false, true}) {
        const char *command = saveAs ? "Save As" : "Save";
        QTest::addRow("%s, CONVERT", command) << saveAs << QStringList{"CONVERT"} << QByteArray("UTF-16BE") << false;
        QTest::addRow("%s, EQUATE", command) << saveAs << QStringList{"EQUATE"} << latin1 << false;
        QTest::addRow("%s, CHANGE, pick", command)
            << saveAs << QStringList{"CHANGE", "UTF-16LE"} << QByteArray("UTF-16LE") << false;
        QTest::addRow("%s, CHANGE, dismiss", command)
            << saveAs << QStringList{"CHANGE", escape} << QByteArray("UTF-16BE") << false;
        QTest::addRow("%s, CANCEL", command) << saveAs << QStringList{"CANCEL"} << QByteArray("UTF-16BE") << true;
        QTest::addRow("%s, closed", command) << saveAs << QStringList{escape} << QByteArray("UTF-16BE") << true;
    }
}

void TestDocumentSaver::encodingChoices()
{
    QFETCH(bool, saveAs);
    QFETCH(QStringList, answers);
    QFETCH(QByteArray, writeCodecAfter);
    QFETCH(bool, cancelled);

    loadLatin1Document("UTF-16BE");
    const QString doc = path(QStringLiteral("doc.txt"));
    const QString target = saveAs ? path(QStringLiteral("copy.txt")) : doc;
    offeredNames << target;
    QSignalSpy saved(saver.get(), &DocumentSaver::saved);
    ModalDriver driver;
    queue(driver, answers);
    if (saveAs)
        QCOMPARE(saver->saveAs(), !cancelled);
    else
        saver->save(doc);
    expectAnswered(driver);
    QCOMPARE(driver.seen().value(0), saveAs ? QStringLiteral("Save As options") : QStringLiteral("Save edit data"));

    QCOMPARE(fileBytes(target), cancelled ? (saveAs ? QByteArray("<missing>") : latin1Bytes)
                                          : written(edited, writeCodecAfter));
    QCOMPARE(fileBytes(doc), saveAs || cancelled ? latin1Bytes : written(edited, writeCodecAfter));
    QCOMPARE(fileDialogs, saveAs && !cancelled ? 1 : 0);
    QCOMPARE(encoding->writeCodec(), writeCodecAfter);
    QCOMPARE(saver->saveCancelled(), cancelled);
    QCOMPARE(modified, cancelled);
    QCOMPARE(editor->document()->isModified(), cancelled);
    QCOMPARE(saved.count(), cancelled ? 0 : 1);
    if (!cancelled)
        QCOMPARE(saved.at(0).at(0).toString(), target);
    QCOMPARE(lastReadCodec, latin1);
    const QString mark = QString::fromLatin1(writeCodecAfter);
    QCOMPARE(markedEntries(writeMenu.get()), QStringList{mark});
    QCOMPARE(markedEntries(codecMenus->convertToMenu()), QStringList{mark});
}

void TestDocumentSaver::saveAsChoiceWritesOnce_data()
{
    QTest::addColumn<QString>("saveAsName");
    QTest::newRow("saved") << QStringLiteral("copy.txt");
    QTest::newRow("file dialog cancelled") << QString();
}

// SAVE AS in Save's conflict dialog hands the save to Save As. Save must
// not write after it: neither a second time to the new file (asking the
// byte order mark question again) nor to the old file the user chose not to
// overwrite.
void TestDocumentSaver::saveAsChoiceWritesOnce()
{
    QFETCH(QString, saveAsName);
    loadLatin1Document("UTF-8");
    if (!saveAsName.isEmpty()) {
        offeredNames << path(saveAsName);
        stub->answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
    }
    QSignalSpy saved(saver.get(), &DocumentSaver::saved);
    ModalDriver driver;
    driver.clickButton(QStringLiteral("SAVE AS"));
    driver.clickButton(QStringLiteral("CONVERT"));
    saver->save(path(QStringLiteral("doc.txt")));
    expectAnswered(driver);

    QCOMPARE(fileBytes(path(QStringLiteral("doc.txt"))), latin1Bytes);
    QCOMPARE(fileDialogs, 1);
    QCOMPARE(stub->asked().size(), saveAsName.isEmpty() ? 0 : 1);
    QCOMPARE(saver->saveCancelled(), saveAsName.isEmpty());
    QCOMPARE(modified, saveAsName.isEmpty());
    if (saveAsName.isEmpty()) {
        QCOMPARE(saved.count(), 0);
    } else {
        QCOMPARE(fileBytes(path(saveAsName)), written(edited, "UTF-8"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), path(saveAsName));
    }
}

// CONVERT is a choice for one save: the next one asks again.
void TestDocumentSaver::convertAsksAgainNextSave()
{
    loadLatin1Document("UTF-16BE");
    ModalDriver driver;
    driver.clickButton(QStringLiteral("CONVERT"));
    saver->save(path(QStringLiteral("doc.txt")));
    typeText(QStringLiteral("!"));
    driver.clickButton(QStringLiteral("CONVERT"));
    saver->save(path(QStringLiteral("doc.txt")));
    expectAnswered(driver);
    QCOMPARE(driver.seen(), QStringList({"Save edit data", "Save edit data"}));
    QCOMPARE(fileBytes(path(QStringLiteral("doc.txt"))), written(edited + QLatin1Char('!'), "UTF-16BE"));
}

// A locale codec may have no entry of its own in the menus, only the
// " (default)" one (as "System" has); EQUATE then marks that entry and still
// writes in the read codec.
void TestDocumentSaver::equateWithoutOwnEntryMarksDefault()
{
    loadLatin1Document("UTF-16BE");
    const QString locale = QString::fromLatin1(encoding->localeCodec());
    const QString defaultEntry = locale + QStringLiteral(" (default)");
    for (QMenu *menu : {writeMenu.get(), codecMenus->convertToMenu()}) {
        for (QAction *entry : menu->actions()) {
            if (entry->text() == locale)
                menu->removeAction(entry);
        }
    }
    lastReadCodec = encoding->localeCodec();

    ModalDriver driver;
    driver.clickButton(QStringLiteral("EQUATE"));
    QVERIFY(saver->confirmSaveCodec());
    expectAnswered(driver);
    QCOMPARE(encoding->writeCodec(), encoding->localeCodec());
    QCOMPARE(markedEntries(codecMenus->convertToMenu()), QStringList{defaultEntry});
    QCOMPARE(markedEntries(writeMenu.get()), QStringList{defaultEntry});
}

// A document read from no file has no read encoding: Save As asks which to
// write with, and Save (of a document that has a name) offers To Encoding.
void TestDocumentSaver::newDocumentCodec_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("menuEntry");
    QTest::addColumn<QByteArray>("writeCodecAfter");
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("Save As, current") << true << "currentRadioButton" << QString() << latin1 << false;
    QTest::newRow("Save As, other") << true << "chooseRadioButton" << "UTF-16LE" << QByteArray("UTF-16LE")
                                    << false;
    QTest::newRow("Save As, cancel") << true << QString() << QString() << latin1 << true;
    QTest::newRow("Save, pick") << false << QString() << "UTF-16BE" << QByteArray("UTF-16BE") << false;
    // Dismissing the pop-up still writes, in the codec as it was.
    QTest::newRow("Save, dismiss") << false << QString() << escape << latin1 << false;
}

void TestDocumentSaver::newDocumentCodec()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, radio);
    QFETCH(QString, menuEntry);
    QFETCH(QByteArray, writeCodecAfter);
    QFETCH(bool, cancelled);

    codecMenus->setWriteCodec(latin1);
    typeText(edited);
    const QString target = path(QStringLiteral("new.txt"));
    offeredNames << target;
    ModalDriver driver;
    QString offered;
    if (saveAs) {
        driver.handle([&offered, radio](QWidget *dialog) {
            offered = dialog->findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->text();
            if (radio.isEmpty()) {
                ModalDriver::clickButtonIn(dialog, QStringLiteral("CANCEL"));
                return;
            }
            dialog->findChild<QRadioButton *>(radio)->setChecked(true);
            ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
        });
    }
    if (menuEntry == escape)
        driver.pressEscape();
    else if (!menuEntry.isEmpty())
        driver.clickButton(menuEntry);
    if (saveAs)
        saver->saveAs();
    else
        saver->save(target);
    expectAnswered(driver);

    if (saveAs) {
        QCOMPARE(driver.seen().value(0), QStringLiteral("New Write Encoding Selection"));
        QCOMPARE(offered, QStringLiteral("Use the current encoding of ISO-8859-1"));
    }
    QCOMPARE(encoding->writeCodec(), writeCodecAfter);
    QCOMPARE(saver->saveCancelled(), cancelled);
    QCOMPARE(fileBytes(target), cancelled ? QByteArray("<missing>") : written(edited, writeCodecAfter));
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
}

// The question before New, Open or closing a modified document. Whether the
// caller may go on rests on the document having been saved.
void TestDocumentSaver::checkFileSave_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("savedAs");

    const QString doc = QStringLiteral("doc.txt");
    QTest::newRow("Cancel") << doc << QStringList{"Cancel"} << false << QString();
    QTest::newRow("closed") << doc << QStringList{escape} << false << QString();
    QTest::newRow("Discard") << doc << QStringList{"Discard"} << true << QString();
    QTest::newRow("Save") << doc << QStringList{"Save", "EQUATE"} << true << doc;
    QTest::newRow("Save, encoding refused") << doc << QStringList{"Save", "CANCEL"} << false << QString();
    // The writer tells why; the edits are still unsaved.
    QTest::newRow("Save, write failed") << "no-such-folder/doc.txt" << QStringList{"Save", "EQUATE"} << false
                                        << QString();
    QTest::newRow("Save, no name yet") << QString() << QStringList{"Save", "EQUATE"} << true << "copy.txt";
    QTest::newRow("Save as") << doc << QStringList{"Save as", "EQUATE"} << true << "copy.txt";
    QTest::newRow("Save as, file dialog cancelled") << doc << QStringList{"Save as", "EQUATE"} << false
                                                    << QString();
}

void TestDocumentSaver::checkFileSave()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, answers);
    QFETCH(bool, goOn);
    QFETCH(QString, savedAs);

    loadLatin1Document("UTF-16BE");
    if (savedAs == QLatin1String("copy.txt"))
        offeredNames << path(savedAs);
    QSignalSpy saved(saver.get(), &DocumentSaver::saved);
    ModalDriver driver;
    queue(driver, answers);
    QCOMPARE(saver->checkFileSave(fileName.isEmpty() ? QString() : path(fileName)), goOn);
    expectAnswered(driver);
    QCOMPARE(driver.seen().value(0), QStringLiteral("Save Request Dialog"));
    QCOMPARE(saved.count(), savedAs.isEmpty() ? 0 : 1);
    if (!savedAs.isEmpty())
        QCOMPARE(fileBytes(path(savedAs)), written(edited, latin1));
    if (savedAs != QLatin1String("doc.txt"))
        QCOMPARE(fileBytes(path(QStringLiteral("doc.txt"))), latin1Bytes);
    QCOMPARE(modified, savedAs.isEmpty());

    // Nothing left to save: no question.
    if (!modified) {
        ModalDriver none;
        QVERIFY(saver->checkFileSave(path(QStringLiteral("doc.txt"))));
        expectAnswered(none);
    }
}

// The writer's failure is told, the file on disk stays as it was, and the
// document stays modified with nothing said to the owner.
void TestDocumentSaver::failedWriteKeepsEdits()
{
    loadLatin1Document(latin1);
    QSignalSpy saved(saver.get(), &DocumentSaver::saved);
    const QString nowhere = path(QStringLiteral("no-such-folder/doc.txt"));
    saver->save(nowhere);
    QCOMPARE(stub->told().size(), 1);
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(modified);
    QVERIFY(editor->document()->isModified());
    QCOMPARE(saved.count(), 0);
    QVERIFY(!saver->saveCancelled());
}

// The owner may point its questions elsewhere after the saver was made (a
// test's stand-in, the dialogs back): each write asks where they go then.
void TestDocumentSaver::questionsFollowTheOwner()
{
    loadLatin1Document("UTF-8");
    ModalDriver driver;
    driver.clickButton(QStringLiteral("CONVERT"));
    FileQuestionsStub other;
    other.answerUtf8Mark(FileQuestions::Utf8Mark::Write);
    questions = &other;
    saver->save(path(QStringLiteral("doc.txt")));
    expectAnswered(driver);
    QCOMPARE(other.asked().size(), 1);
    QVERIFY(stub->asked().isEmpty());
    QCOMPARE(fileBytes(path(QStringLiteral("doc.txt"))), QByteArray("\xef\xbb\xbf") + written(edited, "UTF-8"));
    questions = stub.get();
}

// toPlainText() would have written a space for the no-break space and a line
// feed for the line separator.
void TestDocumentSaver::separatorsAndNoBreakSpacesSurvive()
{
    const QString text = QStringLiteral("a\u00a0b\u2028c\nd");
    editor->setDocumentText(text);
    lastReadCodec = "UTF-8";
    codecMenus->setWriteCodec("UTF-8");
    typeText(QStringLiteral("\u00a0\u2028"));
    stub->answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
    saver->save(path(QStringLiteral("doc.txt")));
    QCOMPARE(fileBytes(path(QStringLiteral("doc.txt"))), written(text + QStringLiteral("\u00a0\u2028"), "UTF-8"));
}

TESSORA_TEST(TestDocumentSaver)
#include "tst_documentsaver.moc"
