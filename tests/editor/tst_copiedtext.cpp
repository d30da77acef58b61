#include "qarnbasictextedit.h"
#include "selectionmimedata.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtTest>

#include <memory>

// What the editor puts on the clipboard: the selected text as the file
// holds it, against a bare QPlainTextEdit with the same selection; and the
// text Select All offers to be pasted by a middle click.
class TestCopiedText : public QObject
{
    Q_OBJECT

private slots:
    void copyAndCut_data();
    void copyAndCut();
    void textShownInPieces();
    void selectAllKey();
    void offeredTextFollowsTheEdits();
};

namespace {

// The selected text of a bare edit with only its line breaks made line
// feeds: the text as a file would hold it.
QString asFileHolds(const QPlainTextEdit &bare)
{
    return bare.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void load(QPlainTextEdit &edit, const QString &text, int anchor, int position)
{
    edit.setPlainText(text);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

QString copied(QPlainTextEdit &edit)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    edit.copy();
    return QGuiApplication::clipboard()->text();
}

} // namespace

void TestCopiedText::copyAndCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    const QString lines = QStringLiteral("one two\nthree\nfour");
    QTest::newRow("within a line") << lines << 4 << 7;
    QTest::newRow("across two line breaks") << lines << 4 << 16;
    QTest::newRow("across two line breaks, made backwards") << lines << 16 << 4;
    QTest::newRow("the whole text") << lines << 0 << lines.size();
    QTest::newRow("ending on a line break") << lines << 8 << 14;
    QTest::newRow("an empty selection") << lines << 5 << 5;
    QTest::newRow("a character outside the BMP") << QStringLiteral("x\U0001F600y\nz") << 1 << 5;
    QTest::newRow("a paragraph separator in the text") << QStringLiteral("p\u2029q r") << 0 << 5;
    // The toolkit's copy makes the first a space and the second a line
    // break: pasted back, the text would change.
    QTest::newRow("a no-break space and a line separator")
        << QStringLiteral("a\u00a0b\u2028c\nd\u00a0") << 0 << 8;
    QTest::newRow("a line separator alone selected") << QStringLiteral("a\u2028b") << 1 << 2;
}

// Copy, a paste of the copy in place of the selection, and Cut.
void TestCopiedText::copyAndCut()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QarnBasicTextEdit edit;
    QPlainTextEdit bare;
    load(edit, text, anchor, position);
    load(bare, text, anchor, position);
    const QString expected = anchor == position ? QStringLiteral("before") : asFileHolds(bare);
    QCOMPARE(copied(edit), expected);
    if (!text.contains(QChar::Nbsp) && !text.contains(QChar::LineSeparator))
        QCOMPARE(copied(bare), expected);

    if (anchor != position) {
        QGuiApplication::clipboard()->setText(expected);
        edit.paste();
        QCOMPARE(edit.document()->toRawText(), bare.document()->toRawText());
        load(edit, text, anchor, position);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    edit.cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    bare.textCursor().removeSelectedText();
    QCOMPARE(edit.document()->toRawText(), bare.document()->toRawText());
}

// The line breaks the editor puts into a long line are none of the text.
void TestCopiedText::textShownInPieces()
{
    QString longLine;
    while (longLine.size() < QarnBasicTextEdit::longLineLimit + 5000)
        longLine += QStringLiteral("abcdefghi ");
    const QString text = QStringLiteral("first\n") + longLine + QStringLiteral("\nlast");
    QarnBasicTextEdit edit;
    QVERIFY(edit.setDocumentText(text));
    const QVector<int> breaks = edit.pieceBreaks();
    QVERIFY(breaks.size() >= 2);

    edit.selectAll();
    QCOMPARE(copied(edit), text);

    // Across the first break: the document holds the break after the text
    // before it, which the file has at the same positions.
    QTextCursor cursor(edit.document());
    cursor.setPosition(breaks.first() - 5);
    cursor.setPosition(breaks.first() + 6, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QCOMPARE(copied(edit), text.mid(breaks.first() - 5, 10));
}

// The key selects the whole text and leaves the undo steps alone; where the
// platform has a selection to paste by a middle click, it holds the text.
void TestCopiedText::selectAllKey()
{
    const QString text = QStringLiteral("one\u00a0two\nthree\u2028four");
    QarnBasicTextEdit edit;
    edit.setPlainText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.document()->availableUndoSteps(), 1);
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.textCursor().selectionStart(), 0);
    QCOMPARE(edit.textCursor().selectionEnd(), text.size() + 1);
    QCOMPARE(edit.document()->availableUndoSteps(), 1);
    QVERIFY(!edit.document()->isRedoAvailable());
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("x") + text);
    QCOMPARE(copied(edit), QStringLiteral("x") + text);
}

// What the offer gives, as text and as the bytes the X server asks for,
// while the text around and inside its stretch is edited; nothing once the
// editor is gone.
void TestCopiedText::offeredTextFollowsTheEdits()
{
    const QString text = QStringLiteral("one two\nthr\u00a0ee\nfour");
    auto edit = std::make_unique<QarnBasicTextEdit>();
    edit->setPlainText(text);
    QTextCursor stretch(edit->document());
    stretch.setPosition(14);
    stretch.setPosition(4, QTextCursor::KeepAnchor);
    SelectionMimeData offer(edit.get(), stretch);
    QVERIFY(offer.hasText());
    QCOMPARE(offer.text(), text.mid(4, 10));
    QCOMPARE(offer.data(QStringLiteral("text/plain")), text.mid(4, 10).toUtf8());

    QTextCursor before(edit->document());
    before.insertText(QStringLiteral("zero "));
    QCOMPARE(offer.text(), text.mid(4, 10));
    QTextCursor inside(edit->document());
    inside.setPosition(5 + 8);
    inside.insertText(QStringLiteral("\U0001F600"));
    QCOMPARE(offer.text(), QStringLiteral("two\n\U0001F600thr\u00a0ee"));

    edit.reset();
    QVERIFY(!offer.hasText());
    QVERIFY(offer.text().isEmpty());
}

TESSORA_TEST(TestCopiedText)
#include "tst_copiedtext.moc"
