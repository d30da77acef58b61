#include "paintedregion.h"
#include "qarnbasictextedit.h"
#include "twinmarks.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPaintEngine>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    void emptyDocumentShowsOneNumber();
    void marginFollowsDigitCount_data();
    void marginFollowsDigitCount();
    void wrappedParagraphNumberedOnce();
    void deleteAtEndStillSignals();
    void oneSignalPerUndoCommand_data();
    void oneSignalPerUndoCommand();
    void fontChangeReachesMargin();
    void stripFollowsMarginWithoutResize();
    void paintedNumbers_data();
    void paintedNumbers();
    void marginHoldsWholeNumbers_data();
    void marginHoldsWholeNumbers();
    void marginCountsLinesNotPieces();
    void loadTextSettlesMarginFirst_data();
    void loadTextSettlesMarginFirst();
    void loadTextReplacesAsNew();
    void loadTextDropsOldMarks();
    void marksOnScreenAreDrawn_data();
    void undoMovesMarksEditByEdit_data();
    void undoMovesMarksEditByEdit();
    void dropMovesMarksOnce();
    void dropsMoveMarksAsCursors_data();
    void dropsMoveMarksAsCursors();
    void inputMethodCommitMovesMarksAsCursors_data();
    void inputMethodCommitMovesMarksAsCursors();
    void marksOnScreenAreDrawn();
    void pasteMovesMarksWithTheirText_data();
    void pasteMovesMarksWithTheirText();
    void markShownOnScreen_data();
    void markShownOnScreen();
    void lastWordMarkAgainstCursors_data();
    void lastWordMarkAgainstCursors();
    void keyRepaintsOnlyItsLine_data();
    void keyRepaintsOnlyItsLine();
    void editsMoveMarksAsCursors_data();
    void editsMoveMarksAsCursors();
    void editsMadeTellWhereTheirTextLies_data();
    void editsMadeTellWhereTheirTextLies();

private:
    static int digitWidth(const QarnBasicTextEdit &edit);
    static QImage marginImage(QarnBasicTextEdit &edit);
    static int leftMargin(const QarnBasicTextEdit &edit);
};

// The viewport starts where the line-number margin ends.
int TestEditor::leftMargin(const QarnBasicTextEdit &edit)
{
    return edit.viewport()->geometry().left() - edit.contentsRect().left();
}

int TestEditor::digitWidth(const QarnBasicTextEdit &edit)
{
    return QFontMetrics(QFont(QStringLiteral("arial"), edit.font().pointSize())).horizontalAdvance(QLatin1Char('9'));
}

QImage TestEditor::marginImage(QarnBasicTextEdit &edit)
{
    QWidget *margin = nullptr;
    for (QWidget *child : edit.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(child->metaObject()->className(), "QWidget") == 0 && child->geometry().left() == edit.contentsRect().left()
            && child->width() == edit.lineReferenceAreaWidth())
            margin = child;
    }
    return margin ? margin->grab().toImage() : QImage();
}

void TestEditor::emptyDocumentShowsOneNumber()
{
    QarnBasicTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    const int w = digitWidth(edit);
    QCOMPARE(edit.blockCount(), 1);
    QCOMPARE(edit.lineReferenceAreaWidth(), 2 * w + 3);
    QCOMPARE(leftMargin(edit), 2 * w + 3);

    // The margin paints "1:" in black on light grey: some dark pixels exist
    // in the first line and none below it.
    const QImage image = marginImage(edit);
    QVERIFY(!image.isNull());
    const int lineHeight = edit.fontMetrics().height();
    bool darkInFirstLine = false;
    bool darkBelow = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                (y < lineHeight + 4 ? darkInFirstLine : darkBelow) = true;
        }
    }
    QVERIFY(darkInFirstLine);
    QVERIFY(!darkBelow);
}

void TestEditor::marginFollowsDigitCount_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("digits");
    QTest::newRow("9 blocks") << 9 << 1;
    QTest::newRow("10 blocks") << 10 << 2;
    QTest::newRow("99 blocks") << 99 << 2;
    QTest::newRow("100 blocks") << 100 << 3;
    QTest::newRow("1000 blocks") << 1000 << 4;
}

void TestEditor::marginFollowsDigitCount()
{
    QFETCH(int, blocks);
    QFETCH(int, digits);
    QarnBasicTextEdit edit;
    const int w = digitWidth(edit);

    edit.setPlainText(QString(blocks - 1, QLatin1Char('\n')));
    QCOMPARE(edit.blockCount(), blocks);
    QCOMPARE(edit.lineReferenceAreaWidth(), w * (digits + 1) + 3);
    QCOMPARE(leftMargin(edit), w * (digits + 1) + 3);

    // One more block, then take it away again: the margin widens only when
    // the count gains a digit and narrows back.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    const int grownDigits = QString::number(blocks + 1).size();
    QCOMPARE(leftMargin(edit), w * (grownDigits + 1) + 3);
    cursor.deletePreviousChar();
    QCOMPARE(leftMargin(edit), w * (digits + 1) + 3);
}

void TestEditor::wrappedParagraphNumberedOnce()
{
    QarnBasicTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.resize(200, 500);
    edit.setPlainText(QStringLiteral("word ").repeated(40) + QStringLiteral("\nsecond"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QVERIFY(edit.document()->firstBlock().layout()->lineCount() > 3);

    // The second paragraph starts several lines down; its number is "2",
    // so the margin's dark pixels sit in two separate bands: line 1 and the
    // line where block 2 starts.
    const QImage image = marginImage(edit);
    QVERIFY(!image.isNull());
    QVector<bool> darkRow(image.height(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                darkRow[y] = true;
        }
    }
    int bands = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (darkRow[y] && (y == 0 || !darkRow[y - 1]))
            ++bands;
    }
    QCOMPARE(bands, 2);
}

void TestEditor::deleteAtEndStillSignals()
{
    QarnBasicTextEdit edit;
    edit.setPlainText(QStringLiteral("abc"));
    edit.moveCursor(QTextCursor::End);
    QSignalSpy deletes(&edit, &QarnBasicTextEdit::deleteKeyPressed);

    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(edit.toPlainText(), QStringLiteral("abc"));

    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(edit.toPlainText(), QStringLiteral("ab"));

    edit.moveCursor(QTextCursor::Start);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(deletes.count(), 2);
    QCOMPARE(edit.toPlainText(), QStringLiteral("b"));
}

void TestEditor::oneSignalPerUndoCommand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("one word") << QStringLiteral("hello");
    QTest::newRow("two words") << QStringLiteral("one two");
    QTest::newRow("empty") << QString();
}

