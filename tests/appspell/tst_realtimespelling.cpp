#include "apptestsupport.h"
#include "markbatch.h"
#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "spellprobe.h"
#include "spellstate.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include <climits>
#include <memory>

// Real-time spelling of an editor without a window: whatever the user does
// to the text, once it has been shown its marks are those a fresh Check
// Spelling of the same text gives, and the misspelled words those the
// hunspell command lists.
class TestRealTimeSpelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedWords_data();
    void typedWords();
    void pastedText();
    void editsInALongLine_data();
    void editsInALongLine();
    void wordListChangeRenewsMarks_data();
    void wordListChangeRenewsMarks();

private:
    void placeCursor(int position);
    void keys(const QString &script);
    QStringList freshCheck() const;
    QStringList markedWords() const;

    std::unique_ptr<QarnBasicTextEdit> editor;
    std::unique_ptr<SpellChecker> spelling;
    std::unique_ptr<RealTimeSpelling> realTime;
};

namespace {

// The marks of `editor` as "from-to:word", by the offsets of the text as
// the file holds it (without the breaks between the pieces of a long line),
// in text order.
QStringList marksOf(const QarnBasicTextEdit &editor)
{
    QStringList marks;
    QVector<QPair<int, int>> ranges;
    for (const TextMarks::Mark &mark : const_cast<QarnBasicTextEdit &>(editor).marks().marks())
        ranges.append({qMin(mark.anchor, mark.position), qMax(mark.anchor, mark.position)});
    std::sort(ranges.begin(), ranges.end());
    for (const auto &range : qAsConst(ranges)) {
        const int from = range.first - editor.pieceBreaks(0, range.first).size();
        const int to = range.second - editor.pieceBreaks(0, range.second).size();
        marks << QStringLiteral("%1-%2:%3").arg(from).arg(to).arg(editor.textBetween(range.first, range.second));
    }
    return marks;
}

// Those of `marks` (as marksOf() gives them) that start in [from, to).
QStringList marksWithin(const QStringList &marks, int from, int to)
{
    QStringList within;
    for (const QString &mark : marks) {
        const int start = mark.section(QLatin1Char('-'), 0, 0).toInt();
        if (start >= from && start < to)
            within << mark;
    }
    return within;
}

// What the context menu offers for the word at `at` of the text as the file
// holds it: its suggestions, then the word that Add Word would add.
QStringList wordEntries(QarnBasicTextEdit *editor, SpellChecker *spelling, int at)
{
    int position = at;
    for (const int pieceBreak : editor->pieceBreaks()) {
        if (pieceBreak > position)
            break;
        ++position;
    }
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    RealTimeSpelling realTime(editor, spelling);
    SpellingMenus menus(editor, spelling, &realTime);
    QMenu menu;
    menus.addWordEntries(&menu);
    QStringList entries;
    for (const QAction *suggestion : menus.suggestionMenu()->actions())
        entries << suggestion->text();
    return entries << menus.addWordAction()->data().toString();
}

// Lines of words, a share of them misspelled.
QString manyLines(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1 teh cat sat on the wrold zorbla\n").arg(i % 7 == 0 ? QStringLiteral("blorp") : QStringLiteral("and"));
    return text;
}

} // namespace

void TestRealTimeSpelling::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestRealTimeSpelling::init()
{
    editor = std::make_unique<QarnBasicTextEdit>();
    spelling = std::make_unique<SpellChecker>();
    spelling->setActiveDictionaries({englishName()});
    spelling->createSpellers();
    realTime = std::make_unique<RealTimeSpelling>(editor.get(), spelling.get());
    editor->resize(600, 400);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void TestRealTimeSpelling::cleanup()
{
    realTime.reset();
    spelling.reset();
    editor.reset();
}

void TestRealTimeSpelling::placeCursor(int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
}

// Types `script` key by key: "\b" is Backspace, "\x7f" Delete, "<" the
// left arrow.
void TestRealTimeSpelling::keys(const QString &script)
{
    for (const QChar c : script) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(editor.get(), Qt::Key_Backspace);
        else if (c == QChar(0x7f))
            QTest::keyClick(editor.get(), Qt::Key_Delete);
        else if (c == QLatin1Char('<'))
            QTest::keyClick(editor.get(), Qt::Key_Left);
        else
            QTest::keyClick(editor.get(), c.toLatin1());
    }
}

