// The viewer widget itself: construction, page path, meta-object.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

// Lets QTest data columns and QFETCH hold a QTextCharFormat, which statusSignals_data needs for
// its format column.
Q_DECLARE_METATYPE(QTextCharFormat)

#include <memory>
#include <vector>

class TestHelpViewerWidget : public QObject
{
    Q_OBJECT

private slots:
    void newViewer();
    void pagePath_data();
    void pagePath();
    void metaObjectOrder();
    void casts();
    void statusSignals_data();
    void statusSignals();
    void statusOfSelection();
    void positionBookmark_data();
    void positionBookmark();
    void changeAlignment();
    void refreshViewLeavesUndoAlone();
    void blockTextHeight();
};

void TestHelpViewerWidget::newViewer()
{
    // A new viewer starts on the default page "root/Contents". It is read-only, but links and
    // selection still work by mouse, and mouse tracking is on. No link is pressed: the position is
    // -1 and the anchor is empty.
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    QCOMPARE(access.pagePath(), QStringLiteral("root/Contents"));
    QCOMPARE(access.pageName(), QStringLiteral("Contents"));
    QCOMPARE(viewer.textCursor().charFormat().fontPointSize(), 12.0);
    QVERIFY(viewer.isReadOnly());
    QCOMPARE(viewer.wordWrapMode(), QTextOption::WordWrap);
    QVERIFY(viewer.textInteractionFlags() & Qt::LinksAccessibleByMouse);
    QVERIFY(viewer.textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!(viewer.textInteractionFlags() & Qt::TextEditable));
    QVERIFY(viewer.testAttribute(Qt::WA_MouseTracking));
    // The access object's stored root frame must be the document's own root frame, not a frame of
    // some other document.
    QCOMPARE(access.rootFrame(), viewer.document()->rootFrame());
    QCOMPARE(access.pressedPosition(), -1);
    QVERIFY(access.pressedAnchor().isEmpty());
}

void TestHelpViewerWidget::pagePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The name is the last non-empty part of the path: a trailing slash is skipped, so
    // "root/Contents/Intro/" gives "Intro". A path with no slash is its own name, and both "" and
    // "/" give an empty name.
    QTest::newRow("trailing slash") << "root/Contents/Intro/" << "Intro";
    QTest::newRow("plain") << "root/Contents/Intro" << "Intro";
    QTest::newRow("no slash") << "Page" << "Page";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("slash only") << "/" << "";
}

void TestHelpViewerWidget::pagePath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.setPagePath(path);
    // The stored path is kept exactly as given, trailing slash included. Only the name is derived
    // from it.
    QCOMPARE(access.pagePath(), path);
    QCOMPARE(access.pageName(), name);
    // setDefaultPagePath restores "root/Contents" and "Contents" whatever path was set before it.
    viewer.setDefaultPagePath();
    QCOMPARE(access.pagePath(), QStringLiteral("root/Contents"));
    QCOMPARE(access.pageName(), QStringLiteral("Contents"));
}

void TestHelpViewerWidget::metaObjectOrder()
{
    // Checks the class's own meta-object: its name, its QTextEdit base, and the exact order and
    // kind of its 22 declared methods.
    const QMetaObject &meta = TessoraHelpViewer::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("TessoraHelpViewer"));
    QCOMPARE(meta.superClass(), &QTextEdit::staticMetaObject);
    const QList<QByteArray> expected = {
        "focusLost()", "focusSet()", "boldStatus(bool)", "italicStatus(bool)",
        "underlineStatus(bool)", "strikeoutStatus(bool)", "subscriptStatus(bool)",
        "superscriptStatus(bool)", "codeStatus(bool)", "alignStatus(Qt::Alignment)",
        "addProjectImage(QUrl,QString)",
        "addHyperlinkAnchor(TessoraHelpData::IndexedAnchors)",
        "findAndReplaceProjectImage(QUrl,QString)", "addEditImage(QUrl)",
        "gotoBookmark(QString)", "externalSignal(QString)", "positionBookmark(QString)",
        "addImage(QUrl)", "animateImage()", "changeAlignment(Qt::Alignment)", "refreshView()",
        "textCursorChanged()"};
    // methodCount minus methodOffset counts only the methods this class declares, without those
    // inherited from QTextEdit, so the total must be exactly 22.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i));
        // Indices 0 to 15, up to externalSignal, must be signals. Indices 16 to 19,
        // positionBookmark to changeAlignment, must be public slots. Indices 20 and 21,
        // refreshView and textCursorChanged, must be private slots.
        QCOMPARE(method.methodType(), i < 16 ? QMetaMethod::Signal : QMetaMethod::Slot);
        if (i >= 16)
            QCOMPARE(method.access(), i < 20 ? QMetaMethod::Public : QMetaMethod::Private);
    }
}