void TestEditor::oneSignalPerUndoCommand()
{
    QFETCH(QString, typed);
    QarnBasicTextEdit edit;
    QSignalSpy documentCommands(edit.document(), &QTextDocument::undoCommandAdded);
    QSignalSpy relayed(&edit, &QarnBasicTextEdit::addedUndoCmd);

    // The relay must be synchronous: when the document's signal is seen, the
    // editor has already emitted its own.
    int seenBeforeRelay = 0;
    connect(edit.document(), &QTextDocument::undoCommandAdded, &edit,
            [&] { seenBeforeRelay += relayed.count() == documentCommands.count() ? 0 : 1; });

    QTest::keyClicks(&edit, typed);
    QTest::keyClick(&edit, Qt::Key_Return);
    edit.textCursor().insertText(QStringLiteral("x"));
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();

    QVERIFY(documentCommands.count() >= 2);
    QCOMPARE(relayed.count(), documentCommands.count());
    QCOMPARE(seenBeforeRelay, 0);
}

void TestEditor::fontChangeReachesMargin()
{
    QarnBasicTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QFont big = edit.font();
    big.setPointSize(30);
    edit.setFont(big);
    QTRY_COMPARE(leftMargin(edit), 2 * digitWidth(edit) + 3);
}

// The margin strip is the first plain QWidget child at the contents' left.
static QWidget *marginStrip(QarnBasicTextEdit &edit)
{
    for (QWidget *child : edit.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(child->metaObject()->className(), "QWidget") == 0
            && child->geometry().left() == edit.contentsRect().left())
            return child;
    }
    return nullptr;
}

// More lines without a resize (a paste, an open) widen the margin; the strip
// that paints the numbers must widen with it or the numbers are clipped.
void TestEditor::stripFollowsMarginWithoutResize()
{
    QarnBasicTextEdit edit;
    edit.resize(300, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QWidget *strip = marginStrip(edit);
    QVERIFY(strip);
    const int w = digitWidth(edit);
    QCOMPARE(strip->width(), 2 * w + 3);

    // Ten lines fit without a scroll bar, so nothing else resizes anything.
    edit.insertText(QString(9, QLatin1Char('\n')));
    QCOMPARE(edit.blockCount(), 10);
    QVERIFY(!edit.verticalScrollBar()->isVisible());
    QCOMPARE(strip->width(), 3 * w + 3);
    QCOMPARE(strip->width(), leftMargin(edit));
    QCOMPARE(strip->height(), edit.contentsRect().height());

    edit.clear();
    QCOMPARE(strip->width(), 2 * w + 3);
}

void TestEditor::loadTextSettlesMarginFirst_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("one line") << 1 << false;
    QTest::newRow("a screenful and more") << 5000 << true;
}

// Counts the viewport's resizes once the document holds the new text: each
// one lays every line out again.
class ResizeCounter : public QObject
{
public:
    bool armed = false;
    int resizes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Resize)
            ++resizes;
        return false;
    }
};

// loadText lays the text out once: the margin already has its new width and
// the scroll bar is already there when the text goes in, so the viewport is
// not resized afterwards.
void TestEditor::loadTextSettlesMarginFirst()
{
    QFETCH(int, lines);
    QFETCH(bool, scrollBar);
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    text.chop(1);

    ResizeCounter counter;
    edit.viewport()->installEventFilter(&counter);
    QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit,
                     [&](int, int, int added) { counter.armed = counter.armed || added > 0; });
    edit.loadText(text);
    QCoreApplication::processEvents();

    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(edit.blockCount(), lines);
    QCOMPARE(leftMargin(edit), edit.lineReferenceAreaWidth());
    QCOMPARE(counter.resizes, 0);
    QCOMPARE(edit.verticalScrollBar()->isVisible(), scrollBar);
    QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// A load over an edited, scrolled document leaves what opening a file
// promises: the new text only, no undo history, unmodified, the cursor and
// the view at the start, and the cursor reported there once, never at the
// end the text went in at.
void TestEditor::loadTextReplacesAsNew()
{
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.loadText(QStringLiteral("old\n").repeated(500));
    edit.moveCursor(QTextCursor::End);
    edit.insertText(QStringLiteral("typed"));
    QVERIFY(edit.document()->isUndoAvailable());
    QVERIFY(edit.document()->isModified());
    QVERIFY(edit.verticalScrollBar()->value() > 0);

    QVector<int> reported;
    QObject::connect(&edit, &QPlainTextEdit::cursorPositionChanged, &edit,
                     [&] { reported << edit.textCursor().position(); });
    QSignalSpy textChanges(&edit, &QPlainTextEdit::textChanged);
    const QString text = QStringLiteral("new line\n").repeated(400) + QStringLiteral("last");
    edit.loadText(text);
    QCoreApplication::processEvents();

    QCOMPARE(edit.toPlainText(), text);
    QVERIFY(!edit.document()->isUndoAvailable());
    QVERIFY(!edit.document()->isRedoAvailable());
    QVERIFY(!edit.document()->isModified());
    QCOMPARE(edit.textCursor().position(), 0);
    QVERIFY(!edit.textCursor().hasSelection());
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    QCOMPARE(reported, QVector<int>{0});
    QVERIFY(textChanges.count() >= 1);

    // Typing and undoing work on the new document alone.
    edit.insertText(QStringLiteral("x"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("x") + text);
    edit.undo();
    QCOMPARE(edit.toPlainText(), text);
    QVERIFY(!edit.document()->isUndoAvailable());
}

// "wrod " `count` times, each "wrod" under a spelling mark.
static void loadMarkedWords(QarnBasicTextEdit &edit, int count)
{
    edit.loadText(QStringLiteral("wrod ").repeated(count));
    QList<QTextEdit::ExtraSelection> marks;
    for (int i = 0; i < count; ++i) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(5 * i);
        mark.cursor.setPosition(5 * i + 4, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        marks << mark;
    }
    edit.setMarkSelections(marks);
}

// Marks of the old text would collapse to nothing anyway, and each one's
// cursor follows every line put in: with thousands of them the load crawled.
void TestEditor::loadTextDropsOldMarks()
{
    QarnBasicTextEdit edit;
    loadMarkedWords(edit, 5000);

    const QString text = QStringLiteral("a line of text\n").repeated(20000);
    edit.loadText(text);
    QVERIFY(edit.markSelections().isEmpty());
    QCOMPARE(edit.toPlainText(), text);
}

// Only the marks on screen are handed to the view to draw, so a keystroke
// does not cost every mark of a long text; one scrolled or edited into view
// is drawn as soon as it is there.
void TestEditor::marksOnScreenAreDrawn_data()
{
    QTest::addColumn<bool>("byEdit");
    QTest::newRow("scrolled to") << false;
    QTest::newRow("pulled up by an edit") << true;
}

void TestEditor::marksOnScreenAreDrawn()
{
    QFETCH(bool, byEdit);
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    const int lines = 3000;
    edit.loadText(QStringLiteral("plain\n").repeated(lines - 1) + QStringLiteral("marked"));
    QTextCharFormat yellow;
    yellow.setBackground(Qt::yellow);
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(edit.document());
    mark.cursor.movePosition(QTextCursor::End);
    mark.cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    mark.format = yellow;
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        QTextEdit::ExtraSelection plain;
        plain.cursor = QTextCursor(block);
        plain.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        plain.format.setFontUnderline(true);
        marks << plain;
    }
    marks << mark;
    edit.setMarkSelections(marks);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    const auto yellowShown = [&edit] {
        const QImage image = edit.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == QColor(Qt::yellow))
                    return true;
            }
        }
        return false;
    };
    QTRY_VERIFY(!edit.QPlainTextEdit::extraSelections().isEmpty());
    QVERIFY(edit.QPlainTextEdit::extraSelections().size() < 200);
    QVERIFY(!yellowShown());

    if (byEdit) {
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    }
    QTRY_VERIFY(yellowShown());
    QVERIFY(edit.QPlainTextEdit::extraSelections().size() < 200);
    // The edit leaves the marks of the lines it took out covering nothing,
    // and they go; those of the last two lines stay.
    QCOMPARE(edit.markSelections().size(), byEdit ? 3 : lines + 1);
    QCOMPARE(edit.markSelections().last().cursor.selectedText(), QStringLiteral("marked"));
}

