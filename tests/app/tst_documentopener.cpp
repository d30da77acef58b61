#include "apptestsupport.h"
#include "documentopener.h"
#include "encodingstate.h"
#include "filequestionsstub.h"
#include "modaldriver.h"
#include "readstate.h"
#include "testregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Opening a file without a window: what is read with the read codec, the
// questions before the text becomes the document, and lastReadCodec after
// each outcome.
class TestDocumentOpener : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void questionsFollowTheOwner();

private:
    QString path(const QString &name) const { return QDir(folder->path()).filePath(name); }

    std::unique_ptr<QTemporaryDir> folder;
    EncodingState encoding;
    std::unique_ptr<FileQuestionsStub> stub;
    // Set once the opener is made: it must look the questions up at each
    // open, as the window's stand-ins are swapped in after it is built.
    FileQuestions *questions = nullptr;
    bool showReminder = false;
    std::unique_ptr<DocumentOpener> opener;
};

namespace {

using Result = DocumentOpener::Result;

const QByteArray before = QByteArrayLiteral("ISO-8859-1");

} // namespace

void TestDocumentOpener::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    encoding = EncodingState();
    questions = nullptr;
    showReminder = false;
    opener = std::make_unique<DocumentOpener>(encoding, questions, showReminder);
    stub = std::make_unique<FileQuestionsStub>();
    questions = stub.get();
    // The codec of the document open before.
    lastReadCodec = before;
}

void TestDocumentOpener::cleanup()
{
    opener.reset();
    stub.reset();
    folder.reset();
}

void TestDocumentOpener::outcomes_data()
{
    QTest::addColumn<QByteArray>("codec");
    // The file's bytes; "<missing>" for no file, "<folder>" for a folder.
    QTest::addColumn<QByteArray>("bytes");
    // The buttons clicked on the questions, in turn.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("lineEnds");

    const QStringList none;
    const QStringList open{QStringLiteral("Open")};
    const QStringList cancel{QStringLiteral("Cancel")};
    const int crlf = int(LineEnds::CrLf);
    const int lf = int(LineEnds::Lf);
    QTest::newRow("plain UTF-8") << QByteArray("UTF-8") << QByteArray("caf\xC3\xA9\r\nx\r\n") << none
                                 << int(Result::Opened) << QStringLiteral("caf\u00E9\nx\n") << false << crlf;
    QTest::newRow("U+2029 opened") << QByteArray("UTF-8") << QByteArray("a\xE2\x80\xA9" "b") << open
                                   << int(Result::Opened) << QStringLiteral("a\u2029b") << true << lf;
    QTest::newRow("U+FDD0 declined") << QByteArray("UTF-8") << QByteArray("a\xEF\xB7\x90" "b") << cancel
                                     << int(Result::Declined) << QString() << true << lf;
    QTest::newRow("save difference opened")
        << QByteArray("EUC-JP") << QByteArray("\x8F\xA2\xF1") << open << int(Result::Opened)
        << QStringLiteral("\u2116") << false << lf;
    QTest::newRow("save difference declined")
        << QByteArray("EUC-JP") << QByteArray("\x8F\xA2\xF1") << cancel << int(Result::Declined) << QString()
        << false << lf;
    // A UTF-16 file without a mark, which the writer would add, holding a
    // paragraph separator: both questions, the second declined.
    QTest::newRow("U+2029 opened, then save difference declined")
        << QByteArray("UTF-16LE") << QByteArray("a\0\x29\x20", 4) << (open + cancel) << int(Result::Declined)
        << QString() << true << lf;
    QTest::newRow("U+2029 declined: no second question")
        << QByteArray("UTF-16LE") << QByteArray("a\0\x29\x20", 4) << cancel << int(Result::Declined) << QString()
        << true << lf;
    QTest::newRow("missing file") << QByteArray("UTF-8") << QByteArray("<missing>") << none
                                  << int(Result::NotOpened) << QString() << false << lf;
    QTest::newRow("folder") << QByteArray("UTF-8") << QByteArray("<folder>") << none
                            << int(Result::NotOpened) << QString() << false << lf;
    QTest::newRow("invalid UTF-8 does not read") << QByteArray("UTF-8") << QByteArray("a\xC3(b") << none
                                                 << int(Result::NotRead) << QString() << false << lf;
}

void TestDocumentOpener::outcomes()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, answers);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    QFETCH(int, lineEnds);
    QVERIFY(encoding.chooseReadCodec(codec));
    const QString file = path(QStringLiteral("file.txt"));
    if (bytes == "<folder>")
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("file.txt")));
    else if (bytes != "<missing>")
        writeFixture(file, bytes);

    ModalDriver driver;
    for (const QString &answer : answers)
        driver.clickButton(answer);
    const DocumentOpener::Outcome outcome = opener->open(file);
    expectAnswered(driver);

    QCOMPARE(int(outcome.result), result);
    // A failure to open or read is told, through the questions.
    QCOMPARE(stub->told().size(), result == int(Result::NotOpened) || result == int(Result::NotRead) ? 1 : 0);
    QCOMPARE(lastReadCodec, result == int(Result::Opened) ? codec : before);
    if (result != int(Result::Opened))
        return;
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.changed, changed);
    QCOMPARE(int(outcome.lineEnds), lineEnds);
}

// The byte order mark question goes to the questions the owner points at
// when the open begins.
void TestDocumentOpener::questionsFollowTheOwner()
{
    QVERIFY(encoding.chooseReadCodec(before));
    const QString file = writeFixture(path(QStringLiteral("marked.txt")), "\xEF\xBB\xBF" "caf\xC3\xA9");
    stub->answerMark(true);
    const DocumentOpener::Outcome outcome = opener->open(file);
    QCOMPARE(stub->pending(), 0);
    QCOMPARE(stub->asked().size(), 1);
    QCOMPARE(int(outcome.result), int(Result::Opened));
    QCOMPARE(outcome.text, QStringLiteral("caf\u00E9"));
    QCOMPARE(lastReadCodec, QByteArray("UTF-8"));
}

TESSORA_TEST(TestDocumentOpener)
#include "tst_documentopener.moc"
