#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSORA_ASAN 1
#endif
#ifdef TESSORA_ASAN
// The sanitizer runtime's public count of what the program has allocated
// (declared here: the compiler's own copy of the header is not always
// installed); it keeps malloc's own figures at zero.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// A large text as the editor opens it, then edited where a user starts: in
// the lines of the first screen.
class TestLoadedText : public QObject
{
    Q_OBJECT

private slots:
    void firstEditsTakeNoMemoryPerParagraph();
    void editsWhileLayoutsArePending_data();
    void editsWhileLayoutsArePending();

private:
    struct Growth
    {
        qint64 typing = 0;
        qint64 undo = 0;
    };

    static QString shortAndWrappedLines(int paragraphs);
    static QVector<int> middlesOfWrappedLinesOnScreen(QarnBasicTextEdit &edit, int count);
    static qint64 allocatedBytes();
    static bool typeInWrappedLines(QarnBasicTextEdit &edit, Growth *growth);
};

// The bytes the program holds on its heap now.
qint64 TestLoadedText::allocatedBytes()
{
#ifdef TESSORA_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// Paragraphs of one line between paragraphs of several lines at the width
// the test gives the editor.
QString TestLoadedText::shortAndWrappedLines(int paragraphs)
{
    static const char *const words[] = {"quick", "brown", "fox", "jumps", "over", "the", "lazy",
                                        "dog", "near", "river", "bank", "while", "birds",
                                        "sing", "in", "tall", "green", "trees"};
    QRandomGenerator random(40);
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        const int count = i % 2 ? 15 + int(random.bounded(10)) : 3 + int(random.bounded(4));
        for (int w = 0; w < count; ++w) {
            if (w)
                text += QLatin1Char(' ');
            text += QLatin1String(words[random.bounded(int(sizeof words / sizeof *words))]);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// Where the first `count` paragraphs on screen that show as more than one
// line have their middle.
QVector<int> TestLoadedText::middlesOfWrappedLinesOnScreen(QarnBasicTextEdit &edit, int count)
{
    QVector<int> middles;
    const int bottom = edit.viewport()->height();
    for (QTextBlock block = edit.cursorForPosition(QPoint(0, 0)).block();
         block.isValid() && middles.size() < count; block = block.next()) {
        if (edit.cursorRect(QTextCursor(block)).top() > bottom)
            break;
        if (block.layout()->lineCount() > 1)
            middles << block.position() + block.length() / 2;
    }
    return middles;
}

// Types 50 characters in the middle of each of four wrapped lines of the
// first screen, then undoes once, and tells how much memory each took.
bool TestLoadedText::typeInWrappedLines(QarnBasicTextEdit &edit, Growth *growth)
{
    const QString typed = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing ");
    const QVector<int> middles = middlesOfWrappedLinesOnScreen(edit, 4);
    if (middles.size() != 4)
        return false;
    const qint64 before = allocatedBytes();
    // The later places first, so that the text typed does not move the
    // places still to come.
    for (int i = middles.size() - 1; i >= 0; --i) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(middles.at(i));
        edit.setTextCursor(cursor);
        QTest::keyClicks(&edit, typed);
        QCoreApplication::processEvents();
    }
    const qint64 afterTyping = allocatedBytes();
    const int typedLength = edit.document()->characterCount();
    edit.undo();
    QCoreApplication::processEvents();
    const qint64 afterUndo = allocatedBytes();
    growth->typing = afterTyping - before;
    growth->undo = afterUndo - afterTyping;
    return edit.document()->characterCount() == typedLength - typed.size();
}

// When the widest paragraph Qt has laid out gets narrower, which typing in
// a wrapped line soon makes happen, Qt looks again over the layout of every
// paragraph. A text opened the editor's way must have them all by the time
// the open has settled: making one for each paragraph of a large file on
// the first edits took seconds and a hundred megabytes. Typing 50
// characters in each of four wrapped lines of the first screen, and the
// Undo after them, must take no memory that grows with the paragraphs off
// the screen (a layout takes some hundred bytes; 16 bytes a paragraph
// leaves room for what the edits need).
void TestLoadedText::firstEditsTakeNoMemoryPerParagraph()
{
    TestRegistry::expectNoModalWindows();
    QarnBasicTextEdit edit;
    edit.resize(400, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int paragraphs = 20000;
    QVERIFY(!edit.setDocumentText(shortAndWrappedLines(paragraphs)));
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(edit.pendingLayoutsFrom() < 0, 120000);

    Growth growth;
    QVERIFY(typeInWrappedLines(edit, &growth));
    const qint64 limit = qint64(paragraphs) * 16;
    QVERIFY2(growth.typing < limit, qPrintable(QStringLiteral("typing took %1 bytes").arg(growth.typing)));
    QVERIFY2(growth.undo < limit, qPrintable(QStringLiteral("the Undo took %1 bytes").arg(growth.undo)));
}

void TestLoadedText::editsWhileLayoutsArePending_data()
{
    // Where the change starts and how much it takes out, in halves of the
    // range before the paragraphs still waiting for their layouts (-1 for
    // the end of the text loaded so far, -2 for another text loaded), and
    // what it puts in; never beyond the text loaded so far.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");

    const QString lines = QStringLiteral("one\ntwo\nthree\n");
    QTest::newRow("taken out before them") << 0 << 1 << QString();
    QTest::newRow("taken out up to them") << 1 << 1 << QString();
    QTest::newRow("taken out across their start") << 1 << 2 << QString();
    QTest::newRow("lines put in before them") << 0 << 0 << lines.repeated(5000);
    QTest::newRow("lines put in where they start") << 2 << 0 << lines.repeated(5000);
    QTest::newRow("lines put in at the end of the text in") << -1 << 0 << lines;
    QTest::newRow("another text loaded") << -2 << 0 << shortAndWrappedLines(30000);
}

// Changes made through a plain text cursor (an edit of the editor's own
// puts the rest in first) while a text is still going in and the editor has not yet
// given every paragraph loaded its layout object. The result must be what a
// plain text cursor makes of the whole text, the part still to come going
// in after the part loaded. Once the editor is done, every paragraph loaded
// must have its layout object, wherever the change moved the paragraphs
// still waiting, so that asking for them all takes no memory that grows
// with the paragraphs (a layout takes some hundred bytes). Paragraphs an
// edit puts in get theirs from Qt as it needs them, as after any edit.
void TestLoadedText::editsWhileLayoutsArePending()
{
    QFETCH(int, from);
    QFETCH(int, removed);
    QFETCH(QString, added);

    TestRegistry::expectNoModalWindows();
    QarnBasicTextEdit edit;
    edit.resize(400, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QString text = shortAndWrappedLines(60000);
    QVERIFY(!edit.setDocumentText(text));
    // The editor gives out layouts a slice at a time; let it go on until it
    // has passed the middle.
    while (edit.pendingLayoutsFrom() >= 0 && edit.pendingLayoutsFrom() < text.size() / 2)
        QCoreApplication::sendPostedEvents();
    // On a busy machine the walk has been seen to end by then, as it does
    // when the paragraphs have their layout objects already (a view that
    // lays its text out again gives every paragraph one). The edit is then
    // made in the middle all the same, and what follows holds as well.
    int reached = edit.pendingLayoutsFrom();
    if (reached < 0)
        reached = edit.document()->findBlock(text.size() / 2).position();
    QVERIFY(reached > 0);
    QVERIFY(edit.isLoading());

    const int half = reached / 2;
    // The paragraphs still waiting may be those of the last slice in, or
    // none of those in yet.
    const int textIn = edit.document()->characterCount() - 1;
    QVERIFY(textIn >= reached);
    const int start = from < 0 ? textIn : qMin(textIn, from * half);
    const int end = qMin(textIn, start + removed * half);
    QPlainTextEdit twin;
    twin.setPlainText(text);
    if (from == -2) {
        QVERIFY(!edit.setDocumentText(added));
        twin.setPlainText(added);
    } else {
        for (QPlainTextEdit *view : {static_cast<QPlainTextEdit *>(&edit), &twin}) {
            QTextCursor cursor(view->document());
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.insertText(added);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!edit.isLoading(), 120000);
    QCOMPARE(edit.document()->toPlainText(), twin.document()->toPlainText());
    QVERIFY(edit.document()->toPlainText() != text);

    QTRY_VERIFY_WITH_TIMEOUT(edit.pendingLayoutsFrom() < 0, 120000);
    const int putInEnd = from == -2 ? 0 : start + added.size();
    const qint64 before = allocatedBytes();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (block.position() < start || block.position() >= putInEnd)
            block.layout();
    }
    const qint64 growth = allocatedBytes() - before;
    QVERIFY2(growth < qint64(edit.document()->blockCount()) * 16,
             qPrintable(QStringLiteral("the layouts still missing took %1 bytes").arg(growth)));
}

TESSORA_TEST(TestLoadedText)

#include "tst_loadedtext.moc"