// Cursors and marks as "anchor>position", in list order.
// The twins of the marks kept: a mark an edit has left covering nothing is
// gone, as the text cursor standing for it would select nothing ever after.
static QList<QTextCursor> selecting(const QList<QTextCursor> &cursors)
{
    QList<QTextCursor> kept;
    std::copy_if(cursors.cbegin(), cursors.cend(), std::back_inserter(kept),
                 [](const QTextCursor &cursor) { return cursor.hasSelection(); });
    return kept;
}

static QStringList spans(const QList<QTextCursor> &cursors)
{
    QStringList list;
    for (const QTextCursor &cursor : selecting(cursors))
        list << QStringLiteral("%1>%2").arg(cursor.anchor()).arg(cursor.position());
    return list;
}

static QStringList spans(const QList<QTextEdit::ExtraSelection> &marks)
{
    QList<QTextCursor> cursors;
    for (const QTextEdit::ExtraSelection &mark : marks)
        cursors << mark.cursor;
    return spans(cursors);
}

// An undo step of many edits (a Replace All's) is reported by the document as
// one change over the whole range; the marks in it still move as text cursors
// would, edit by edit, whichever way the step is taken.
void TestEditor::undoMovesMarksEditByEdit_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Undo") << QStringLiteral("undo");
    QTest::newRow("Redo") << QStringLiteral("redo");
    QTest::newRow("undo key") << QStringLiteral("key undo");
    QTest::newRow("redo key") << QStringLiteral("key redo");
    QTest::newRow("the document's undo") << QStringLiteral("document undo");
    QTest::newRow("the document's redo") << QStringLiteral("document redo");
    QTest::newRow("undo slot by name") << QStringLiteral("slot undo");
    QTest::newRow("redo slot by name") << QStringLiteral("slot redo");
}

void TestEditor::undoMovesMarksEditByEdit()
{
    QFETCH(QString, way);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("one two three four five six seven eight nine ten\n").repeated(20));
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    for (int at = 900; at >= 0; at -= 100) {
        cursor.setPosition(at);
        cursor.setPosition(at + 3, QTextCursor::KeepAnchor);
        edit.replaceSelection(cursor, QStringLiteral("longer"));
    }
    cursor.endEditBlock();
    const bool redoing = way.endsWith(QLatin1String("redo"));
    if (redoing)
        edit.undo();

    QRandomGenerator random(29);
    QList<QTextEdit::ExtraSelection> marks;
    QList<QTextCursor> twins;
    const int length = edit.document()->characterCount() - 1;
    for (int i = 0; i < 200; ++i) {
        const int start = random.bounded(length);
        const int end = qMin(length, start + random.bounded(1, 12));
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(start);
        mark.cursor.setPosition(end, QTextCursor::KeepAnchor);
        mark.format.setFontUnderline(true);
        marks << mark;
        twins << mark.cursor;
    }
    edit.setMarkSelections(marks);
    marks.clear();
    // Whoever hears of the step (the check of the word at the cursor) finds
    // the marks in place.
    int heard = -1;
    connect(edit.document(), &QTextDocument::contentsChanged, &edit, [&edit, &heard] {
        if (heard < 0)
            heard = edit.marks().size();
    });

    QPlainTextEdit &base = edit;
    if (way == QLatin1String("undo"))
        base.undo();
    else if (way == QLatin1String("redo"))
        base.redo();
    else if (way.startsWith(QLatin1String("document")))
        redoing ? edit.document()->redo() : edit.document()->undo();
    else if (way.startsWith(QLatin1String("slot")))
        QVERIFY(QMetaObject::invokeMethod(&edit, redoing ? "redo" : "undo"));
    else
        QTest::keySequence(&edit, redoing ? QKeySequence::Redo : QKeySequence::Undo);
    QCOMPARE(edit.document()->isRedoAvailable(), !redoing);
    QCOMPARE(heard, selecting(twins).size());

    const QStringList expected = spans(twins);
    const QStringList found = spans(edit.markSelections());
    QCOMPARE(found, expected);
}

// A drop puts its text in inside an edit block of its own, so the document
// tells of the change only once the text is in; the marks move once.
void TestEditor::dropMovesMarksOnce()
{
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    loadMarkedWords(edit, 10);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor second(edit.document());
    second.setPosition(5);
    const QPoint at = edit.cursorRect(second).center();

    QMimeData data;
    data.setText(QStringLiteral("new "));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);

    QCOMPARE(edit.toPlainText(), QStringLiteral("wrod new ") + QStringLiteral("wrod ").repeated(9));
    const QList<QTextEdit::ExtraSelection> marks = edit.markSelections();
    QCOMPARE(marks.size(), 10);
    for (const QTextEdit::ExtraSelection &mark : marks)
        QCOMPARE(mark.cursor.selectedText(), QStringLiteral("wrod"));
}

void TestEditor::dropsMoveMarksAsCursors_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("repeats");
    QTest::newRow("near the bottom, wrapping below it") << "bottom" << 30;
    QTest::newRow("near the bottom, over a selection") << "bottom selected" << 30;
    QTest::newRow("past the end") << "past" << 3;
    QTest::newRow("into a wrapped line") << "wrapped" << 2;
}

