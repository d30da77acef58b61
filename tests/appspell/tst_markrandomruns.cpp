#include "apptestsupport.h"
#include "markswindow.h"
#include "spellprobe.h"
#include "spellstate.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// Random runs of the window's own commands: after each, the marks against
// text cursors made for them, and the misspelling marks against a fresh
// Check Spelling.
class TestMarkRandomRuns : public QObject, private MarksWindow
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void highlightsFollowCursors_data();
    void highlightsFollowCursors();
    void spellingAgainstAFreshCheck_data();
    void spellingAgainstAFreshCheck();
    void screenAgainstAFreshCheck_data();
    void screenAgainstAFreshCheck();

private:
    QString onScreenFault() const;
    QString randomScrollOrEdit(QRandomGenerator &random, const QStringList &pieces);
    // The misspelling marks as [start, end] pairs, sorted.
    QVector<QPair<int, int>> spellingMarks() const;
    QString randomCommand(QRandomGenerator &random, const QStringList &pieces, QList<QTextCursor> &twins);
    QString touchingReplaceAll(QRandomGenerator &random, QList<QTextCursor> &twins);
};

void TestMarkRandomRuns::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestMarkRandomRuns::init()
{
    QVERIFY(openWindow(shownForMarks()));
}

void TestMarkRandomRuns::cleanup()
{
    closeWindows();
}