void TestHelpViewerWidget::casts()
{
    TessoraHelpViewer viewer;
    // qt_metacast must resolve the class's own name and both of its bases.
    QCOMPARE(viewer.qt_metacast("TessoraHelpViewer"), static_cast<void *>(&viewer));
    // TessoraRTFEditData is a second base. Its subobject can sit at a different address from the
    // viewer, so the expected pointer is the static_cast result, not &viewer.
    QCOMPARE(viewer.qt_metacast("TessoraRTFEditData"),
             static_cast<void *>(static_cast<TessoraRTFEditData *>(&viewer)));
    QCOMPARE(viewer.qt_metacast("QTextEdit"),
             static_cast<void *>(static_cast<QTextEdit *>(&viewer)));
}

void TestHelpViewerWidget::statusSignals_data()
{
    QTest::addColumn<QTextCharFormat>("format");
    QTest::addColumn<QList<bool>>("flags"); // bold italic underline strike sub super code
    QTest::addColumn<int>("alignment");      // of the block, 0 for none
    // reported is the alignment that alignStatus must carry. A block with no alignment set reports
    // Qt::AlignLeft, as the rows with 0 show.
    QTest::addColumn<int>("reported");

    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    QTest::newRow("plain") << plain << QList<bool>{false, false, false, false, false, false, false}
                           << 0 << int(Qt::AlignLeft);
    // Weight 51 already reports bold, together with italic.
    QTextCharFormat weight51;
    weight51.setFontWeight(51);
    weight51.setFontItalic(true);
    QTest::newRow("51 italic") << weight51
                               << QList<bool>{true, true, false, false, false, false, false}
                               << int(Qt::AlignHCenter) << int(Qt::AlignHCenter);
    // Any underline style counts as underline, the wave style included. A subscript vertical
    // alignment reports subscript.
    QTextCharFormat sub;
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    sub.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    sub.setFontStrikeOut(true);
    QTest::newRow("sub wave strike") << sub
                                     << QList<bool>{false, false, true, true, true, false, false}
                                     << int(Qt::AlignRight) << int(Qt::AlignRight);
    QTextCharFormat super;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    QTest::newRow("super") << super << QList<bool>{false, false, false, false, false, true, false}
                           << 0 << int(Qt::AlignLeft);
    // AlignMiddle is neither subscript nor superscript, so every flag stays false.
    QTextCharFormat middle;
    middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    QTest::newRow("middle") << middle << QList<bool>{false, false, false, false, false, false, false}
                            << 0 << int(Qt::AlignLeft);
    // A format counts as code only when its UserProperty holds a TessoraRTFTagData whose tagName
    // is "code".
    TessoraRTFTagData codeRecord;
    codeRecord.tagName = QStringLiteral("code");
    QTextCharFormat code;
    code.setProperty(QTextFormat::UserProperty, QVariant::fromValue(codeRecord));
    QTest::newRow("code") << code << QList<bool>{false, false, false, false, false, false, true}
                          << 0 << int(Qt::AlignLeft);
    // A TessoraRTFElementDataIndex in the same UserProperty does not count as code.
    QTextCharFormat indexed;
    indexed.setProperty(QTextFormat::UserProperty, QVariant::fromValue(TessoraRTFElementDataIndex()));
    QTest::newRow("index is not code")
        << indexed << QList<bool>{false, false, false, false, false, false, false} << 0
        << int(Qt::AlignLeft);
}