// A drop of text that wraps below the bottom of the view crashed Qt's
// own drop. Dropped text goes in as one undo step; the marks move
// as text cursors do through the drop, its undo and its redo.
void TestEditor::dropsMoveMarksAsCursors()
{
    QFETCH(QString, where);
    QFETCH(int, repeats);
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("line %1 some words here\n").arg(line);
    // One line long enough to wrap, on the first screen.
    text.insert(text.indexOf(QStringLiteral("line 3 ")), QStringLiteral("a long line of words ").repeated(12) + '\n');
    edit.loadText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QList<QTextEdit::ExtraSelection> marks;
    QList<QTextCursor> twins;
    for (int start = 0; start + 7 < text.size(); start += 11) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(start + (start % 2 ? 7 : 0));
        mark.cursor.setPosition(start + (start % 2 ? 0 : 7), QTextCursor::KeepAnchor);
        mark.format.setFontUnderline(true);
        marks << mark;
        twins << mark.cursor;
    }
    edit.setMarkSelections(marks);
    // A selection elsewhere stays: a drop from outside copies.
    if (where.endsWith(QLatin1String("selected"))) {
        QTextCursor selection = edit.textCursor();
        selection.setPosition(40);
        selection.setPosition(12, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
    }

    QPoint at;
    if (where.startsWith(QLatin1String("bottom")))
        at = QPoint(60, edit.viewport()->height() - 4);
    else if (where == QLatin1String("past"))
        at = QPoint(edit.viewport()->width() - 2, edit.viewport()->height() - 2);
    else
        at = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(3))).center() + QPoint(0, edit.fontMetrics().lineSpacing());
    if (where == QLatin1String("past"))
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    const QString dropped = QStringLiteral("dropped words ").repeated(repeats);
    QMimeData data;
    data.setText(dropped);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    QCoreApplication::processEvents();
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit.toPlainText().size(), text.size() + dropped.size());
    QVERIFY(edit.toPlainText().contains(dropped));
    QCOMPARE(spans(edit.markSelections()), spans(twins));
    // One undo step takes the drop back.
    edit.undo();
    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(spans(edit.markSelections()), spans(twins));
    edit.redo();
    QCOMPARE(edit.toPlainText().size(), text.size() + dropped.size());
    QCOMPARE(spans(edit.markSelections()), spans(twins));
}

void TestEditor::inputMethodCommitMovesMarksAsCursors_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::newRow("commit at the cursor") << 7 << 7 << 0 << 0 << "ab" << "";
    QTest::newRow("the word after the cursor replaced") << 5 << 5 << 0 << 4 << "word" << "";
    QTest::newRow("the word before the cursor replaced") << 9 << 9 << -4 << 4 << "word" << "";
    QTest::newRow("across the cursor") << 7 << 7 << -2 << 4 << "xyz" << "";
    QTest::newRow("further along the line") << 0 << 0 << 10 << 6 << "q" << "";
    QTest::newRow("removed without a commit") << 5 << 5 << 0 << 5 << "" << "";
    QTest::newRow("over a selection") << 5 << 12 << 1 << 2 << "Q" << "";
    QTest::newRow("over a selection made backwards") << 12 << 5 << -1 << 3 << "Q" << "";
    QTest::newRow("with composing text left") << 7 << 7 << -2 << 2 << "RO" << "d";
    QTest::newRow("on the second line") << 24 << 24 << -3 << 8 << "line" << "";
    QTest::newRow("outside the text") << 7 << 7 << -100 << 3 << "z" << "";
    QTest::newRow("composing text only") << 7 << 7 << 0 << 0 << "" << "ab";
    QTest::newRow("composing text over a selection") << 5 << 12 << 0 << 0 << "" << "ab";
    QTest::newRow("nothing, with a selection") << 12 << 5 << 0 << 0 << "" << "";
}

// An input method's commit that replaces text around the cursor, and its
// Undo and Redo: marks on the line move as text cursors made for them do.
void TestEditor::inputMethodCommitMovesMarksAsCursors()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("wrod wrod wrod wrod\nwrod wrod wrod wrod\n"));
    QList<QTextEdit::ExtraSelection> marks;
    QList<QTextCursor> twins;
    for (int start = 0; start < 40; start += 5) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(start);
        mark.cursor.setPosition(start + 4, QTextCursor::KeepAnchor);
        mark.format.setFontUnderline(true);
        marks << mark;
        twins << mark.cursor;
    }
    edit.setMarkSelections(marks);
    marks.clear();
    QTextCursor cursor(edit.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    const QString before = edit.toPlainText();

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(&edit, &event);
    QCOMPARE(spans(edit.markSelections()), spans(twins));
    // The composing text goes as the input method ends it.
    QInputMethodEvent end;
    QApplication::sendEvent(&edit, &end);
    QCOMPARE(spans(edit.markSelections()), spans(twins));

    edit.undo();
    QCOMPARE(edit.toPlainText(), before);
    QCOMPARE(spans(edit.markSelections()), spans(twins));
    edit.redo();
    QCOMPARE(spans(edit.markSelections()), spans(twins));
}

// A paste moves the marks as text cursors made for them would move, and
// in one go: with the marks as cursors each pasted line moved every one of
// them, and thousands of marks made a large paste take minutes.
void TestEditor::pasteMovesMarksWithTheirText_data()
{
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    // "wrod " 2000 times, each "wrod" marked: the paste goes in at word 1000.
    QTest::newRow("between words") << 5000 << 5000;
    QTest::newRow("over two words") << 5000 << 5009;
    QTest::newRow("inside a word") << 5002 << 5002;
    QTest::newRow("right after a word") << 5004 << 5004;
    QTest::newRow("over a word's end, backwards") << 5006 << 5003;
}

void TestEditor::pasteMovesMarksWithTheirText()
{
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QarnBasicTextEdit edit;
    loadMarkedWords(edit, 2000);
    QList<QTextCursor> twins;
    for (const QTextEdit::ExtraSelection &mark : edit.markSelections())
        twins << mark.cursor;
    QTextCursor cursor(edit.document());
    cursor.setPosition(selectFrom);
    cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);

    auto *pasted = new QMimeData;
    pasted->setText(QStringLiteral("a pasted line\n").repeated(2000));
    QGuiApplication::clipboard()->setMimeData(pasted);
    edit.paste();

    const QList<QTextEdit::ExtraSelection> after = edit.markSelections();
    twins = selecting(twins);
    QCOMPARE(after.size(), twins.size());
    for (int i = 0; i < twins.size(); ++i) {
        QCOMPARE(after.at(i).cursor.anchor(), twins.at(i).anchor());
        QCOMPARE(after.at(i).cursor.position(), twins.at(i).position());
        QCOMPARE(after.at(i).format.underlineStyle(), QTextCharFormat::WaveUnderline);
    }
}

void TestEditor::markShownOnScreen_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("a whole-line mark on the first line") << "whole line";
    QTest::newRow("a mark on the half-visible bottom line") << "bottom";
    QTest::newRow("undo key with nothing to undo") << "undo";
}

