#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QTextBlock>
#include <QtTest>

// Lines too long for the toolkit's paragraph layout are shown in pieces,
// read-only, and come back whole.
class TestLongLines : public QObject
{
    Q_OBJECT

private slots:
    void shownInPiecesAndJoinedWhole_data();
    void shownInPiecesAndJoinedWhole();
    void piecesCarryNoLineNumber();
};

namespace {

const int limit = QarnBasicTextEdit::longLineLimit;

QString words(int length)
{
    return QStringLiteral("lorem ipsum dolor ").repeated(length / 18 + 1).left(length);
}

} // namespace

void TestLongLines::shownInPiecesAndJoinedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("line at the limit") << QString(limit, QLatin1Char('a')) << false;
    QTest::newRow("one letter over") << QString(limit + 1, QLatin1Char('a')) << true;
    QTest::newRow("words") << words(3 * limit) << true;
    QTest::newRow("among short lines") << QStringLiteral("first\n") + words(2 * limit) + QStringLiteral("\n\nlast\n")
                                      << true;
    QTest::newRow("surrogate pairs only") << QString::fromUcs4(U"\U0001F600").repeated(limit) << true;
    QTest::newRow("pair across every piece end")
        << QStringLiteral("a") + QString::fromUcs4(U"\U0001F600").repeated(limit) << true;
    QTest::newRow("paragraph separator inside") << words(limit) + QChar(QChar::ParagraphSeparator) + words(2 * limit)
                                               << true;
    QTest::newRow("two long lines") << words(2 * limit) + QStringLiteral("\n") + words(2 * limit) << true;
}

void TestLongLines::shownInPiecesAndJoinedWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, inPieces);
    QarnBasicTextEdit editor;
    QCOMPARE(editor.setDocumentText(text), inPieces);
    QCOMPARE(editor.isReadOnly(), inPieces);
    QCOMPARE(editor.showsPieces(), inPieces);
    QString expected = text;
    expected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QVERIFY(editor.joinedText() == expected);
    if (!inPieces)
        return;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.length() - 1 <= QarnBasicTextEdit::pieceLength);
        QVERIFY(block.text().isEmpty() || !block.text().at(0).isLowSurrogate());
    }
    // The next document is shown whole and editable again.
    QVERIFY(!editor.setDocumentText(QStringLiteral("short")));
    QVERIFY(!editor.isReadOnly());
    QCOMPARE(editor.joinedText(), QStringLiteral("short"));
}

// The margin numbers lines of the file, not pieces.
void TestLongLines::piecesCarryNoLineNumber()
{
    QarnBasicTextEdit editor;
    QVERIFY(editor.setDocumentText(QStringLiteral("one\n") + words(3 * limit) + QStringLiteral("\nthree")));
    QList<int> states;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        states << block.userState();
    QCOMPARE(states.first(), 1);
    QCOMPARE(states.at(1), 2);
    QCOMPARE(states.last(), 3);
    QCOMPARE(states.count(3), 1);
    QVERIFY(states.mid(2, states.size() - 3).count(-2) == states.size() - 3);
}

TESSORA_TEST(TestLongLines)
#include "tst_longlines.moc"
