#include "contextmenu.h"
#include "ninewords.h"
#include "qarnbasictextedit.h"
#include "selectionmimedata.h"
#include "textsource.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <memory>

// What the editor puts on the clipboard: the selected text as the file
// holds it, against a bare QPlainTextEdit with the same selection; and the
// text Select All offers to be pasted by a middle click, kept through the
// edits that follow.
class TestCopiedText : public QObject
{
    Q_OBJECT

private slots:
    void copyAndCut_data();
    void copyAndCut();
    void textShownInPieces_data();
    void textShownInPieces();
    void selectAllKey();
    void selectAllOffersTheText();
    void selectAllOfferOutlastsEdits_data();
    void selectAllOfferOutlastsEdits();
    void undoAndRedoKeysOfferASelectionLeft_data();
    void undoAndRedoKeysOfferASelectionLeft();
    void offeredTextKeptOnceAsked();
    void offerReadsItsSource();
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
    // Qt's copy makes the first a space and the second a line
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
    edit.cutSelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    bare.textCursor().removeSelectedText();
    QCOMPARE(edit.document()->toRawText(), bare.document()->toRawText());
}

void TestCopiedText::textShownInPieces_data()
{
    // Where the selection's anchor and position stand: after the editor's
    // break number `...Break` (-1 for the start of the text) by `...Offset`
    // characters of the document, the break itself counted.
    QTest::addColumn<int>("anchorBreak");
    QTest::addColumn<int>("anchorOffset");
    QTest::addColumn<int>("positionBreak");
    QTest::addColumn<int>("positionOffset");
    QTest::newRow("the whole text") << -1 << 0 << -1 << -1;
    QTest::newRow("across a break") << 0 << -5 << 0 << 6;
    QTest::newRow("across a break, made backwards") << 0 << 6 << 0 << -5;
    QTest::newRow("across two breaks") << 0 << -3 << 1 << 4;
    QTest::newRow("across two breaks, made backwards") << 1 << 4 << 0 << -3;
    QTest::newRow("ending at a break") << 0 << -7 << 0 << 0;
    QTest::newRow("ending after a break, made backwards") << 0 << 1 << 0 << -7;
    QTest::newRow("starting after a break") << 1 << 1 << 1 << 9;
    QTest::newRow("the break alone") << 1 << 0 << 1 << 1;
}

// The line breaks the editor puts into a long line are none of the text: a
// selection across them copies what the file holds there, whichever way it
// was made.
void TestCopiedText::textShownInPieces()
{
    QFETCH(int, anchorBreak);
    QFETCH(int, anchorOffset);
    QFETCH(int, positionBreak);
    QFETCH(int, positionOffset);
    const QString text =
        QStringLiteral("first\n") + nineLetterWords(QarnBasicTextEdit::pieceLength * 10 + 5000) + QStringLiteral("\nlast");
    QarnBasicTextEdit edit;
    QVERIFY(edit.setDocumentText(text));
    const QVector<int> breaks = edit.pieceBreaks();
    QVERIFY(breaks.size() >= 2);
    // The document is the file's text with a line feed at each break.
    QString shown = edit.document()->toPlainText();
    for (int i = breaks.size() - 1; i >= 0; --i) {
        QCOMPARE(shown.at(breaks.at(i)), QLatin1Char('\n'));
        shown.remove(breaks.at(i), 1);
    }
    QCOMPARE(shown, text);

    const int end = edit.document()->characterCount() - 1;
    const auto place = [&](int afterBreak, int offset) {
        return afterBreak < 0 ? (offset < 0 ? end : offset) : breaks.at(afterBreak) + offset;
    };
    const int anchor = place(anchorBreak, anchorOffset);
    const int position = place(positionBreak, positionOffset);
    // Where a place in the document is in the file: less the breaks before it.
    const auto inFile = [&breaks](int at) {
        return at - int(std::lower_bound(breaks.cbegin(), breaks.cend(), at) - breaks.cbegin());
    };
    const int from = inFile(qMin(anchor, position));
    const int to = inFile(qMax(anchor, position));
    QTextCursor cursor(edit.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QCOMPARE(copied(edit), anchor != position ? text.mid(from, to - from) : QStringLiteral("before"));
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

namespace {

// Keeps what Select All offers to be pasted by a middle click, which the
// offscreen platform, holding no such selection, would drop.
class OfferKeeper : public QarnBasicTextEdit
{
public:
    OfferKeeper()
    {
        setMiddleClickOfferTaker([this](QMimeData *data) {
            offer.reset(data);
            ++offers;
        });
    }

    std::unique_ptr<QMimeData> offer;
    int offers = 0;
};

} // namespace

// The key offers the whole text as the file holds it, once for each press;
// an empty text offers nothing.
void TestCopiedText::selectAllOffersTheText()
{
    const QString text = QStringLiteral("one\u00a0two\nthree\u2028four");
    OfferKeeper edit;
    edit.setPlainText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.offers, 1);
    QVERIFY(edit.offer);
    QCOMPARE(edit.offer->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(edit.offer->text(), text);
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.offers, 2);

    edit.setPlainText(QString());
    edit.offer.reset();
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.offers, 2);
}