// The view's own list of extra selections, which it draws, holds the mark.
void TestEditor::markShownOnScreen()
{
    QFETCH(QString, place);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("line of text\n").repeated(100));
    const int lineHeight = edit.fontMetrics().lineSpacing();
    edit.resize(400, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The bottom line shows half.
    edit.resize(400, edit.height() - edit.viewport()->height() % lineHeight + lineHeight / 2);
    QCoreApplication::processEvents();
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(edit.document());
    mark.format.setBackground(Qt::yellow);
    if (place == QLatin1String("whole line")) {
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    } else {
        const QTextCursor bottom = edit.cursorForPosition(QPoint(5, edit.viewport()->height() - 2));
        QVERIFY(edit.cursorRect(bottom).bottom() > edit.viewport()->height());
        mark.cursor.setPosition(bottom.block().position() + 2);
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    edit.setMarkSelections({mark});
    if (place == QLatin1String("undo"))
        QTest::keySequence(&edit, QKeySequence::Undo);
    QCoreApplication::processEvents();
    QCOMPARE(edit.markSelections().size(), 1);
    const QList<QTextEdit::ExtraSelection> shown = edit.QPlainTextEdit::extraSelections();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).cursor.anchor(), mark.cursor.anchor());
    QCOMPARE(shown.at(0).cursor.position(), mark.cursor.position());
}

void TestEditor::keyRepaintsOnlyItsLine_data()
{
    QTest::addColumn<bool>("coloured");
    // Given to Qt as extra selections; drawn by the editor's paint.
    QTest::newRow("an underline in the text's colour") << false;
    QTest::newRow("a red spell-check underline") << true;
}

// The view repaints what an edit changed: marks further down that only
// moved with the text are not drawn again.
void TestEditor::keyRepaintsOnlyItsLine()
{
    QFETCH(bool, coloured);
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    edit.loadText(QStringLiteral("a line of text\n").repeated(40));
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock block = edit.document()->findBlockByNumber(5); block.blockNumber() < 10; block = block.next()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        if (coloured) {
            mark.format.setUnderlineColor(Qt::red);
            mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        } else {
            mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        }
        marks << mark;
    }
    edit.setMarkSelections(marks);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCoreApplication::processEvents();

    QRegion painted;
    PaintedRegion recorder(edit.viewport(), &painted);
    QTest::keyClick(&edit, Qt::Key_X);
    QCoreApplication::processEvents();
    QVERIFY(!painted.isEmpty());
    const int top = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(5))).top();
    const int bottom = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(9))).bottom();
    const QRect markedLines(0, top, edit.viewport()->width(), bottom - top);
    QVERIFY2(!painted.intersects(markedLines), "the marked lines were painted again");
}

void TestEditor::lastWordMarkAgainstCursors_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("undo") << "undo";
    QTest::newRow("paste") << "paste";
    QTest::newRow("the text replaced") << "replace";
}

// The last two words marked, then everything from the second to the end
// deleted, then an undo or a paste: the mark against a text cursor made
// with it.
void TestEditor::lastWordMarkAgainstCursors()
{
    QFETCH(QString, then);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("one two three"));
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(edit.document());
    mark.cursor.setPosition(4);
    mark.cursor.setPosition(13, QTextCursor::KeepAnchor);
    edit.setMarkSelections({mark});
    const QTextCursor twin = mark.cursor;
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(7);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Delete);
    if (then == QLatin1String("undo")) {
        edit.undo();
    } else if (then == QLatin1String("replace")) {
        edit.setPlainText(QStringLiteral("four"));
    } else {
        QGuiApplication::clipboard()->setText(QStringLiteral(" four"));
        edit.paste();
    }
    QCOMPARE(spans(edit.markSelections()), spans(QList<QTextCursor>{twin}));
}

