/*
 * Tests how QarnBasicTextEdit shows lines longer than pieceLength. setDocumentText reports whether
 * it split the text into pieces, and showsPieces must agree; joinedText gives the text back with
 * the pieces joined. In the joined text, paragraph separators, U+FDD0 and U+FDD1 come back as line
 * feeds. lineNumber numbers lines of the file, with 0 expected for pieces after the first. Edits
 * made through a QTextCursor must join to exactly what they wrote.
 */
#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QTextBlock>
#include <QtTest>

// Lines too long for Qt's paragraph layout are shown in pieces, editable,
// and come back whole.
class TestLongLines : public QObject
{
    Q_OBJECT

private slots:
    void shownInPiecesAndJoinedWhole_data();
    void shownInPiecesAndJoinedWhole();
    void piecesCarryNoLineNumber();
    void editsInPiecesJoinAsWritten_data();
    void editsInPiecesJoinAsWritten();
};

namespace {

const int limit = QarnBasicTextEdit::pieceLength;

QString words(int length)
{
    // Repeats the 18-character phrase enough times and cuts it: length 40 gives 40 / 18 + 1 = 3
    // copies, 54 characters, cut to 40.
    return QStringLiteral("lorem ipsum dolor ").repeated(length / 18 + 1).left(length);
}

} // namespace

void TestLongLines::shownInPiecesAndJoinedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("empty") << QString() << false;
    // The boundary: a line of exactly limit characters stays whole, and one more character splits
    // it.
    QTest::newRow("line at the limit") << QString(limit, QLatin1Char('a')) << false;
    QTest::newRow("one letter over") << QString(limit + 1, QLatin1Char('a')) << true;
    QTest::newRow("words") << words(3 * limit) << true;
    QTest::newRow("among short lines") << QStringLiteral("first\n") + words(2 * limit) + QStringLiteral("\n\nlast\n")
                                      << true;
    // Each of these characters is two UTF-16 units, so the line is 2 * limit units long, and no
    // piece may end between the two halves of a pair.
    QTest::newRow("surrogate pairs only") << QString::fromUcs4(U"\U0001F600").repeated(limit) << true;
    // The leading letter shifts every pair one unit from where it falls in the row above.
    QTest::newRow("pair across every piece end")
        << QStringLiteral("a") + QString::fromUcs4(U"\U0001F600").repeated(limit) << true;
    QTest::newRow("paragraph separator inside") << words(limit) + QChar(QChar::ParagraphSeparator) + words(2 * limit)
                                               << true;
    // Qt breaks blocks at U+FDD0 and U+FDD1 as well.
    QTest::newRow("noncharacters inside") << words(limit) + QChar(0xFDD0) + words(2 * limit) + QChar(0xFDD1)
                                             + QStringLiteral("end\n")
                                          << true;
    QTest::newRow("noncharacter in a short line before a long one")
        << QStringLiteral("x") + QChar(0xFDD0) + QStringLiteral("y\n") + words(limit + 1) + QStringLiteral("\nb\n")
        << true;
    // Each run of limit letters ends at U+FDD1, which breaks the block, so no line exceeds the
    // limit.
    QTest::newRow("noncharacters break a long run")
        << QString(QString(limit, QLatin1Char('a')) + QChar(0xFDD1)).repeated(3) + QChar(0xFDD0) << false;
    QTest::newRow("two long lines") << words(2 * limit) + QStringLiteral("\n") + words(2 * limit) << true;
    // Between two line feeds, but broken by paragraph separators into lines
    // at the limit.
    QTest::newRow("separators break a long run")
        << QStringLiteral("a\n")
            + QString(QString(limit, QLatin1Char('a')) + QChar(QChar::ParagraphSeparator)).repeated(3)
            + QStringLiteral("\nb")
        << false;
    // Line feeds close together, then a line that starts mid-way through
    // the same eight units and runs one letter over the limit.
    QTest::newRow("short lines, then one over")
        << QStringLiteral("ab\ncd\nef") + QString(limit - 1, QLatin1Char('a')) << true;
    // "ef" plus limit - 2 letters makes a last line of exactly limit characters, one fewer than in
    // the row above.
    QTest::newRow("short lines, then one at the limit")
        << QStringLiteral("ab\ncd\nef") + QString(limit - 2, QLatin1Char('a')) + QStringLiteral("\ng\n") << false;
    // The long line is last and has no line feed after it.
    QTest::newRow("only the last line long") << QStringLiteral("a\n\nb\n") + words(limit + 1) << true;
    QTest::newRow("lines at the limit")
        << QString(QString(limit, QLatin1Char('a')) + QLatin1Char('\n')).repeated(3) << false;
}