// The marks Check Spelling gives the same text in an editor of its own.
QStringList TestRealTimeSpelling::freshCheck() const
{
    QarnBasicTextEdit fresh;
    fresh.setDocumentText(editor->joinedText());
    fresh.loadRest();
    MarkBatch marks;
    spelling->wordCheck(fresh.document())
        .checkWalk(0, fresh.document()->characterCount(), &marks, fresh.marks(), [](int) {});
    marks.applyTo(fresh.marks());
    return marksOf(fresh);
}

QStringList TestRealTimeSpelling::markedWords() const
{
    QStringList words;
    for (const QString &mark : marksOf(*editor))
        words << mark.section(QLatin1Char(':'), 1);
    return words;
}

void TestRealTimeSpelling::typedWords_data()
{
    QTest::addColumn<QString>("script");
    // Whether the keys move the cursor last: the move checks at once what
    // the edits changed. An edit that leaves the cursor where it was is
    // checked once the events queued are handled, before the view paints.
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("words") << "teh cat sat on teh mat wrold " << true;
    QTest::newRow("last word left open") << "the cat wrold" << true;
    QTest::newRow("fixed by Backspace") << "helllo world\b\b\b\b\b\b\b\bo world" << true;
    QTest::newRow("split by a space") << "thecat<<< " << true;
    QTest::newRow("joined by Backspace") << "the cat<<<<\b" << true;
    QTest::newRow("fixed by Delete") << "helllo<<<\x7f" << false;
    QTest::newRow("joined by Delete") << "teh cat<<<<\x7f" << false;
}

void TestRealTimeSpelling::typedWords()
{
    QFETCH(QString, script);
    QFETCH(bool, atOnce);
    keys(script);
    if (atOnce)
        QCOMPARE(marksOf(*editor), freshCheck());
    QTRY_COMPARE(marksOf(*editor), freshCheck());
    QCOMPARE(markedWords(), hunspellMisspelled(editor->joinedText(), QStringLiteral("en_US")));
}

void TestRealTimeSpelling::pastedText()
{
    keys(QStringLiteral("the cat sat"));
    placeCursor(4);
    QApplication::clipboard()->setText(QStringLiteral("wrold teh\nblorp and the\nlast"));
    editor->paste();
    QCOMPARE(editor->joinedText(), QStringLiteral("the wrold teh\nblorp and the\nlastcat sat"));
    QCOMPARE(marksOf(*editor), freshCheck());
    QCOMPARE(markedWords(), hunspellMisspelled(editor->joinedText(), QStringLiteral("en_US")));
}

void TestRealTimeSpelling::editsInALongLine_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("pasted");
    // The word the keys make of the words about a break.
    QTest::addColumn<QString>("joined");
    QTest::newRow("typed at a break") << 1 << 0 << "teh " << QString() << QString();
    QTest::newRow("typed before a break") << 2 << -1 << " wrold" << QString() << QString();
    QTest::newRow("Backspace over a break") << 1 << 3 << "\b\b\b\b\b\b" << QString() << QString();
    QTest::newRow("Delete over a break") << 2 << -3 << "\x7f\x7f\x7f\x7f\x7f\x7f" << QString() << "brald";
    QTest::newRow("typed at a piece's end") << 2 << 0 << "zz" << QString() << "zzwrold";
    QTest::newRow("Backspace joining the words about a break") << 3 << 1 << "\b" << QString() << "wroldalpha";
    QTest::newRow("pasted across a break") << 3 << -2 << "" << "blorp teh\nand zorbla wrold" << QString();
}