void TestEditor::editsMoveMarksAsCursors_data()
{
    QTest::addColumn<QStringList>("script");
    // "one two\nthree four": two 4-7, the line break at 7, three 8-13.
    QTest::newRow("typing, undo, redo") << QStringList{"select 4 4", "type ab", "undo", "redo"};
    QTest::newRow("typing over a selection made backwards")
        << QStringList{"select 7 4", "type xyz", "undo", "redo"};
    QTest::newRow("Backspace held") << QStringList{"select 7 7", "key Backspace", "key Backspace", "undo", "redo"};
    QTest::newRow("Delete held") << QStringList{"select 4 4", "key Delete", "key Delete", "undo", "redo"};
    QTest::newRow("Backspace joining the lines") << QStringList{"select 8 8", "key Backspace", "undo", "redo"};
    QTest::newRow("Delete joining the lines") << QStringList{"select 7 7", "key Delete", "undo", "redo"};
    QTest::newRow("Backspace over a selection made backwards")
        << QStringList{"select 13 8", "key Backspace", "undo", "redo"};
    QTest::newRow("Backspace at the end") << QStringList{"select 18 18", "key Backspace", "undo"};
    QTest::newRow("typing at the end") << QStringList{"select 18 18", "type s", "undo", "redo"};
    // The word and line deletions take text out backwards or forwards, as
    // the cursor Qt deletes with runs.
    QTest::newRow("the word before deleted") << QStringList{"select 7 7", "key DeleteStartOfWord", "undo", "redo"};
    QTest::newRow("part of a word before deleted") << QStringList{"select 10 10", "key DeleteStartOfWord", "undo", "redo"};
    QTest::newRow("the word after deleted") << QStringList{"select 4 4", "key DeleteEndOfWord", "undo", "redo"};
    QTest::newRow("a word deleted over a line break")
        << QStringList{"select 8 8", "key DeleteStartOfWord", "key DeleteStartOfWord", "undo", "undo", "redo"};
    QTest::newRow("the rest of the line deleted") << QStringList{"select 2 2", "key DeleteEndOfLine", "undo", "redo"};
    QTest::newRow("the line's last character deleted") << QStringList{"select 6 6", "key DeleteEndOfLine", "undo"};
    QTest::newRow("a selection made backwards, word key")
        << QStringList{"select 13 9", "key DeleteEndOfWord", "undo", "redo"};
    QTest::newRow("Return, Tab and a line separator")
        << QStringList{"select 3 3", "key Return", "key Tab", "key ShiftReturn", "undo", "redo"};
    QTest::newRow("Return over a selection made backwards")
        << QStringList{"select 11 4", "key Return", "undo", "redo"};
    QTest::newRow("typing over a selection up to the end, made backwards")
        << QStringList{"select 18 13", "type y", "undo", "redo", "undo"};
    // Another cursor edits around the editor's: the edit is not the one
    // the editor's cursor would have made.
    QTest::newRow("text around the cursor replaced by another cursor")
        << QStringList{"select 5 5", "replace 2 10 abcdefghijkl", "undo", "redo"};
    QTest::newRow("a selection taken out by another cursor")
        << QStringList{"select 8 5", "replace 5 12 ", "undo", "redo"};
    QTest::newRow("text up to the end taken out by another cursor")
        << QStringList{"select 2 2", "replace 9 18 ", "undo", "redo"};
    QTest::newRow("the whole text replaced by another cursor") << QStringList{"select 5 5", "replace 0 18 abc", "undo"};
    QTest::newRow("the whole text set anew") << QStringList{"plain abc"};
    // Steps of several edits in which an edit starts right where the text
    // the one before put in ends: a position that edit left there is the
    // next one's too.
    QTest::newRow("Replace All of touching matches, each shorter")
        << QStringList{"load aaaaaa", "replaceall aa b", "undo", "redo"};
    QTest::newRow("Replace All of touching matches, each longer")
        << QStringList{"load aaa", "replaceall a xyz", "undo", "redo"};
    QTest::newRow("Replace All of touching matches among other text")
        << QStringList{"load xaaaay aa\naaaaa", "replaceall aa b", "undo", "redo"};
    QTest::newRow("Replace All of touching matches, each taken out")
        << QStringList{"load aaaa", "replaceall a ", "undo", "redo"};
    QTest::newRow("a paste, then its end changed in the same step")
        << QStringList{"block 4 4 pasted |11 14 2", "undo", "redo"};
    QTest::newRow("a removal, then an insertion where it was")
        << QStringList{"block 4 8 |4 4 q", "undo", "redo"};
    QTest::newRow("a replacement, then an insertion where its text ends")
        << QStringList{"block 4 7 xy|6 6 z", "undo", "redo"};
    // Backspace takes one code unit, or a surrogate pair; Delete a whole
    // character, a combining sequence or a surrogate pair. "a", U+1D11E,
    // "b", " ", "e" with a combining acute, "f".
    QTest::newRow("Backspace after a surrogate pair")
        << QStringList{"load a\U0001D11Eb e\u0301f\nend", "select 3 3", "key Backspace", "undo", "redo"};
    QTest::newRow("Backspace after a combining mark")
        << QStringList{"load a\U0001D11Eb e\u0301f\nend", "select 7 7", "key Backspace", "undo", "redo"};
    QTest::newRow("Delete before a surrogate pair")
        << QStringList{"load a\U0001D11Eb e\u0301f\nend", "select 1 1", "key Delete", "undo", "redo"};
    QTest::newRow("Delete before a combining sequence")
        << QStringList{"load a\U0001D11Eb e\u0301f\nend", "select 5 5", "key Delete", "undo", "redo"};
    // CR LF goes in as one line break.
    QTest::newRow("a paste holding CR LF") << QStringList{"select 4 4", "paste x\r\ny\r\nz", "undo", "redo"};
    QTest::newRow("Replace All by a text holding CR LF")
        << QStringList{"replaceall e 1\r\n2", "undo", "redo"};
    // Input method events "ime composing|commit|replacement start|length"
    // that change no character: a commit of nothing whose replacement lies
    // outside the text, after the composing text took a selection out or a
    // deletion. They make no edit to take back with the step before.
    QTest::newRow("composing over a selection made backwards, then an empty commit before the text")
        << QStringList{"load abcdefghij", "select 8 3", "ime x||0|0", "ime ||-6|3", "undo", "redo"};
    QTest::newRow("Delete, then an empty commit running past the end")
        << QStringList{"select 4 4", "key Delete", "ime ||2|30", "undo", "redo"};
    QTest::newRow("Backspace, then an empty commit starting past the end")
        << QStringList{"select 13 13", "key Backspace", "ime ||40|2", "undo", "redo"};
    QTest::newRow("composing over a selection, ended with an empty commit past the end")
        << QStringList{"select 4 13", "ime ab||0|0", "ime ||3|20", "undo", "redo"};
    // Qt takes a deletion out a piece at a time where its text was typed at
    // different times; made by a key, each piece is an undo step of its
    // own. "keep": the marks made then are kept through the rest.
    QTest::newRow("Delete of a letter and the joiner typed after it, then Undo and Redo twice")
        << QStringList{"load Xab", "select 1 1", "type \\u200d", "select 0 0", "key Delete", "undo", "undo", "redo", "redo"};
    QTest::newRow("the same, the marks kept from before the joiner was typed")
        << QStringList{"load Xab", "keep", "select 1 1", "type \\u200d", "select 0 0", "key Delete", "undo", "undo",
                       "redo", "redo"};
    QTest::newRow("Delete held into a letter and the joiner typed after it, then Undo and Redo")
        << QStringList{"load WXab", "keep", "select 2 2", "type \\u200d", "select 0 0", "key Delete", "key Delete",
                       "undo", "undo", "redo", "redo", "undo", "undo"};
    QTest::newRow("typing over a broken surrogate and the joiners typed after it, then Undo thrice")
        << QStringList{"load \\ud835abc", "keep", "select 1 1", "type \\u200d\\u200dteh", "overwrite", "select 0 0",
                       "type Q", "undo", "undo", "undo"};
    QTest::newRow("typing over a letter and the accents typed after it, then Undo thrice")
        << QStringList{"load eabc", "select 1 1", "type \\u0301\\u0301", "overwrite", "select 0 0", "type Q", "undo",
                       "undo", "undo"};
    // An input method's commit over a selection made backwards, whose
    // replaced text comes right after the selection's: Qt joins the two
    // deletions where the text was changed before.
    QTest::newRow("a commit over a selection made backwards after typing, then Undo")
        << QStringList{"load abcdef", "select 2 2", "type x", "select 1 0", "ime |kl|-1|1", "undo", "undo", "redo"};
    QTest::newRow("an empty commit over a selection made backwards after typing, the marks kept, then Undo")
        << QStringList{"load abcdef", "keep", "select 0 0", "type ,", "select 3 1", "ime ||0|2", "undo", "undo"};
    // The text is the same, though Qt reports the paragraph changed as the
    // click ends the composing.
    QTest::newRow("a click elsewhere while composing")
        << QStringList{"load alpha beta gamma delta\nnext", "select 8 8", "ime \\u314e||0|0", "click 24", "ime ||0|0"};
    QTest::newRow("a click elsewhere while composing, the marks kept")
        << QStringList{"load alpha beta gamma delta\nnext", "keep", "select 8 8", "ime \\u314e||0|0", "click 19"};
}

// `text` with each "\\uXXXX" made the UTF-16 code unit it names, a lone
// surrogate too.
static QString unescaped(QString text)
{
    for (int at = text.indexOf(QLatin1String("\\u")); at >= 0; at = text.indexOf(QLatin1String("\\u"), at + 1))
        text.replace(at, 6, QChar(text.midRef(at + 2, 4).toUShort(nullptr, 16)));
    return text;
}

// Replaces every occurrence of `find` in the editor's text by `with`, first
// to last and each in the text the ones before left, through the editor in
// one undo step, as Replace All does.
static void replaceAll(QarnBasicTextEdit &edit, const QString &find, const QString &with)
{
    const QString text = edit.toPlainText();
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    int shift = 0;
    for (int at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + find.size())) {
        cursor.setPosition(at + shift);
        cursor.setPosition(at + shift + find.size(), QTextCursor::KeepAnchor);
        const int before = edit.document()->characterCount();
        edit.replaceSelection(cursor, with);
        shift += edit.document()->characterCount() - before;
    }
    cursor.endEditBlock();
    // A text cursor makes one line break of CR LF.
    QCOMPARE(edit.toPlainText(), QString(text).replace(find, QString(with).replace(QLatin1String("\r\n"), QLatin1String("\n"))));
}