void TestLongLines::shownInPiecesAndJoinedWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, inPieces);
    QarnBasicTextEdit editor;
    QCOMPARE(editor.setDocumentText(text), inPieces);
    QVERIFY(!editor.isReadOnly());
    QCOMPARE(editor.showsPieces(), inPieces);
    // The expected text turns every block-breaking character into a line feed, as joinedText does.
    QString expected = text;
    for (const QChar c : {QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)})
        expected.replace(c, QLatin1Char('\n'));
    QVERIFY(editor.joinedText() == expected);
    if (!inPieces)
        return;
    // block.length() counts the block separator, hence the - 1. A low surrogate at the start of a
    // block would mean a pair was split across pieces.
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.length() - 1 <= QarnBasicTextEdit::pieceLength);
        QVERIFY(block.text().isEmpty() || !block.text().at(0).isLowSurrogate());
    }
    // The next document is shown whole.
    QVERIFY(!editor.setDocumentText(QStringLiteral("short")));
    QVERIFY(!editor.showsPieces());
    QCOMPARE(editor.joinedText(), QStringLiteral("short"));
}

// The margin numbers lines of the file, not pieces.
void TestLongLines::piecesCarryNoLineNumber()
{
    // The blocks are "one", the pieces of the long line, then "three".
    QarnBasicTextEdit editor;
    QVERIFY(editor.setDocumentText(QStringLiteral("one\n") + words(3 * limit) + QStringLiteral("\nthree")));
    QList<int> numbers;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        numbers << editor.lineNumber(block);
    // The first piece of the long line carries its number 2; "three" is 3 and only one block has
    // that number. Every piece between the first piece and the last block must be 0.
    QCOMPARE(numbers.first(), 1);
    QCOMPARE(numbers.at(1), 2);
    QCOMPARE(numbers.last(), 3);
    QCOMPARE(numbers.count(3), 1);
    QVERIFY(numbers.mid(2, numbers.size() - 3).count(0) == numbers.size() - 3);
}

void TestLongLines::editsInPiecesJoinAsWritten_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    // One piece plus 500 falls well inside the second piece, once the separator is counted.
    const int inSecondPiece = QarnBasicTextEdit::pieceLength + 500;
    QTest::newRow("line break inside a piece") << inSecondPiece << 0 << QStringLiteral("X\nY");
    // The first piece holds pieceLength characters and its separator takes one more position, so
    // pieceLength + 1 is the very start of the second block.
    QTest::newRow("line break at a piece start") << QarnBasicTextEdit::pieceLength + 1 << 0 << QStringLiteral("\n");
    // Starting 5 before the first piece ends and spanning 10 positions crosses the separator
    // between the first two pieces.
    QTest::newRow("removal across a piece end") << QarnBasicTextEdit::pieceLength - 5 << 10 << QString();
    QTest::newRow("replacement across a piece end") << QarnBasicTextEdit::pieceLength - 5 << 10
                                                    << QStringLiteral("a\nb");
}

// Commands that change the text through a cursor (a replacement, an inserted
// character) still reach a document shown in pieces; the joined text must be
// what they wrote.
void TestLongLines::editsInPiecesJoinAsWritten()
{
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    const QString text = QString(3 * limit, QLatin1Char('w'));
    QarnBasicTextEdit editor;
    QVERIFY(editor.setDocumentText(text));
    // Document positions count one separator per piece before them.
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    // Each earlier piece adds one separator to document positions, so the text index is the
    // position minus the block number: pieceLength + 500 in block 1 becomes pieceLength + 499.
    const int before = position - cursor.block().blockNumber();
    cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
    // Separators crossed by the selection are not text. From pieceLength - 5 to pieceLength + 5
    // crosses one, so 9 characters are removed.
    const int removedChars = removed - (cursor.block().blockNumber() - editor.document()->findBlock(position).blockNumber());
    cursor.insertText(inserted);
    QString expected = text;
    expected.replace(before, removedChars, inserted);
    QVERIFY(editor.joinedText() == expected);
}

TESSORA_TEST(TestLongLines)
#include "tst_longlines.moc"