// TESSORA_LONG_SWEEP=N runs N times as many random runs of commands.
static quint32 sweepFactor()
{
    return quint32(qMax(1, qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP")));
}

// The view draws its marks from the base class's extra selections: every
// mark that reaches the paragraphs on screen must be among them, and what
// the screen shows must be what the view draws afresh (no part of it left
// as it was before the marks changed).
QString TestMarkRandomRuns::onScreenFault() const
{
    const QString pixels = screenFault();
    if (!pixels.isEmpty())
        return pixels;
    QPlainTextEdit *view = editor();
    const QList<QTextEdit::ExtraSelection> shown = view->QPlainTextEdit::extraSelections();
    const int from = view->cursorForPosition(QPoint(0, 0)).block().position();
    const int to = view->cursorForPosition(QPoint(view->viewport()->width() - 1, view->viewport()->height() - 1))
                       .block()
                       .position();
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
        const int start = mark.cursor.selectionStart();
        const int end = mark.cursor.selectionEnd();
        if (start == end || end < from || start > to)
            continue;
        bool drawn = false;
        for (const QTextEdit::ExtraSelection &on : shown)
            drawn = drawn || (on.cursor.anchor() == mark.cursor.anchor() && on.cursor.position() == mark.cursor.position());
        if (!drawn)
            return QStringLiteral("mark %1-%2 on screen (%3-%4) but not drawn").arg(start).arg(end).arg(from).arg(to);
    }
    return QString();
}

QVector<QPair<int, int>> TestMarkRandomRuns::spellingMarks() const
{
    QVector<QPair<int, int>> found;
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
        if (mark.format == misspelledFormat)
            found.append(qMakePair(mark.cursor.selectionStart(), mark.cursor.selectionEnd()));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One of the window's own commands, drawn at random, on text drawn from
// `pieces`; a Highlight makes `twins` text cursors for its marks. Returns
// what was done.
QString TestMarkRandomRuns::randomCommand(QRandomGenerator &random, const QStringList &pieces,
                                           QList<QTextCursor> &twins)
{
    const auto someText = [&](int most) {
        QString text;
        for (int i = random.bounded(most + 1); i > 0; --i)
            text += pieces.at(random.bounded(pieces.size()));
        return text;
    };
    const int length = editor()->document()->characterCount() - 1;
    switch (random.bounded(24)) {
    case 0: case 1: {
        const QString text = someText(3).replace(QLatin1Char('\n'), QLatin1Char(' '));
        typeText(editor(), text);
        return QStringLiteral("type \"%1\"").arg(text);
    }
    case 2:
        QTest::keyClick(editor(), Qt::Key_Backspace);
        return QStringLiteral("Backspace");
    case 3:
        QTest::keyClick(editor(), Qt::Key_Delete);
        return QStringLiteral("Delete");
    case 4: {
        const QString text = someText(6);
        QApplication::clipboard()->setText(text);
        trigger("actionPaste");
        return QStringLiteral("paste \"%1\"").arg(QString(text).replace('\n', '/'));
    }
    case 5:
        if (editor()->textCursor().hasSelection())
            trigger("actionCut");
        return QStringLiteral("cut");
    case 6:
        trigger("actionUndo");
        return QStringLiteral("Undo");
    case 7:
        trigger("actionRedo");
        return QStringLiteral("Redo");
    case 8:
        static_cast<QPlainTextEdit *>(editor())->undo();
        return QStringLiteral("undo through the base class");
    case 9:
        editor()->document()->redo();
        return QStringLiteral("redo through the document");
    case 10: {
        const QString find = someText(2).trimmed();
        const QString with = someText(3);
        if (!find.isEmpty())
            SpellProbe(*window).replaceAll(find, with, false, false);
        return QStringLiteral("Replace All \"%1\" by \"%2\"").arg(find, QString(with).replace('\n', '/'));
    }
    case 11: {
        const QString text = someText(2).trimmed();
        if (text.isEmpty())
            return QStringLiteral("Highlight nothing");
        highlight(text);
        twins.clear();
        for (const QTextEdit::ExtraSelection &mark : editor()->markSelections())
            twins << mark.cursor;
        return QStringLiteral("Highlight \"%1\"").arg(text);
    }
    case 12:
        trigger("actionTo_Upper_Case");
        return QStringLiteral("To Upper Case");
    case 13:
        trigger("actionTo_Lower_Case");
        return QStringLiteral("To Lower Case");
    case 14: {
        const int at = random.bounded(length + 1);
        const QString text = someText(3);
        drop(at, text);
        return QStringLiteral("drop \"%1\" at %2").arg(QString(text).replace('\n', '/')).arg(at);
    }
    case 15: {
        // A commit that replaces characters around the cursor, as input
        // methods send when they take back what was typed.
        const int at = editor()->textCursor().position();
        const int from = random.bounded(-qMin(at, 4), qMin(length - at, 4) + 1);
        const int replaced = random.bounded(qMax(0, qMin(length - at - from, 5)) + 1);
        const QString text = someText(2).replace(QLatin1Char('\n'), QLatin1Char(' '));
        QInputMethodEvent commit;
        commit.setCommitString(text, from, replaced);
        QApplication::sendEvent(editor(), &commit);
        return QStringLiteral("input method \"%1\" over %2+%3").arg(text).arg(from).arg(replaced);
    }
    case 16:
        if (editor()->textCursor().hasSelection())
            trigger("actionDelete");
        return QStringLiteral("Edit Delete");
    case 17: {
        // The word and line deletions, whose cursor runs backwards or
        // forwards as the key has it.
        const QPair<QKeySequence::StandardKey, const char *> keys[] = {
            {QKeySequence::DeleteStartOfWord, "Ctrl+Backspace"},
            {QKeySequence::DeleteEndOfWord, "Ctrl+Delete"},
            {QKeySequence::DeleteEndOfLine, "delete to the line's end"}};
        const auto &key = keys[random.bounded(3)];
        QTest::keySequence(editor(), QKeySequence(key.first));
        return QLatin1String(key.second);
    }
    case 18:
        if (random.bounded(2)) {
            QTest::keyClick(editor(), Qt::Key_Return);
            return QStringLiteral("Return");
        }
        QTest::keyClick(editor(), Qt::Key_Tab);
        return QStringLiteral("Tab");
    case 19: {
        // A drop near the bottom of the view of text that wraps below it.
        const QString text = someText(6).repeated(1 + random.bounded(8));
        const QPoint at(random.bounded(editor()->viewport()->width()), editor()->viewport()->height() - 1 - random.bounded(12));
        dropAt(at, text);
        return QStringLiteral("drop \"%1\" at the bottom, %2").arg(QString(text).replace('\n', '/')).arg(at.x());
    }
    default: {
        const int anchor = random.bounded(length + 1);
        const int position = random.bounded(2) ? anchor : random.bounded(length + 1);
        select(anchor, position);
        return QStringLiteral("select %1-%2").arg(anchor).arg(position);
    }
    }
}

// A run of a letter typed at the cursor, every occurrence of the letter
// highlighted, then Replace All of matches that touch: a replacement starts
// right where the text of the one before ends, on a highlight's end.
QString TestMarkRandomRuns::touchingReplaceAll(QRandomGenerator &random, QList<QTextCursor> &twins)
{
    const QString letter(QLatin1Char("abc"[random.bounded(3)]));
    typeText(editor(), letter.repeated(2 + random.bounded(5)));
    highlight(letter);
    twins.clear();
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections())
        twins << mark.cursor;
    const QString find = letter.repeated(1 + random.bounded(2));
    const QStringList replacements{QString(), QStringLiteral("b"), QStringLiteral("xyz"), letter + letter};
    const QString with = replacements.at(random.bounded(replacements.size()));
    SpellProbe(*window).replaceAll(find, with, false, false);
    return QStringLiteral("a run of \"%1\" typed and highlighted, Replace All \"%2\" by \"%3\"").arg(letter, find, with);
}

void TestMarkRandomRuns::highlightsFollowCursors_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("sentencesPerLine");
    for (quint32 seed = 1; seed <= 6; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 3 << 1;
    for (quint32 seed = 100; seed < 100 + 10 * (sweepFactor() - 1); ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 3 + int(seed % 3) * 12 << 1 + int(seed % 2) * 5;
    // A text longer than the view, which the commands scroll: the marks on
    // screen must follow the view as well as the text.
    for (quint32 seed = 21; seed <= 24; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1, scrolled").arg(seed))) << seed << 40 << 1;
    // Lines that wrap: a change over several lines leaves them to be laid
    // out when drawn, which can take the scroll bar away and wrap the text
    // anew, after the marks on screen were worked out.
    for (quint32 seed = 31; seed <= 33; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1, wrapped").arg(seed))) << seed << 12 << 6;
}

// Random runs of the window's own commands with real-time spelling off, so
// that only Highlight makes marks; after each, the marks against text
// cursors made for them by Highlight, which the document moves itself.
void TestMarkRandomRuns::highlightsFollowCursors()
{
    QFETCH(quint32, seed);
    QFETCH(int, copies);
    QFETCH(int, sentencesPerLine);
    QRandomGenerator random(seed);
    SpellProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    QStringList letters;
    for (const QChar c : QStringLiteral("abcab cA\n"))
        letters << QString(c);
    const QString sentence = QStringLiteral("a cab sat on a cat by the abc cabs");
    QString line = sentence;
    for (int i = 1; i < sentencesPerLine; ++i)
        line += QLatin1Char(' ') + sentence;
    editor()->setPlainText(QString(line + QStringLiteral("\nand a bac cab\n")).repeated(copies));
    QList<QTextCursor> twins;
    QStringList done;
    // The text cursor blinks: on screen and in a fresh drawing it may differ.
    editor()->setCursorWidth(0);
    QCoreApplication::processEvents();
    // The Undo and the Redo that follow a Replace All of touching matches.
    QStringList queued;
    for (int step = 0; step < 150; ++step) {
        QString what;
        if (!queued.isEmpty()) {
            what = queued.takeFirst();
            trigger(what == QLatin1String("Undo") ? "actionUndo" : "actionRedo");
        } else if (random.bounded(16) == 0) {
            what = touchingReplaceAll(random, twins);
            queued = QStringList{QStringLiteral("Undo"), QStringLiteral("Redo")};
        } else {
            what = randomCommand(random, letters, twins);
        }
        done << what;
        QCoreApplication::processEvents();
        // A mark left covering nothing is gone.
        QStringList expected;
        for (const QTextCursor &twin : qAsConst(twins)) {
            if (twin.hasSelection())
                expected << QStringLiteral("%1>%2").arg(twin.anchor()).arg(twin.position());
        }
        const QStringList found = marks();
        QVERIFY2(found == expected, qPrintable(QStringLiteral("after %1:\n%2\nfound    %3\nexpected %4")
                                                   .arg(what, done.mid(qMax(0, done.size() - 8)).join(QStringLiteral(", ")),
                                                        found.join(' '), expected.join(' '))));
        QString fault = onScreenFault();
        // What the command queued may still change the view (a scroll bar
        // that goes when the lines it changed are laid out) and ask for
        // its repaint; the screen must show the fresh drawing once it has.
        for (int round = 0; round < 3 && !fault.isEmpty(); ++round) {
            QCoreApplication::processEvents();
            fault = onScreenFault();
        }
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" after ") + done.join(QStringLiteral(", "))));
    }
}

void TestMarkRandomRuns::spellingAgainstAFreshCheck_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 41; seed <= 40 + 6 * sweepFactor(); ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Random runs of the window's own commands with real-time spelling on, on
// words with contractions and punctuation. After each command:
// - the Highlight marks are those of text cursors Highlight made, less
//   those a check took away (one that starts in a word it checked, near the
//   changed text or the cursor);
// - every word that touches the changed text is marked exactly when a
//   fresh Check Spelling marks it (after a command of many edits, the
//   words at either end of it);
// - every other misspelling mark is where a text cursor made for it before
//   the command now is, or one a fresh check makes; and a word that was
//   rightly marked before keeps its mark.
void TestMarkRandomRuns::spellingAgainstAFreshCheck()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QStringList pieces{QStringLiteral("the "),      QStringLiteral("teh "),    QStringLiteral("cat"),
                             QStringLiteral("isn't "),    QStringLiteral("wouldn't"), QStringLiteral("don'tt "),
                             QStringLiteral("wrold"),     QStringLiteral(" ("),      QStringLiteral(") "),
                             QStringLiteral(", "),        QStringLiteral("\u2014"),  QStringLiteral("\u00bf"),
                             QStringLiteral("isn\u2019t "), QStringLiteral("cta "),   QStringLiteral("\n"),
                             QStringLiteral("x"),         QStringLiteral("'"),       QStringLiteral(". "),
                             QStringLiteral("5"),         QStringLiteral("l'\u00e9t\u00e9 "), QStringLiteral("b'")};
    editor()->setPlainText(QStringLiteral("the cat isn't on teh mat, (becuase) it wouldn't\u2014see \u00bfteh wrold.\n"
                                          "5b'wrold wrold'teh l'\u00e9t\u00e9 end\n")
                               .repeated(2));
    checkSpelling();
    QList<QTextCursor> twins;
    QStringList done;
    for (int step = 0; step < 150; ++step) {
        const QString textBefore = editor()->toPlainText();
        const int cursorBefore = editor()->textCursor().position();
        QList<QTextCursor> spellingTwins;
        for (const auto &mark : spellingMarks()) {
            QTextCursor twin(editor()->document());
            twin.setPosition(mark.first);
            twin.setPosition(mark.second, QTextCursor::KeepAnchor);
            spellingTwins << twin;
        }
        QString what;
        if (random.bounded(12) == 0) {
            checkSpelling();
            what = QStringLiteral("Check Spelling");
        } else {
            what = randomCommand(random, pieces, twins);
        }
        done << what;
        const QString history = done.mid(qMax(0, done.size() - 10)).join(QStringLiteral(", "));
        QCoreApplication::processEvents();

        // The changed text, from the first to the last character that
        // differs. In a text that repeats itself the same change can be
        // placed in more than one way: matching the text at the start
        // first, or at the end first, gives the two furthest apart.
        const QString text = editor()->toPlainText();
        const auto changedRange = [&](bool startFirst) {
            const int shorter = qMin(text.size(), textBefore.size());
            const auto sameStart = [&](int most) {
                int same = 0;
                while (same < most && text.at(same) == textBefore.at(same))
                    ++same;
                return same;
            };
            const auto sameEnd = [&](int most) {
                int same = 0;
                while (same < most && text.at(text.size() - 1 - same) == textBefore.at(textBefore.size() - 1 - same))
                    ++same;
                return same;
            };
            const int start = startFirst ? sameStart(shorter) : 0;
            const int end = sameEnd(shorter - start);
            const int from = startFirst ? start : sameStart(shorter - end);
            return qMakePair(from, int(text.size()) - end);
        };
        const QPair<int, int> changedEarly = changedRange(true);
        const QPair<int, int> changedLate = changedRange(false);
        const bool changed = text != textBefore;
        const int changedFrom = qMin(changedEarly.first, changedLate.first);
        const int changedTo = qMax(changedEarly.second, changedLate.second);
        const int cursorAfter = editor()->textCursor().position();
        // Replace All puts the cursor at the start of the text first, where
        // the word at the cursor is checked.
        const int cursorOnTheWay = what.startsWith(QLatin1String("Replace All")) ? 0 : cursorAfter;
        const auto nearTheCommand = [&](int position) {
            const auto near = [position](int at) { return qAbs(position - at) <= 24; };
            return near(cursorBefore) || near(cursorAfter) || near(cursorOnTheWay)
                   || (changed && position >= changedFrom - 24 && position <= changedTo + 24);
        };

        QList<QTextCursor> kept;
        QStringList highlights;
        for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
            if (mark.format != misspelledFormat)
                highlights << QStringLiteral("%1>%2").arg(mark.cursor.anchor()).arg(mark.cursor.position());
        }
        QStringList expected;
        for (const QTextCursor &twin : qAsConst(twins)) {
            const QString span = QStringLiteral("%1>%2").arg(twin.anchor()).arg(twin.position());
            // Check Spelling checks every word; any other command only those
            // near what it changed or where the cursor was.
            const bool mayGo = nearTheCommand(twin.selectionStart()) || what == QLatin1String("Check Spelling");
            if (twin.hasSelection() && (highlights.contains(span) || !mayGo)) {
                kept << twin;
                expected << span;
            }
        }
        twins = kept;
        QVERIFY2(highlights == expected,
                 qPrintable(QStringLiteral("highlights after %1:\n%2\nfound    %3\nexpected %4")
                                .arg(what, history, highlights.join(' '), expected.join(' '))));

        const QVector<QPair<int, int>> found = spellingMarks();
        const QList<QTextEdit::ExtraSelection> shown = editor()->markSelections();
        const QTextCursor cursor = editor()->textCursor();
        const QVector<QPair<int, int>> fresh = [&] {
            editor()->setMarkSelections({});
            select(0, 0);
            checkSpelling();
            const QVector<QPair<int, int>> marks = spellingMarks();
            editor()->setTextCursor(cursor);
            editor()->setMarkSelections(shown);
            return marks;
        }();
        // A command of many edits (Replace All, a case change, the Undo or
        // Redo of one) changes the words at both ends of the range, but
        // not always those in between.
        const bool manyEdits = what.startsWith(QLatin1String("Replace All")) || what.startsWith(QLatin1String("To "))
                               || what.contains(QLatin1String("ndo")) || what.contains(QLatin1String("edo"));
        const auto touchedBy = [&](const QPair<int, int> &word, const QPair<int, int> &range) {
            const auto reaches = [&word](int position) { return word.first <= position && word.second >= position; };
            return changed
                   && (reaches(range.first) || reaches(range.second)
                       || (!manyEdits && word.second >= range.first && word.first <= range.second));
        };
        // Touched by the change however it is placed, or by one placing of it.
        const auto touched = [&](const QPair<int, int> &word) {
            return touchedBy(word, changedEarly) && touchedBy(word, changedLate);
        };
        const auto maybeTouched = [&](const QPair<int, int> &word) {
            return touchedBy(word, changedEarly) || touchedBy(word, changedLate);
        };
        const auto describe = [&](const QPair<int, int> &mark) {
            return QStringLiteral("%1-%2 \"%3\"").arg(mark.first).arg(mark.second).arg(text.mid(mark.first, mark.second - mark.first));
        };
        QStringList foundList;
        for (const auto &mark : found)
            foundList << describe(mark);
        const QString context = QStringLiteral(" after %1 (changed %2-%3 of \"%4\", was \"%6\"; marks %7)\n%5")
                                    .arg(what).arg(changedFrom).arg(changedTo).arg(text, history, textBefore, foundList.join(", "));
        for (const auto &mark : fresh) {
            QVERIFY2(!touched(mark) || found.contains(mark),
                     qPrintable(QStringLiteral("%1 not marked").arg(describe(mark)) + context));
        }
        QVector<QPair<int, int>> before;
        for (const QTextCursor &twin : qAsConst(spellingTwins))
            before.append(qMakePair(twin.selectionStart(), twin.selectionEnd()));
        for (const auto &mark : found) {
            QVERIFY2(fresh.contains(mark) || (!touched(mark) && before.contains(mark)),
                     qPrintable(QStringLiteral("%1 marked").arg(describe(mark)) + context));
        }
        if (!what.startsWith(QLatin1String("Highlight \""))) {
            for (const auto &mark : qAsConst(before)) {
                QVERIFY2(maybeTouched(mark) || !fresh.contains(mark) || found.contains(mark),
                         qPrintable(QStringLiteral("%1 lost its mark").arg(describe(mark)) + context));
            }
        }
    }
}