// A line longer than a piece is shown in pieces; the edits in it, next to
// the breaks too, leave the marks of the text as the file holds it.
void TestRealTimeSpelling::editsInALongLine()
{
    QFETCH(int, piece);
    QFETCH(int, offset);
    QFETCH(QString, script);
    QFETCH(QString, pasted);
    QFETCH(QString, joined);
    QString line;
    while (line.size() < 5 * QarnBasicTextEdit::pieceLength)
        line += QStringLiteral("alpha teh brave wrold ");
    QVERIFY(editor->setDocumentText(QStringLiteral("first line\n") + line + QStringLiteral("\nlast line")));
    editor->loadRest();
    const QVector<int> breaks = editor->pieceBreaks();
    QVERIFY(breaks.size() >= 4);
    placeCursor(breaks.at(piece - 1) + offset);
    keys(script);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        editor->paste();
    }
    showWholeText(editor.get());
    QCOMPARE(marksOf(*editor), freshCheck());
    if (joined.isEmpty())
        return;
    // The words joined about a break are marked whole, and the context menu
    // offers what it offers for them in a fresh editor.
    QVERIFY2(markedWords().contains(joined), qPrintable(markedWords().join(QLatin1Char(' '))));
    const int at = editor->joinedText().indexOf(joined) + 1;
    QarnBasicTextEdit fresh;
    fresh.setDocumentText(editor->joinedText());
    fresh.loadRest();
    const QStringList offered = wordEntries(&fresh, spelling.get(), at);
    QCOMPARE(offered.last(), joined);
    QCOMPARE(wordEntries(editor.get(), spelling.get(), at), offered);
}

void TestRealTimeSpelling::wordListChangeRenewsMarks_data()
{
    QTest::addColumn<QStringList>("ignoredBefore");
    QTest::addColumn<QStringList>("ignoredAfter");
    QTest::addColumn<QStringList>("userBefore");
    QTest::addColumn<QStringList>("userAfter");
    const QStringList none;
    QTest::newRow("ignored") << none << QStringList{"teh"} << none << none;
    QTest::newRow("ignored no more") << QStringList{"zorbla", "teh"} << QStringList{"teh"} << none << none;
    QTest::newRow("added to the user dictionary") << none << none << QStringList{"blorp"}
                                                  << QStringList{"blorp", "wrold"};
    QTest::newRow("taken from the user dictionary") << none << none << QStringList{"blorp", "wrold"}
                                                    << QStringList{"wrold"};
}

// After a word list changed, the marks follow it, the text on screen at
// once and the rest as it comes on screen: a long text is not walked whole
// while the user waits.
void TestRealTimeSpelling::wordListChangeRenewsMarks()
{
    QFETCH(QStringList, ignoredBefore);
    QFETCH(QStringList, ignoredAfter);
    QFETCH(QStringList, userBefore);
    QFETCH(QStringList, userAfter);
    spelling->setActiveDictionaries({englishName(), userDictionaryName});
    spelling->setIgnoreWords(ignoredBefore);
    spelling->setUserWords(userBefore);
    editor->setDocumentText(manyLines(2997));
    showWholeText(editor.get());
    QCOMPARE(marksOf(*editor), freshCheck());
    const QStringList before = marksOf(*editor);

    spelling->setIgnoreWords(ignoredAfter);
    spelling->setUserWords(userAfter);
    realTime->checkAllAgain();
    QTRY_VERIFY(!realTime->hasQueuedOnScreen());
    const QStringList after = freshCheck();
    QVERIFY(before != after);
    // The screen shows the new marks; the last line, far off screen, still
    // has its old ones.
    const TextRange shown = editor->shownRange();
    QCOMPARE(marksWithin(marksOf(*editor), shown.from, shown.to), marksWithin(after, shown.from, shown.to));
    const int lastLine = editor->joinedText().lastIndexOf(QLatin1String("line "));
    QVERIFY(lastLine > shown.to);
    QCOMPARE(marksWithin(marksOf(*editor), lastLine, INT_MAX), marksWithin(before, lastLine, INT_MAX));
    QVERIFY(marksWithin(before, lastLine, INT_MAX) != marksWithin(after, lastLine, INT_MAX));

    showWholeText(editor.get());
    QCOMPARE(marksOf(*editor), after);
}

TESSORA_TEST(TestRealTimeSpelling)
#include "tst_realtimespelling.moc"