// A mark over every character, made forwards and backwards, and one over
// every pair of characters, against text cursors made with them, after each
// command of the script: keys, typing, edits of other cursors, Undo and
// Redo. Each mark read back is the one kept: adding it again finds it there.
void TestEditor::editsMoveMarksAsCursors()
{
    QFETCH(QStringList, script);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("one two\nthree four"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCharFormat format;
    format.setFontUnderline(true);
    QStringList done;
    bool keeping = false;
    QList<QTextCursor> twins;
    for (const QString &row : qAsConst(script)) {
        const QString command = unescaped(row);
        const QStringList parts = command.split(QLatin1Char(' '));
        if (!keeping)
            twins = markEverySpan(edit, format);
        done << command;
        if (parts.at(0) == QLatin1String("keep")) {
            keeping = true;
        } else if (parts.at(0) == QLatin1String("overwrite")) {
            edit.setOverwriteMode(true);
        } else if (parts.at(0) == QLatin1String("select")) {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(parts.at(1).toInt());
            cursor.setPosition(parts.at(2).toInt(), QTextCursor::KeepAnchor);
            edit.setTextCursor(cursor);
        } else if (parts.at(0) == QLatin1String("type")) {
            // A character no key of the test's keyboard gives comes as the
            // text of a key press.
            for (const QChar c : parts.at(1)) {
                if (c.unicode() < 0x80) {
                    QTest::keyClick(&edit, c.toLatin1());
                    continue;
                }
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&edit, &press);
            }
        } else if (parts.at(0) == QLatin1String("click")) {
            // The click moves the cursor and ends any composing text.
            const QTextCursor before = edit.textCursor();
            QTextCursor at(edit.document());
            at.setPosition(parts.at(1).toInt());
            QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, edit.cursorRect(at).center());
            QVERIFY(edit.textCursor().position() != before.position());
            QVERIFY(before.block().layout()->preeditAreaText().isEmpty());
        } else if (parts.at(0) == QLatin1String("key")) {
            // The keys themselves: some standard keys have no binding on
            // every platform, and a sequence without one presses nothing.
            const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
                {QStringLiteral("Backspace"), {Qt::Key_Backspace, Qt::NoModifier}},
                {QStringLiteral("Delete"), {Qt::Key_Delete, Qt::NoModifier}},
                {QStringLiteral("DeleteStartOfWord"), {Qt::Key_Backspace, Qt::ControlModifier}},
                {QStringLiteral("DeleteEndOfWord"), {Qt::Key_Delete, Qt::ControlModifier}},
                {QStringLiteral("DeleteEndOfLine"), {Qt::Key_K, Qt::ControlModifier}},
                {QStringLiteral("Return"), {Qt::Key_Return, Qt::NoModifier}},
                {QStringLiteral("ShiftReturn"), {Qt::Key_Return, Qt::ShiftModifier}},
                {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}}};
            QVERIFY2(keys.contains(parts.at(1)), qPrintable(parts.at(1)));
            const QString before = edit.toPlainText();
            if (parts.at(1) == QLatin1String("DeleteEndOfLine")) {
                // Only some platforms give it a key (Ctrl+K on X11).
                const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
                if (bindings.isEmpty())
                    QSKIP("the platform has no key that deletes to the line's end");
                QTest::keySequence(&edit, bindings.first());
            } else {
                QTest::keyClick(&edit, keys.value(parts.at(1)).first, keys.value(parts.at(1)).second);
            }
            QVERIFY2(edit.toPlainText() != before,
                     qPrintable(QStringLiteral("%1 changed nothing").arg(done.join(QStringLiteral(", ")))));
        } else if (parts.at(0) == QLatin1String("replace")) {
            QTextCursor other(edit.document());
            other.setPosition(parts.at(1).toInt());
            other.setPosition(parts.at(2).toInt(), QTextCursor::KeepAnchor);
            other.insertText(parts.at(3));
        } else if (parts.at(0) == QLatin1String("plain")) {
            edit.setPlainText(parts.at(1));
        } else if (parts.at(0) == QLatin1String("load")) {
            edit.loadText(command.mid(5));
            continue;
        } else if (parts.at(0) == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(command.mid(6));
            edit.paste();
        } else if (parts.at(0) == QLatin1String("replaceall")) {
            replaceAll(edit, parts.at(1), parts.value(2));
        } else if (parts.at(0) == QLatin1String("block")) {
            // Edits "from to text", each in the text the ones before left,
            // in one undo step.
            const QStringList edits = command.mid(6).split(QLatin1Char('|'));
            QTextCursor cursor(edit.document());
            cursor.beginEditBlock();
            for (const QString &one : edits) {
                cursor.setPosition(one.section(QLatin1Char(' '), 0, 0).toInt());
                cursor.setPosition(one.section(QLatin1Char(' '), 1, 1).toInt(), QTextCursor::KeepAnchor);
                edit.replaceSelection(cursor, one.section(QLatin1Char(' '), 2));
            }
            cursor.endEditBlock();
        } else if (parts.at(0) == QLatin1String("ime")) {
            const QStringList fields = command.mid(4).split(QLatin1Char('|'));
            QInputMethodEvent event(fields.at(0), {});
            event.setCommitString(fields.at(1), fields.at(2).toInt(), fields.at(3).toInt());
            QApplication::sendEvent(&edit, &event);
        } else if (parts.at(0) == QLatin1String("undo")) {
            edit.undo();
        } else {
            edit.redo();
        }
        QCoreApplication::processEvents();
        const QList<QTextEdit::ExtraSelection> marks = edit.markSelections();
        twins = selecting(twins);
        QCOMPARE(marks.size(), twins.size());
        for (int i = 0; i < marks.size(); ++i) {
            const QTextCursor &mark = marks.at(i).cursor;
            QVERIFY2(mark.anchor() == twins.at(i).anchor() && mark.position() == twins.at(i).position(),
                     qPrintable(QStringLiteral("after %1: mark %2>%3, its cursor %4>%5")
                                    .arg(done.join(QStringLiteral(", ")))
                                    .arg(mark.anchor())
                                    .arg(mark.position())
                                    .arg(twins.at(i).anchor())
                                    .arg(twins.at(i).position())));
            QVERIFY2(!edit.marks().add(mark.anchor(), mark.position(), format),
                     qPrintable(QStringLiteral("after %1: mark %2>%3 read back is not the one kept")
                                    .arg(done.join(QStringLiteral(", ")))
                                    .arg(mark.anchor())
                                    .arg(mark.position())));
        }
    }
}

void TestEditor::editsMadeTellWhereTheirTextLies_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("then");
    QTest::newRow("Replace All made longer") << "cat" << "tiger" << "";
    QTest::newRow("Replace All made longer, undone") << "cat" << "tiger" << "undo";
    QTest::newRow("Replace All made longer, redone") << "cat" << "tiger" << "redo";
    QTest::newRow("Replace All made shorter, undone") << "mat" << "m" << "undo";
    QTest::newRow("Replace All by nothing, undone") << "sat " << "" << "undo";
}