void TestCopiedText::selectAllOfferOutlastsEdits_data()
{
    // Commands before and after the Select All key, on "one\u00a0two\nthree
    // four" with "x" typed at its start.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("typing over the selection") << QStringList() << QStringList{"key Q"};
    QTest::newRow("Backspace") << QStringList() << QStringList{"key Backspace"};
    QTest::newRow("Delete") << QStringList() << QStringList{"key Del"};
    QTest::newRow("the Undo key") << QStringList() << QStringList{"key Ctrl+Z"};
    QTest::newRow("Undo, then Redo") << QStringList() << QStringList{"undo", "redo"};
    QTest::newRow("Redo") << QStringList{"key Ctrl+End", "key Q", "undo"} << QStringList{"redo"};
    QTest::newRow("the menu's Undo") << QStringList() << QStringList{"menu edit-undo"};
    QTest::newRow("the menu's Redo") << QStringList{"key Ctrl+End", "key Q", "undo"} << QStringList{"menu edit-redo"};
    QTest::newRow("the menu's Delete") << QStringList() << QStringList{"menu edit-delete"};
    QTest::newRow("Cut") << QStringList() << QStringList{"cut"};
    QTest::newRow("a paste") << QStringList() << QStringList{"paste pasted"};
    QTest::newRow("a command's insertion at the cursor") << QStringList() << QStringList{"command inserted"};
    QTest::newRow("an edit of a command elsewhere") << QStringList() << QStringList{"replace 2 5 replaced"};
    QTest::newRow("an input method's commit") << QStringList() << QStringList{"ime committed"};
    QTest::newRow("another text loaded") << QStringList() << QStringList{"load another text"};
    QTest::newRow("another document opened") << QStringList() << QStringList{"open another document"};
    QTest::newRow("edits after the first") << QStringList() << QStringList{"key Q", "key Backspace", "undo", "undo"};
}