void TestHelpViewerWidget::statusSignals()
{
    QFETCH(QTextCharFormat, format);
    QFETCH(QList<bool>, flags);
    QFETCH(int, alignment);
    QFETCH(int, reported);
    // Registered so that QSignalSpy can store the Qt::Alignment argument of alignStatus.
    qRegisterMetaType<Qt::Alignment>();
    TessoraHelpViewer viewer;
    QTextCursor cursor(viewer.document());
    QTextBlockFormat block;
    if (alignment)
        block.setAlignment(Qt::Alignment(alignment));
    // The block format is set before the text goes in, so "abc" sits in a block with the row's
    // alignment, or with none when the row gives 0.
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("abc"), format);

    const char *names[] = {SIGNAL(boldStatus(bool)), SIGNAL(italicStatus(bool)),
                           SIGNAL(underlineStatus(bool)), SIGNAL(strikeoutStatus(bool)),
                           SIGNAL(subscriptStatus(bool)), SIGNAL(superscriptStatus(bool)),
                           SIGNAL(codeStatus(bool))};
    // The spies are made after the text is inserted, so they count only what the setTextCursor
    // call below emits.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *name : names)
        spies.push_back(std::make_unique<QSignalSpy>(&viewer, name));
    QSignalSpy align(&viewer, &TessoraHelpViewer::alignStatus);

    // Position 2 lies between "b" and "c". With no selection, the reported format is that of the
    // character before the caret, and that character carries the row's format.
    cursor.setPosition(2);
    viewer.setTextCursor(cursor);
    // Each of the seven status signals fires exactly once, in the order of names, carrying the
    // row's flag at the same index.
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(spies[i]->count(), 1);
        QCOMPARE(spies[i]->at(0).at(0).toBool(), flags.at(i));
    }
    QCOMPARE(align.count(), 1);
    QCOMPARE(int(align.at(0).at(0).value<Qt::Alignment>()), reported);
}

// With a selection, the format reported is that of the first selected
// character, not that of the one before the caret.
void TestHelpViewerWidget::statusOfSelection()
{
    TessoraHelpViewer viewer;
    QTextCursor cursor(viewer.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // "ab" is bold and "cd" is plain, so a caret at 2 would see bold while a selection from 2 sees
    // plain.
    cursor.insertText(QStringLiteral("ab"), bold);
    cursor.insertText(QStringLiteral("cd"), QTextCharFormat());
    cursor.setPosition(0);
    // The caret is placed once before the spy exists, so only the selection set below is counted.
    viewer.setTextCursor(cursor);
    QSignalSpy spy(&viewer, &TessoraHelpViewer::boldStatus);
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    viewer.setTextCursor(cursor);
    QCOMPARE(spy.count(), 1);
    // The selection covers "cd". "b", just before its start, is bold, yet the reported value is
    // false, the value of "c".
    QCOMPARE(spy.at(0).at(0).toBool(), false);
}

void TestHelpViewerWidget::positionBookmark_data()
{
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<bool>("found");
    // Anchor names are matched without regard to case, but "alias", the anchor's second name, is
    // not found. "linked", a name on an anchor that also has an href, is not found either.
    QTest::newRow("same case") << "Target" << true;
    QTest::newRow("other case") << "tARGET" << true;
    QTest::newRow("second name") << "alias" << false;
    QTest::newRow("link") << "linked" << false;
    QTest::newRow("missing") << "nowhere" << false;
}

void TestHelpViewerWidget::positionBookmark()
{
    QFETCH(QString, bookmark);
    QFETCH(bool, found);
    TessoraHelpViewer viewer;
    // The document below has over 60 lines in a viewer 200 pixels high, so the target lies far
    // below the visible top.
    viewer.resize(300, 200);
    QTextCursor cursor(viewer.document());
    for (int i = 0; i < 40; ++i)
        cursor.insertText(QStringLiteral("line %1\n").arg(i));
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("elsewhere"));
    link.setAnchorNames({QStringLiteral("linked")});
    cursor.insertText(QStringLiteral("link"), link);
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
    for (int i = 0; i < 20; ++i)
        cursor.insertText(QStringLiteral("more %1\n").arg(i));
    // The number of the block that the target anchor "here" is inserted into.
    const int targetBlock = cursor.block().blockNumber();
    QTextCharFormat target;
    target.setAnchor(true);
    target.setAnchorNames({QStringLiteral("Target"), QStringLiteral("alias")});
    cursor.insertText(QStringLiteral("here"), target);
    cursor.insertText(QStringLiteral("\nafter"), QTextCharFormat());

    viewer.positionBookmark(bookmark);
    const int block = viewer.textCursor().block().blockNumber();
    // When the name is found, the caret lands on the block just before the anchor's block. When it
    // is not found, the caret stays within the first two blocks.
    if (found)
        QCOMPARE(block, targetBlock - 1);
    else
        QVERIFY(block < 2);
}