// One scroll, jump or resize, or one edit, drawn at random, on text drawn
// from `pieces`. Returns what was done.
QString TestMarkRandomRuns::randomScrollOrEdit(QRandomGenerator &random, const QStringList &pieces)
{
    QScrollBar *bar = editor()->verticalScrollBar();
    const int length = editor()->document()->characterCount() - 1;
    switch (random.bounded(14)) {
    case 0: {
        const int value = random.bounded(bar->maximum() + 1);
        bar->setValue(value);
        return QStringLiteral("scroll to %1").arg(value);
    }
    case 1: {
        const bool down = random.bounded(2);
        QTest::keyClick(editor(), down ? Qt::Key_PageDown : Qt::Key_PageUp);
        return down ? QStringLiteral("Page Down") : QStringLiteral("Page Up");
    }
    case 2: {
        const bool end = random.bounded(2);
        QTest::keyClick(editor(), end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        return end ? QStringLiteral("Ctrl+End") : QStringLiteral("Ctrl+Home");
    }
    case 3: {
        const int line = 1 + random.bounded(editor()->blockCount());
        editor()->goToBlock(line - 1);
        return QStringLiteral("Go To Line %1").arg(line);
    }
    case 4: {
        const int height = 250 + random.bounded(400);
        window->resize(window->width(), height);
        return QStringLiteral("resize to a height of %1").arg(height);
    }
    case 5: {
        QString text;
        for (int i = random.bounded(4); i >= 0; --i)
            text += pieces.at(random.bounded(pieces.size()));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const int at = random.bounded(length + 1);
        select(at, at);
        typeText(editor(), text);
        return QStringLiteral("type \"%1\" at %2").arg(text).arg(at);
    }
    case 6: {
        QString text;
        for (int i = random.bounded(80); i >= 0; --i)
            text += pieces.at(random.bounded(pieces.size()));
        const int at = random.bounded(length + 1);
        select(at, at);
        QApplication::clipboard()->setText(text);
        trigger("actionPaste");
        return QStringLiteral("paste %1 characters at %2").arg(text.size()).arg(at);
    }
    case 7: {
        const QString find = pieces.at(random.bounded(pieces.size())).trimmed();
        const QString with = pieces.at(random.bounded(pieces.size()));
        if (!find.isEmpty())
            SpellProbe(*window).replaceAll(find, with, false, false);
        return QStringLiteral("Replace All \"%1\" by \"%2\"").arg(find, QString(with).replace('\n', '/'));
    }
    case 8: {
        const int anchor = random.bounded(length + 1);
        const int position = random.bounded(length + 1);
        select(anchor, position);
        const bool upper = random.bounded(2);
        trigger(upper ? "actionTo_Upper_Case" : "actionTo_Lower_Case");
        return QStringLiteral("%1 of %2-%3").arg(upper ? "To Upper Case" : "To Lower Case").arg(anchor).arg(position);
    }
    case 9:
        trigger("actionUndo");
        return QStringLiteral("Undo");
    case 10:
        trigger("actionRedo");
        return QStringLiteral("Redo");
    case 11: {
        const int at = random.bounded(length + 1);
        select(at, qMin(length, at + random.bounded(200)));
        trigger("actionDelete");
        return QStringLiteral("Delete from %1").arg(at);
    }
    case 12: {
        const int anchor = random.bounded(length + 1);
        select(anchor, random.bounded(length + 1));
        checkSpelling();
        return QStringLiteral("Check Spelling from %1").arg(anchor);
    }
    default: {
        const int at = random.bounded(length + 1);
        select(at, at);
        QTest::keyClick(editor(), random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Return);
        return QStringLiteral("Backspace or Return at %1").arg(at);
    }
    }
}

void TestMarkRandomRuns::screenAgainstAFreshCheck_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 71; seed <= 70 + 3 * sweepFactor(); ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Random runs of scrolls, jumps and resizes and of the window's own edits,
// real-time spelling on, in a text of many screens. After each, the paint
// that follows it finds nothing on screen still to check, and the marks on
// screen are those a fresh Check Spelling of the lines shown gives; once
// the events it left are handled, the same holds, and the screen shows
// what the view draws afresh.
void TestMarkRandomRuns::screenAgainstAFreshCheck()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QStringList pieces{QStringLiteral("the "),   QStringLiteral("teh "),    QStringLiteral("cat "),
                             QStringLiteral("isn't "), QStringLiteral("wrold "),  QStringLiteral("cta "),
                             QStringLiteral(", "),     QStringLiteral(". "),      QStringLiteral("\n"),
                             QStringLiteral("House "), QStringLiteral("HOUSE "),  QStringLiteral("huose "),
                             QStringLiteral("x"),      QStringLiteral("'"),       QStringLiteral("brwon ")};
    QString text;
    for (int line = 0; line < 600; ++line) {
        for (int i = 0; i < 8; ++i)
            text += pieces.at(random.bounded(pieces.size() - 6));
        text += QLatin1Char('\n');
    }
    editor()->setPlainText(text);
    // The text cursor blinks: on screen and in a fresh drawing it may differ.
    editor()->setCursorWidth(0);
    editor()->setFocus();
    QCoreApplication::processEvents();
    SpellProbe probe(*window);
    QStringList done;
    for (int step = 0; step < 60; ++step) {
        done << randomScrollOrEdit(random, pieces);
        const QString history = done.mid(qMax(0, done.size() - 6)).join(QStringLiteral(", "));
        for (const char *when : {"at its paint", "once its events are handled"}) {
            if (qstrcmp(when, "at its paint") == 0)
                editor()->viewport()->repaint();
            else
                QCoreApplication::processEvents();
            const TextRange shown = editor()->shownRange();
            QVERIFY2(!probe.realTimeSpelling()->hasQueuedOnScreen(), qPrintable(QStringLiteral("text on screen waits %1 after ").arg(when) + history));
            const QStringList marks = spellingMarksWithin(shown);
            const QStringList fresh = freshCheckWithin(shown);
            QVERIFY2(marks == fresh, qPrintable(QStringLiteral("%1 after %2:\nfound %3\nfresh %4")
                                                   .arg(when, history, marks.join(' '), fresh.join(' '))));
        }
        QString fault = screenFault();
        for (int round = 0; round < 3 && !fault.isEmpty(); ++round) {
            QCoreApplication::processEvents();
            fault = screenFault();
        }
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" after ") + history));
    }
}

TESSORA_TEST(TestMarkRandomRuns)
#include "tst_markrandomruns.moc"
