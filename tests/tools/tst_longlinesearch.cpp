#include "../app/windowfixture.h"
#include "longlinefiles.h"
#include "highlightdialog.h"
#include "testbudget.h"
#include "testregistry.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QtTest>

// A line longer than the editor takes whole is shown in pieces; Find, Replace,
// Replace All and Highlight find what the line holds, a match that runs
// across the break between two pieces too. Python's str.replace on the file
// says what the saved file must hold.
class TestLongLineSearch : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replaceAllAgreesWithPython_data();
    void replaceAllAgreesWithPython();
    void findAndReplaceAcrossAPiece();
    void highlightAcrossAPiece();
    void deleteAcrossAPieceUndone();

private:
    // Writes the text python makes of `expression` in `codec` with `lineEnd`,
    // and the bytes its str.replace of MARK by MORK gives; opens the first.
    QByteArray openMade(const QString &expression, const QString &codec, const QString &lineEnd);
    void openLongLine();

    QString path;
};

void TestLongLineSearch::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    path = QDir(folder->path()).filePath(QStringLiteral("long.txt"));
}

void TestLongLineSearch::cleanup()
{
    closeWindow();
}

QByteArray TestLongLineSearch::openMade(const QString &expression, const QString &codec, const QString &lineEnd)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return QByteArray();
    const QString expectedPath = QDir(folder->path()).filePath(QStringLiteral("expected.txt"));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "t = eval(sys.argv[1]).replace('\\n', sys.argv[3])\n"
                                 "open(sys.argv[4], 'wb').write(t.encode(sys.argv[2]))\n"
                                 "open(sys.argv[5], 'wb').write(t.replace('MARK', 'MORK').encode(sys.argv[2]))\n"),
                  expression, codec, lineEnd, path, expectedPath});
    if (!python.waitForFinished(TestBudget::milliseconds()) || python.exitCode() != 0)
        return QByteArray();
    openInPieces(*window, path, codec.toLatin1());
    return fileBytes(expectedPath);
}

void TestLongLineSearch::replaceAllAgreesWithPython_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("expression");
    // Pieces are as long as a piece can be where no space comes near their
    // end, and 100,000 characters make a whole number of them: the first
    // MARK runs across a piece's end.
    const QString text = QStringLiteral("'c'*99999 + 'MARK and MARK ' + 'd'*19996 + 'MARK\\nMARK end\\n'");
    QTest::newRow("UTF-8, LF") << "UTF-8" << "\n" << text;
    QTest::newRow("UTF-8, CR LF") << "UTF-8" << "\r\n" << text;
    QTest::newRow("ISO-8859-1, CR LF") << "ISO-8859-1" << "\r\n" << text;
    QTest::newRow("windows-1252, CR") << "windows-1252" << "\r" << text;
    // With a byte order mark, which the save writes back.
    const QString marked = QStringLiteral("'\\ufeff' + ") + text;
    QTest::newRow("UTF-16LE, LF") << "UTF-16LE" << "\n" << marked;
    QTest::newRow("UTF-16BE, CR LF") << "UTF-16BE" << "\r\n" << marked;
}

void TestLongLineSearch::replaceAllAgreesWithPython()
{
    QFETCH(QString, codec);
    QFETCH(QString, lineEnd);
    QFETCH(QString, expression);
    const QByteArray expected = openMade(expression, codec, lineEnd);
    if (expected.isEmpty())
        QSKIP("python3 could not make the file");
    QarnBasicTextEdit *editor = EditingToolsProbe(*window).editor();
    QVERIFY(editor->showsPieces());
    const QString text = editor->joinedText();
    EditingToolsProbe(*window).replaceAll(QStringLiteral("MARK"), QStringLiteral("MORK"), true, false);
    saveAnswering(*window, codec.toLatin1(), false);
    const QByteArray saved = fileBytes(path);
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    // One undo step takes every replacement back, the one across the piece
    // break included.
    MainWindowProbe(*window).action("actionUndo")->trigger();
    QVERIFY(editor->joinedText() == text);
}

void TestLongLineSearch::openLongLine()
{
    const QByteArray expected = openMade(QStringLiteral("'c'*99998 + '.MARK ' + 'd'*10 + '\\n'"),
                                         QStringLiteral("UTF-8"), QStringLiteral("\n"));
    if (expected.isEmpty())
        QSKIP("python3 could not make the file");
    QVERIFY(EditingToolsProbe(*window).editor()->showsPieces());
}

// Find selects the match across the piece break; Replace replaces it, as
// one undo step.
void TestLongLineSearch::findAndReplaceAcrossAPiece()
{
    openLongLine();
    EditingToolsProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    probe.findNext(QStringLiteral("mark"), false, true, true);
    QVERIFY(probe.findReplace().isMatchSelected());
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("M") + QChar(QChar::ParagraphSeparator) + QStringLiteral("ARK"));
    probe.replace(QStringLiteral("mark"), QStringLiteral("MORK"), false, true, true);
    QCOMPARE(editor->joinedText(), QString(99998, QLatin1Char('c')) + QStringLiteral(".MORK ") + QString(10, QLatin1Char('d')) + '\n');
    // Backwards from the end, the match is found again, across the break
    // that cut the piece the replacement made too long.
    probe.editor()->moveCursor(QTextCursor::End);
    probe.findNext(QStringLiteral("MORK"), true, false, false);
    QVERIFY(probe.findReplace().isMatchSelected());
    const QTextCursor found = editor->textCursor();
    QCOMPARE(editor->textBetween(found.anchor(), found.position()), QStringLiteral("MORK"));
    MainWindowProbe(*window).action("actionUndo")->trigger();
    QVERIFY(editor->joinedText().contains(QStringLiteral(".MARK ")));
}

// Highlight marks the match across the piece break, over both its parts.
void TestLongLineSearch::highlightAcrossAPiece()
{
    openLongLine();
    QarnBasicTextEdit *editor = EditingToolsProbe(*window).editor();
    ModalDriver driver;
    driver.handle([](QWidget *box) {
        box->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("MARK"));
        box->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    EditingToolsProbe(*window).action("actionHighlight")->trigger();
    expectAnswered(driver);
    const QList<QTextEdit::ExtraSelection> marks = editor->markSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.at(0).cursor.selectedText(), QStringLiteral("M") + QChar(QChar::ParagraphSeparator) + QStringLiteral("ARK"));
}

// Edit > Delete of a selection across a piece break, then Undo: the file
// saves as it was read. The break taken out would come back with the undo
// as a line break of the file.
void TestLongLineSearch::deleteAcrossAPieceUndone()
{
    openLongLine();
    const QByteArray read = fileBytes(path);
    EditingToolsProbe probe(*window);
    // Three characters on either side of the end of the piece that ends
    // at character 100,000.
    const int pieceStart = probe.editor()->document()->findBlockByNumber(100000 / QarnBasicTextEdit::pieceLength).position();
    selectText(probe.editor(), pieceStart - 4, pieceStart + 3);
    probe.action("actionDelete")->trigger();
    QCOMPARE(probe.editor()->joinedText(), QString(99997, QLatin1Char('c')) + QStringLiteral(" ") + QString(10, QLatin1Char('d')) + QLatin1Char('\n'));
    probe.action("actionUndo")->trigger();
    saveAnswering(*window, "UTF-8", false);
    QVERIFY(fileBytes(path) == read);
}

TESSORA_TEST(TestLongLineSearch)
#include "tst_longlinesearch.moc"