// A caret at the start of a block with no selection aligns nothing; a
// selection aligns its blocks and the tables that begin inside it.
void TestHelpViewerWidget::changeAlignment()
{
    TessoraHelpViewer viewer;
    QTextCursor cursor(viewer.document());
    // "one" is block 0 and "two" is block 1. The table and "three" follow them.
    cursor.insertText(QStringLiteral("one\ntwo"));
    cursor.insertTable(1, 1);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("three"));

    QTextCursor caret(viewer.document());
    // Position 4 is the start of "two" ("one" plus the newline take 0 to 3). With no selection
    // there, block 1 must keep its alignment.
    caret.setPosition(4);
    viewer.setTextCursor(caret);
    viewer.changeAlignment(Qt::AlignRight);
    QVERIFY(viewer.document()->findBlockByNumber(1).blockFormat().alignment() != Qt::AlignRight);

    // With the whole document selected, the first block is aligned. So is the table, whose
    // alignment is held in the table's own format.
    caret.setPosition(0);
    caret.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    viewer.setTextCursor(caret);
    viewer.changeAlignment(Qt::AlignRight);
    QCOMPARE(viewer.document()->firstBlock().blockFormat().alignment(), Qt::AlignRight);
    const auto table = qobject_cast<QTextTable *>(viewer.document()->rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->format().alignment(), Qt::AlignRight);
    // One undo step for the whole change.
    viewer.document()->undo();
    // A single undo restores the first block's alignment.
    QVERIFY(viewer.document()->firstBlock().blockFormat().alignment() != Qt::AlignRight);
}

// Laying out a floating frame again must not undo an unrelated edit.
void TestHelpViewerWidget::refreshViewLeavesUndoAlone()
{
    TessoraHelpViewer viewer;
    viewer.resize(400, 300);
    QTextDocument *document = viewer.document();
    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("before"));
    QTextFrameFormat floating;
    floating.setPosition(QTextFrameFormat::FloatRight);
    floating.setWidth(100);
    // A frame floating to the right, 100 wide, which the viewer lays out beside the text.
    cursor.insertFrame(floating);
    cursor.insertText(QStringLiteral("floated"));
    viewer.setTextCursor(cursor);
    const int caret = cursor.position();
    // The stacks are emptied so that the one undo step checked below can only be the "x" inserted
    // next.
    document->clearUndoRedoStacks();

    QTextCursor edit(document);
    edit.movePosition(QTextCursor::End);
    edit.insertText(QStringLiteral("x"));
    QVERIFY(document->toPlainText().endsWith(QLatin1Char('x')));
    // The edit stays done as one undo step, and the viewer's caret has not moved.
    QCOMPARE(document->availableUndoSteps(), 1);
    QCOMPARE(viewer.textCursor().position(), caret);
    // No zero-width space is left in the document's text.
    QVERIFY(!document->toPlainText().contains(QChar(0x200B)));
}

void TestHelpViewerWidget::blockTextHeight()
{
    TessoraHelpViewer viewer;
    QTextCursor cursor(viewer.document());
    // An empty block has height 0.
    QCOMPARE(viewer.blockTextHeight(viewer.document()->firstBlock()), 0);
    QTextCharFormat small;
    small.setFontPointSize(8);
    QTextCharFormat large;
    large.setFontPointSize(30);
    cursor.insertText(QStringLiteral("small"), small);
    const int smallHeight = viewer.blockTextHeight(viewer.document()->firstBlock());
    QVERIFY(smallHeight > 0);
    cursor.insertText(QStringLiteral("LARGE"), large);
    // With 30-point text added to the 8-point block, the height more than doubles, since 30 points
    // is about 3.75 times 8. So the height follows the largest font in the block, not the first.
    QVERIFY(viewer.blockTextHeight(viewer.document()->firstBlock()) > smallHeight * 2);
}

TESSORA_TEST(TestHelpViewerWidget)
#include "tst_helpviewerwidget.moc"