// A step of many edits, its Undo or its Redo, tells where the text each of
// its edits put in now lies: the document holds that text there.
void TestEditor::editsMadeTellWhereTheirTextLies()
{
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, then);
    QarnBasicTextEdit edit;
    edit.loadText(QStringLiteral("the cat sat on the mat, the cat sat\n").repeated(6));
    const int matches = edit.toPlainText().count(find);
    QVector<QVector<TextRange>> told;
    connect(&edit, &QarnBasicTextEdit::editsMade, &edit,
            [&told](const EditRun &run) { told.append(run.addedRanges()); });
    replaceAll(edit, find, with);
    if (!then.isEmpty()) {
        edit.undo();
        if (then == QLatin1String("redo"))
            edit.redo();
    }
    QCOMPARE(told.size(), 1 + (then.isEmpty() ? 0 : then == QLatin1String("undo") ? 1 : 2));
    const QString putIn = then == QLatin1String("undo") ? find : with;
    const QString text = edit.toPlainText();
    QCOMPARE(told.last().size(), matches);
    for (const auto &range : qAsConst(told.last()))
        QCOMPARE(text.mid(range.from, range.to - range.from), putIn);
}

// Records the texts a widget paints and where, so the test reads the line
// numbers themselves rather than counting dark pixels.
class TextRecordingEngine : public QPaintEngine
{
public:
    struct Drawn
    {
        QString text;
        qreal y;
        qreal x;
        qreal width;
    };
    QVector<Drawn> drawn;

    TextRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QPointF at = painter()->transform().map(p);
        drawn.append({item.text(), at.y(), at.x(),
                      QFontMetricsF(item.font()).horizontalAdvance(item.text())});
    }
    Type type() const override { return QPaintEngine::User; }
};

class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(const QSize &size)
        : size(size)
    {
    }
    TextRecordingEngine engine;

    QPaintEngine *paintEngine() const override { return const_cast<TextRecordingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size;
};

void TestEditor::paintedNumbers_data()
{
    QTest::addColumn<int>("firstVisibleLine");
    QTest::newRow("top") << 0;
    QTest::newRow("scrolled to line 500") << 499;
    QTest::newRow("scrolled to the end") << -1;
}

// The margin paints "n:" for each visible line, n counting from 1 at the
// document's first line whatever the scroll position, top to bottom.
void TestEditor::paintedNumbers()
{
    QFETCH(int, firstVisibleLine);
    QarnBasicTextEdit edit;
    edit.resize(300, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("line %1").arg(i + 1);
    edit.setPlainText(lines.join(QLatin1Char('\n')));
    QScrollBar *bar = edit.verticalScrollBar();
    bar->setValue(firstVisibleLine < 0 ? bar->maximum() : firstVisibleLine);
    QCoreApplication::processEvents();

    QWidget *strip = marginStrip(edit);
    QVERIFY(strip);
    TextRecordingDevice device(strip->size());
    strip->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);

    const int first = edit.cursorForPosition(QPoint(1, 1)).blockNumber() + 1;
    if (firstVisibleLine >= 0)
        QCOMPARE(first, firstVisibleLine + 1);
    const QVector<TextRecordingEngine::Drawn> drawn = device.engine.drawn;
    QVERIFY(drawn.size() >= 2);
    for (int i = 0; i < drawn.size(); ++i) {
        QCOMPARE(drawn.at(i).text, QString::number(first + i) + QLatin1Char(':'));
        if (i > 0)
            QVERIFY(drawn.at(i).y > drawn.at(i - 1).y);
    }
    if (firstVisibleLine < 0)
        QCOMPARE(drawn.last().text, QStringLiteral("1000:"));
}

void TestEditor::marginHoldsWholeNumbers_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("lines");

    // The main window gives the editor its font family through a style
    // sheet as well.
    QTest::newRow("12 pt") << QString() << 12 << 150000;
    QTest::newRow("12 pt, DejaVu Sans by style sheet") << "DejaVu Sans" << 12 << 150000;
    QTest::newRow("30 pt, DejaVu Sans by style sheet") << "DejaVu Sans" << 30 << 150000;
    QTest::newRow("7 pt, DejaVu Serif by style sheet") << "DejaVu Serif" << 7 << 150000;
    QTest::newRow("17 pt, DejaVu Sans Mono by style sheet") << "DejaVu Sans Mono" << 17 << 150000;
    QTest::newRow("48 pt, DejaVu Sans by style sheet, 5 digits") << "DejaVu Sans" << 48 << 99999;
}

// Every number the margin paints lies inside it, the widest last ones
// included, whatever the font.
void TestEditor::marginHoldsWholeNumbers()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, lines);

    QarnBasicTextEdit edit;
    edit.resize(700, 400);
    QFont font = edit.font();
    font.setPointSize(pointSize);
    if (!family.isEmpty()) {
        font.setFamily(family);
        edit.setStyleSheet(QStringLiteral("font-family: \"%1\";").arg(family));
    }
    edit.setFont(font);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setPlainText(QString(lines - 1, QLatin1Char('\n')));
    QScrollBar *bar = edit.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();

    QWidget *strip = marginStrip(edit);
    QVERIFY(strip);
    QCOMPARE(strip->width(), leftMargin(edit));
    TextRecordingDevice device(strip->size());
    strip->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    const QVector<TextRecordingEngine::Drawn> drawn = device.engine.drawn;
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn.last().text, QString::number(lines) + QLatin1Char(':'));
    for (const TextRecordingEngine::Drawn &number : drawn) {
        QVERIFY2(number.x >= 0 && number.x + number.width <= strip->width() + 0.5,
                 qPrintable(QStringLiteral("%1 drawn from %2 to %3 in a margin %4 wide")
                                .arg(number.text)
                                .arg(number.x)
                                .arg(number.x + number.width)
                                .arg(strip->width())));
    }
}

// A line longer than a piece shows in pieces, and only lines get numbers: the
// margin is as wide as the last line's number needs, not the piece count.
void TestEditor::marginCountsLinesNotPieces()
{
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int w = digitWidth(edit);
    const QString longLine(QarnBasicTextEdit::pieceLength * 10 + 10, QLatin1Char('w'));
    QVERIFY(edit.setDocumentText(longLine + QStringLiteral("\nshort\nlast")));
    QVERIFY(edit.blockCount() >= 10);
    QCoreApplication::processEvents();
    QCOMPARE(leftMargin(edit), 2 * w + 3);
    QCOMPARE(marginStrip(edit)->width(), 2 * w + 3);

    // An ordinary text again: the blocks are its lines.
    QVERIFY(!edit.setDocumentText(QString(11, QLatin1Char('\n'))));
    QCoreApplication::processEvents();
    QCOMPARE(leftMargin(edit), 3 * w + 3);
}

TESSORA_TEST(TestEditor)
#include "tst_editor.moc"