// What Select All offers to be pasted by a middle click is the text selected
// then, whatever edits follow, as with the copy a bare QPlainTextEdit
// offers, until the next Select All offers the text as it is by then.
void TestCopiedText::selectAllOfferOutlastsEdits()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    OfferKeeper edit;
    edit.loadText(QStringLiteral("one\u00a0two\nthree\u2028four"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClick(&edit, Qt::Key_X);
    const auto run = [&edit](const QString &command) {
        const QString name = command.section(QLatin1Char(' '), 0, 0);
        const QString argument = command.section(QLatin1Char(' '), 1);
        if (name == QLatin1String("key")) {
            QTest::keySequence(&edit, QKeySequence(argument));
        } else if (name == QLatin1String("undo")) {
            edit.undo();
        } else if (name == QLatin1String("redo")) {
            edit.redo();
        } else if (name == QLatin1String("menu")) {
            QMenu *menu = openContextMenu(edit);
            QVERIFY(menu);
            QAction *action = menu->findChild<QAction *>(argument);
            QVERIFY2(action && action->isEnabled(), qPrintable(argument));
            action->trigger();
            menu->close();
        } else if (name == QLatin1String("cut")) {
            edit.cutSelection();
        } else if (name == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(argument);
            edit.paste();
        } else if (name == QLatin1String("command")) {
            edit.insertAtCursor(argument);
        } else if (name == QLatin1String("replace")) {
            QTextCursor cursor(edit.document());
            cursor.setPosition(argument.section(QLatin1Char(' '), 0, 0).toInt());
            cursor.setPosition(argument.section(QLatin1Char(' '), 1, 1).toInt(), QTextCursor::KeepAnchor);
            edit.replaceSelection(cursor, argument.section(QLatin1Char(' '), 2));
        } else if (name == QLatin1String("ime")) {
            QInputMethodEvent event;
            event.setCommitString(argument);
            QApplication::sendEvent(&edit, &event);
        } else if (name == QLatin1String("load")) {
            edit.loadText(argument);
        } else {
            edit.setDocumentText(argument);
        }
    };
    for (const QString &command : qAsConst(before))
        run(command);
    const QString selected = edit.joinedText();
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.offers, 1);
    QVERIFY(edit.offer);
    for (const QString &command : qAsConst(after)) {
        const QString text = edit.joinedText();
        run(command);
        QVERIFY2(edit.joinedText() != text, qPrintable(command + QStringLiteral(" changed nothing")));
        QCOMPARE(edit.offer->text(), selected);
    }
    QCOMPARE(edit.offer->data(QStringLiteral("text/plain")), selected.toUtf8());

    // Some text to select, where the edits left none.
    QTest::keyClick(&edit, Qt::Key_Z);
    QCOMPARE(edit.offer->text(), selected);
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QCOMPARE(edit.offers, 2);
    QCOMPARE(edit.offer->text(), edit.joinedText());
}

// What the offer gives, as text and as the bytes the X server asks for, as
// the text around its range is edited; what it gives once it was asked to
// keep its text, whatever the edits inside its range and the editor's end.
void TestCopiedText::undoAndRedoKeysOfferASelectionLeft_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QKeySequence::StandardKey>("key");
    QTest::addColumn<QString>("offered");
    // "alpha beta gamma", the characters from 3 to 9 selected after the
    // commands before.
    QTest::newRow("Undo with nothing to take back") << QStringList() << QKeySequence::Undo << "ha bet";
    QTest::newRow("Redo with nothing to make again") << QStringList{"type xy"} << QKeySequence::Redo << "lpha b";
    QTest::newRow("Undo taking typing back") << QStringList{"type xy"} << QKeySequence::Undo << "";
    QTest::newRow("Redo making typing again") << QStringList{"type xy", "undo"} << QKeySequence::Redo << "";
}

// As a bare QPlainTextEdit's keys do, the Undo and Redo keys offer a
// selection left after them to be pasted by a middle click; a step taken
// back or made again leaves none.
void TestCopiedText::undoAndRedoKeysOfferASelectionLeft()
{
    QFETCH(QStringList, before);
    QFETCH(QKeySequence::StandardKey, key);
    QFETCH(QString, offered);
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty())
        QSKIP("the platform gives the command no key");
    OfferKeeper edit;
    QPlainTextEdit bare;
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (QPlainTextEdit *one : {static_cast<QPlainTextEdit *>(&edit), &bare}) {
        one->setPlainText(QStringLiteral("alpha beta gamma"));
        one->show();
        QVERIFY(QTest::qWaitForWindowExposed(one));
        for (const QString &command : qAsConst(before)) {
            if (command == QLatin1String("undo"))
                one->undo();
            else
                QTest::keyClicks(one, command.mid(5));
        }
        QTextCursor selection = one->textCursor();
        selection.setPosition(3);
        selection.setPosition(9, QTextCursor::KeepAnchor);
        one->setTextCursor(selection);
        const QString text = one->toPlainText();
        if (clipboard->supportsSelection())
            clipboard->setText(QStringLiteral("offered before"), QClipboard::Selection);
        QTest::keySequence(one, bindings.first());
        QCOMPARE(one->toPlainText() != text, offered.isEmpty());
    }
    QCOMPARE(edit.offer ? edit.offer->text() : QString(), offered);
    // Where the platform keeps the selection, the bare edit's offer stands
    // there, and the editor's own.
    if (clipboard->supportsSelection())
        QCOMPARE(clipboard->text(QClipboard::Selection), offered.isEmpty() ? QStringLiteral("offered before") : offered);
}

