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

private:
    static QString shortAndWrappedLines(int paragraphs);
    static QVector<int> middlesOfWrappedLinesOnScreen(QarnBasicTextEdit &edit, int count);
    static qint64 allocatedBytes();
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

// When the widest paragraph it has laid out gets narrower, which typing in a
// wrapped line soon makes happen, the toolkit looks again over every
// paragraph's layout. A text opened the editor's way must already have them:
// making one for each paragraph of a large file on the first edits took
// seconds and a hundred megabytes. Typing 50 characters in each of four
// wrapped lines of the first screen, and the Undo after them, must take no
// memory that grows with the paragraphs off the screen (a layout takes some
// hundred bytes; 16 a paragraph leaves room for what the edits need).
void TestLoadedText::firstEditsTakeNoMemoryPerParagraph()
{
    const QString typed = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing ");
    TestRegistry::expectNoModalWindows();
    QarnBasicTextEdit edit;
    edit.resize(400, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int paragraphs = 20000;
    QVERIFY(!edit.setDocumentText(shortAndWrappedLines(paragraphs)));
    QCoreApplication::processEvents();
    const QVector<int> middles = middlesOfWrappedLinesOnScreen(edit, 4);
    QCOMPARE(middles.size(), 4);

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
    QCOMPARE(edit.document()->characterCount(), typedLength - typed.size());

    const qint64 limit = qint64(paragraphs) * 16;
    QVERIFY2(afterTyping - before < limit,
             qPrintable(QStringLiteral("typing took %1 bytes").arg(afterTyping - before)));
    QVERIFY2(afterUndo - afterTyping < limit,
             qPrintable(QStringLiteral("the Undo took %1 bytes").arg(afterUndo - afterTyping)));
}

TESSORA_TEST(TestLoadedText)

#include "tst_loadedtext.moc"