void TestCopiedText::offeredTextKeptOnceAsked()
{
    const QString text = QStringLiteral("one two\nthr\u00a0ee\nfour");
    auto edit = std::make_unique<QarnBasicTextEdit>();
    edit->setPlainText(text);
    QTextCursor range(edit->document());
    range.setPosition(14);
    range.setPosition(4, QTextCursor::KeepAnchor);
    SelectionMimeData offer(edit.get(), range);
    QVERIFY(offer.hasText());
    QCOMPARE(offer.formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(offer.text(), text.mid(4, 10));
    QCOMPARE(offer.data(QStringLiteral("text/plain")), text.mid(4, 10).toUtf8());

    QTextCursor before(edit->document());
    before.insertText(QStringLiteral("zero "));
    QCOMPARE(offer.text(), text.mid(4, 10));
    offer.keepText();
    QTextCursor inside(edit->document());
    inside.setPosition(5 + 8);
    inside.insertText(QStringLiteral("\U0001F600"));
    QCOMPARE(offer.text(), text.mid(4, 10));

    edit.reset();
    QVERIFY(offer.hasText());
    QCOMPARE(offer.formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(offer.text(), text.mid(4, 10));
}

namespace {

// Says which range it was asked for, of its own document.
class RangeSource : public TextSource
{
public:
    QString textBetween(int from, int to) const override
    {
        ++asked;
        return QStringLiteral("%1-%2").arg(from).arg(to);
    }

    mutable int asked = 0;
};

} // namespace

// The offer asks its source for the range of its cursor, as the edits have
// moved it, only when its text is wanted, and not once the document is gone;
// asked to keep its text, it asks once more, and never again.
void TestCopiedText::offerReadsItsSource()
{
    RangeSource source;
    auto document = std::make_unique<QTextDocument>(QStringLiteral("one two three"));
    QTextCursor range(document.get());
    range.setPosition(8);
    range.setPosition(4, QTextCursor::KeepAnchor);
    SelectionMimeData offer(&source, range);
    QCOMPARE(offer.formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY(offer.hasText());
    QVERIFY(!offer.hasHtml());
    QCOMPARE(source.asked, 0);
    QCOMPARE(offer.text(), QStringLiteral("8-4"));
    QTextCursor(document.get()).insertText(QStringLiteral("zero "));
    QCOMPARE(offer.text(), QStringLiteral("13-9"));
    QCOMPARE(offer.data(QStringLiteral("text/plain")), QByteArray("13-9"));
    const int asked = source.asked;
    SelectionMimeData kept(&source, range);
    kept.keepText();
    QCOMPARE(source.asked, asked + 1);
    document.reset();
    QVERIFY(!offer.hasText());
    QVERIFY(offer.formats().isEmpty());
    QVERIFY(offer.text().isEmpty());
    QCOMPARE(kept.text(), QStringLiteral("13-9"));
    kept.keepText();
    QCOMPARE(source.asked, asked + 1);
}

TESSORA_TEST(TestCopiedText)
#include "tst_copiedtext.moc"
