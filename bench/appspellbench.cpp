// Spell checking in the editor, two figures:
//
// 1. Check Spelling over a whole document of running English text (the
//    licence texts every Debian system ships, repeated, one word in a hundred
//    with two letters swapped), progress window shown, each run with the
//    dictionary just switched on (no answer kept from the run before),
//    against the least a careful program needs: the words read from the text
//    (letters, and apostrophes between letters) and Hunspell's API asked once
//    for each distinct word, a set of the words asked answering the repeats,
//    in the same process; the CPU time of each. Target: at most 1.1x.
//    Beside it, the time of reading the whole text out of the document once,
//    which Check Spelling cannot leave out and the baseline, given the text,
//    does not do.
//    With the user dictionary on: Check Spelling of 2 MB and twenty pastes
//    of 20 KB with five million words in the user dictionary, against the
//    same with it empty. Target: at most 1.2x. Adding a word from the
//    context menu with those five million words, against the least such an
//    addition needs: the word put in its place in a sorted list of the same
//    words, the list written to a file and the next word looked up in it.
//    Target: at most 1.5x.
// 2. Typing into the middle of that document with real-time checking on
//    against the same keystrokes with it off, per keystroke, each keystroke
//    followed by the event processing (painting) it causes. Target: at most
//    2x; beside it, the same keys typed into a bare QPlainTextEdit of the
//    editor's font and size holding the same text (the floor). A third
//    figure types with checking on after Check Spelling has marked every
//    misspelling of the document: each mark is a text cursor that the
//    editor moves and paints on every keystroke. Target: at most 5x.
// 3. The same keystrokes in a text of the same size in which Check Spelling
//    has marked about 141,000 words (as many as it marks in 50 MB of English
//    text), against typing with checking off in that text. Target: at most
//    5x.
// 4. Undo and Redo of a typing step (four keys typed in the middle) in a
//    text of --undo-megabytes (20 by default) with every word marked
//    (millions of marks), against the same step in the same text with no
//    marks, real-time checking on in both; each the median of 15 Undo and
//    Redo in turn. Target: at most 2x, and the memory the step takes (peak
//    resident size over the size before) under a tenth of the open's peak.
//    Then Page Down, with the repaint of the whole view, the median of 15:
//    a screen of marked words against one of words unmarked. Target: at
//    most 2x. Each run of each side is a process of its own: memory one
//    run freed stays with the process and would hide what the next takes.
//    Then Undo and Redo of four keys typed at the end of that text with
//    real-time checking on, against the same with it off (the median of 15
//    each). Target: at most 2x: they check the words the step changed, not
//    the text before it. Beside it, the same in the floor.
// 6. (--part scroll, and after 4) Page Down through --scroll-megabytes (50
//    by default) of ordinary English lines of the some 100,000 words of the
//    system's word list, just opened: each screen holds words real-time
//    checking has not checked yet, and checks before it is painted. The
//    median of 15 Page Downs, each with the repaint it causes, with
//    real-time checking on against off, and against the floor's Page Down.
//    Target: at most a frame (16.7 ms), and at most 1.5x off.
//
// 5. (--part growth) Check Spelling of a fifth of --growth-megabytes (50
//    by default) and of the whole, each against the same Hunspell API
//    baseline as in 1, and how the time per megabyte grows from the smaller
//    text to the larger: a walk whose cost is linear in the text keeps it.
//    Target: at most 1.5 times.
//
// Each part runs its job and its baseline in turns, run after run, and
// prints the median and the minimum of each as ratios against the
// baseline's, with the target judged on the ratio of the medians. Run it
// under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen. It runs itself
// again in a throw-away home: the user's own settings and user dictionary
// are left as they are.
//
//   tessora-appspell-bench [--megabytes N] [--undo-megabytes N] [--runs N] [--dictionary PATH-WITHOUT-EXTENSION]
//                          [--part undo]   (figure 4 alone)
//                          [--part growth] [--growth-megabytes N]   (figure 5 alone)
//                          [--part scroll] [--scroll-megabytes N]   (figure 6 alone)
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "programstate.h"
#include "qarnbasictextedit.h"
#include "spellstate.h"
#include "systempaths.h"

#include <QAction>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

#include <hunspell/hunspell.hxx>

namespace {

using BenchProcess::inTurns;
using BenchProcess::ratioLine;
using BenchProcess::median;
using BenchProcess::resetPeak;
using BenchProcess::statusKb;
using BenchProcess::targetLine;
using BenchProcess::verdict;

const QString englishName = QStringLiteral("en_US English/United States");

// Running English text of about `bytes` bytes, ten words to a line ending
// in a full stop; `perMille` of the words of four letters or more (ten by
// default) have two neighbouring letters swapped.
QString runningText(int bytes, int *slips, int perMille = 10)
{
    QStringList pieces;
    const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z']*"));
    const QDir licences(SystemPaths::share(QStringLiteral("common-licenses")));
    for (const QString &name : licences.entryList(QDir::Files, QDir::Name)) {
        QFile file(licences.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = word.globalMatch(text); it.hasNext();)
            pieces.append(it.next().captured());
    }
    QString text;
    if (pieces.isEmpty())
        return text;
    text.reserve(bytes + 100);
    QRandomGenerator random(1);
    *slips = 0;
    for (int i = 0; text.size() < bytes; ++i) {
        QString next = pieces.at(i % pieces.size());
        if (next.size() > 3 && random.bounded(1000) < perMille) {
            const int at = random.bounded(next.size() - 1);
            const QChar first = next.at(at);
            next[at] = next.at(at + 1);
            next[at + 1] = first;
            ++*slips;
        }
        text += next;
        text += (i % 10 == 9) ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

// The CPU time, in milliseconds, of the least a careful program needs to
// find the misspelled words of `text`: the words read from it (runs of
// letters, with an apostrophe between two letters inside a word), each
// distinct one turned into the dictionary's UTF-8 and asked once through
// Hunspell's API, a set of the words asked answering the repeats.
// `*misspelled` gets the number of misspelled words met.
double bareCheckMs(Hunspell &hunspell, const QString &text, int *misspelled)
{
    const qint64 start = BenchProcess::processCpuNs();
    QHash<QString, bool> answers;
    int rejected = 0;
    const int size = text.size();
    for (int i = 0; i < size;) {
        if (!text.at(i).isLetter()) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < size
               && (text.at(end).isLetter()
                   || (text.at(end) == QLatin1Char('\'') && end + 1 < size && text.at(end + 1).isLetter())))
            ++end;
        const QString word = text.mid(i, end - i);
        auto known = answers.constFind(word);
        if (known == answers.cend())
            known = answers.insert(word, hunspell.spell(word.toStdString()));
        if (!known.value())
            ++rejected;
        i = end;
    }
    *misspelled = rejected;
    return (BenchProcess::processCpuNs() - start) / 1e6;
}

// One figure of each of `results`, for the parts whose runs measure several.
template<typename Result>
QVector<double> figures(const QVector<Result> &results, double Result::*figure)
{
    QVector<double> values;
    for (const Result &result : results)
        values << result.*figure;
    return values;
}

struct UndoStep
{
    double undoMs = 0;
    double redoMs = 0;
    double pageMs = 0;
    qint64 openPeakKb = 0;
    qint64 growthKb = 0;
    int marks = 0;
};

class Bench
{
public:
    explicit Bench(const QString &text)
        : text(text)
    {
        window.resize(1000, 800);
        window.show();
        QCoreApplication::processEvents();
        editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
        realTime = window.findChild<QAction *>(QStringLiteral("actionEnable_RT_Spelling"));
        check = window.findChild<QAction *>(QStringLiteral("actionCheck_Spelling"));
    }

    // The text in, its paragraphs' layouts made and, with real-time
    // checking on, what it shows checked: what a user meets once the window
    // has settled.
    void load()
    {
        editor->loadText(text);
        waitForLayouts();
        BenchProcess::settle(200);
    }

    // Once a loaded text shows, the editor gives its paragraphs their
    // layouts a few milliseconds at a time between other events. A user
    // works after that has ended, and so does every timing here: a step
    // timed while it runs would carry one of its slices on each side.
    void waitForLayouts()
    {
        do
            QCoreApplication::processEvents();
        while (editor->pendingLayoutsFrom() >= 0);
    }

    // Milliseconds to paste `block` at the end of the document `times` times,
    // the real-time check walking each paste's words.
    double paste(const QString &block, int times)
    {
        editor->setPlainText(QString());
        realTime->setChecked(true);
        QApplication::clipboard()->setText(block);
        QAction *pasteAction = window.findChild<QAction *>(QStringLiteral("actionPaste"));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < times; ++i) {
            editor->moveCursor(QTextCursor::End);
            pasteAction->trigger();
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // The CPU time of reading the window's whole text out of its document
    // once, in milliseconds: what Check Spelling must do that the Hunspell
    // API baseline, given the text, does not.
    double readTextMs()
    {
        const qint64 start = BenchProcess::processCpuNs();
        const QString read = editor->document()->toRawText();
        if (read.isEmpty())
            qFatal("the window's text is empty");
        return (BenchProcess::processCpuNs() - start) / 1e6;
    }

    double checkDocument(int *marks)
    {
        editor->setMarkSelections({});
        QElapsedTimer timer;
        timer.start();
        check->trigger();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        *marks = editor->markSelections().size();
        return ms;
    }

    // The CPU time of Check Spelling and of the events it leaves, in
    // milliseconds, with the dictionary switched off and on first, so that
    // the spell checker keeps no answer from the run before; `*marks` gets
    // the number of marks it leaves.
    double checkDocumentCpu(int *marks)
    {
        switchDictionaryAgain();
        editor->setMarkSelections({});
        QCoreApplication::processEvents();
        const double ms = BenchProcess::cpuMsUntilIdle([this] { check->trigger(); });
        *marks = editor->marks().size();
        return ms;
    }

    // Off and on through the dictionary menu, as a user switches it.
    void switchDictionaryAgain()
    {
        auto *menu = window.findChild<QMenu *>(QStringLiteral("menuSelect_Dictionary"));
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == englishName)
                entry = action;
        }
        if (!entry || !entry->isChecked())
            qFatal("the dictionary menu has no %s switched on", qPrintable(englishName));
        entry->trigger();
        entry->trigger();
        menu->hide();
        if (!entry->isChecked())
            qFatal("%s did not switch on again", qPrintable(englishName));
        QCoreApplication::processEvents();
    }

    // Milliseconds per keystroke; with `marked`, after a whole-document check
    // that leaves `*marks` marks.
    double type(bool checking, const QString &keys, bool marked = false, int *marks = nullptr)
    {
        load();
        realTime->setChecked(checking);
        if (marked)
            check->trigger();
        if (marks)
            *marks = editor->markSelections().size();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(text.size() / 2);
        editor->setTextCursor(cursor);
        editor->setFocus();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(editor, &release);
            QCoreApplication::processEvents();
        }
        return double(timer.nsecsElapsed()) / 1e6 / keys.size();
    }

    // Milliseconds to add a word from the context menu and to type the space
    // after the next word, whose test then asks the user dictionary.
    double addWord(const QString &word)
    {
        QAction *add = nullptr;
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->text() == QLatin1String("Add Word to User Dictionary"))
                add = action;
        }
        realTime->setChecked(true);
        editor->setPlainText(word + QStringLiteral(" zqnextwordxw"));
        editor->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        add->setData(word);
        add->trigger();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Opens the text, marks every word when `marked`, types four keys in
    // the middle (one undo step) and times its Undo and its Redo, each with
    // the event processing it causes.
    UndoStep undoTyping(bool marked)
    {
        UndoStep step;
        realTime->setChecked(true);
        editor->loadText(QString());
        QCoreApplication::processEvents();
        resetPeak();
        const qint64 before = statusKb("VmRSS:");
        load();
        if (marked) {
            QVector<TextMarks::Mark> marks;
            int start = -1;
            for (int i = 0; i <= text.size(); ++i) {
                const bool letter = i < text.size() && text.at(i).isLetter();
                if (letter && start < 0)
                    start = i;
                if (!letter && start >= 0) {
                    marks.append({start, i, misspelledFormat});
                    start = -1;
                }
            }
            editor->marks().append(marks);
            editor->showMarks();
            QCoreApplication::processEvents();
        }
        step.openPeakKb = statusKb("VmHWM:") - before;
        step.marks = editor->marks().size();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(text.indexOf(QLatin1Char(' '), text.size() / 2));
        editor->setTextCursor(cursor);
        editor->setFocus();
        for (const QChar key : QStringLiteral("abcd")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(editor, &press);
        }
        QCoreApplication::processEvents();
        resetPeak();
        const qint64 typed = statusKb("VmRSS:");
        timeUndoAndRedo(step);
        step.growthKb = statusKb("VmHWM:") - typed;
        timePageDown(step);
        return step;
    }

    // Opens the text, types four keys at its end (one undo step) with
    // real-time checking `checking`, and times its Undo and its Redo, each
    // with the event processing it causes.
    UndoStep undoAtEnd(bool checking)
    {
        UndoStep step;
        realTime->setChecked(checking);
        load();
        editor->moveCursor(QTextCursor::End);
        editor->setFocus();
        for (const QChar key : QStringLiteral(" teh")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(editor, &press);
        }
        QCoreApplication::processEvents();
        timeUndoAndRedo(step);
        return step;
    }

    // Times the window's Undo, then its Redo, each with the event
    // processing it causes, `cycles` times over; the medians. One of each
    // takes a millisecond or less, which one run cannot time.
    void timeUndoAndRedo(UndoStep &step)
    {
        QAction *undo = window.findChild<QAction *>(QStringLiteral("actionUndo"));
        QAction *redo = window.findChild<QAction *>(QStringLiteral("actionRedo"));
        QVector<double> undos;
        QVector<double> redos;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QElapsedTimer timer;
            timer.start();
            undo->trigger();
            QCoreApplication::processEvents();
            undos << double(timer.nsecsElapsed()) / 1e6;
            timer.start();
            redo->trigger();
            QCoreApplication::processEvents();
            redos << double(timer.nsecsElapsed()) / 1e6;
        }
        step.undoMs = median(undos);
        step.redoMs = median(redos);
    }

    // Times Page Down, each with the repaint of the whole view it causes,
    // `cycles` times; the median.
    void timePageDown(UndoStep &step)
    {
        QVector<double> pages;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QElapsedTimer timer;
            timer.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &press);
            QCoreApplication::processEvents();
            pages << double(timer.nsecsElapsed()) / 1e6;
        }
        step.pageMs = median(pages);
    }

    // Opens the text with real-time checking `checking` and times Page Down,
    // each with the repaint it causes, from the top: each screen of words
    // was not shown before.
    double pageDownFromTheTop(bool checking)
    {
        realTime->setChecked(checking);
        load();
        editor->moveCursor(QTextCursor::Start);
        editor->setFocus();
        QCoreApplication::processEvents();
        UndoStep step;
        timePageDown(step);
        return step.pageMs;
    }

    QPlainTextEdit *textEdit() const { return editor; }

private:
    static constexpr int cycles = 15;

    QString text;
    MainWindow window;
    QarnBasicTextEdit *editor = nullptr;
    QAction *realTime = nullptr;
    QAction *check = nullptr;
};

// The floor: a bare QPlainTextEdit of the editor's font and size, holding
// the same text, given the same keys.
class Floor
{
public:
    Floor(const QPlainTextEdit *like, const QString &text)
        : text(text)
    {
        edit.setFont(like->font());
        edit.resize(like->size());
        edit.show();
        QCoreApplication::processEvents();
    }

    void load()
    {
        edit.setPlainText(text);
        BenchProcess::settle(200);
    }

    // Milliseconds per keystroke in the middle of the text.
    double type(const QString &keys)
    {
        load();
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(text.size() / 2);
        edit.setTextCursor(cursor);
        edit.setFocus();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (const QChar key : keys)
            press(0, QString(key));
        return double(timer.nsecsElapsed()) / 1e6 / keys.size();
    }

    // Four keys typed at the end, then the medians of 15 undo and redo of
    // them, each with the event processing it causes.
    UndoStep undoAtEnd()
    {
        load();
        edit.moveCursor(QTextCursor::End);
        edit.setFocus();
        for (const QChar key : QStringLiteral(" teh"))
            press(0, QString(key));
        QVector<double> undos;
        QVector<double> redos;
        for (int cycle = 0; cycle < 15; ++cycle) {
            QElapsedTimer timer;
            timer.start();
            edit.undo();
            QCoreApplication::processEvents();
            undos << double(timer.nsecsElapsed()) / 1e6;
            timer.start();
            edit.redo();
            QCoreApplication::processEvents();
            redos << double(timer.nsecsElapsed()) / 1e6;
        }
        UndoStep step;
        step.undoMs = median(undos);
        step.redoMs = median(redos);
        return step;
    }

    // The median of 15 Page Downs from the top, each with its repaint.
    double pageDownFromTheTop()
    {
        load();
        edit.moveCursor(QTextCursor::Start);
        edit.setFocus();
        QCoreApplication::processEvents();
        QVector<double> pages;
        for (int cycle = 0; cycle < 15; ++cycle) {
            QElapsedTimer timer;
            timer.start();
            press(Qt::Key_PageDown, QString());
            pages << double(timer.nsecsElapsed()) / 1e6;
        }
        return median(pages);
    }

private:
    void press(int key, const QString &keyText)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(&edit, &event);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(&edit, &release);
        QCoreApplication::processEvents();
    }

    QString text;
    QPlainTextEdit edit;
};

// Page Down through a screen of words not checked yet at a time, with
// real-time checking on, off, and in the floor.
void measureScroll(QTextStream &out, int megabytes, int runs)
{
    const QString text = BenchProcess::ordinaryLines(BenchProcess::systemWords(), megabytes * 1024 * 1024);
    if (text.isEmpty())
        qFatal("the system's word list, %s, is missing", qPrintable(SystemPaths::wordList()));
    Bench bench(text);
    Floor floor(bench.textEdit(), text);
    const QVector<QVector<double>> pages =
        inTurns(runs, {[&] { return bench.pageDownFromTheTop(true); }, [&] { return bench.pageDownFromTheTop(false); },
                       [&] { return floor.pageDownFromTheTop(); }});
    const double frameMs = 1000.0 / 60;
    out << "Page Down through " << megabytes << " MB of English lines just opened, each screen of words not "
        << "checked before, " << runs << " runs in turns, the median of 15 each\n";
    out << "  with real-time checking on: median " << QString::number(median(pages.at(0)), 'f', 2)
        << " ms, against a frame (" << QString::number(frameMs, 'f', 1) << " ms): "
        << verdict(median(pages.at(0)), frameMs) << "\n";
    out << targetLine(QStringLiteral("  real-time checking on, against off"), pages.at(0), pages.at(1), 1.5) << "\n";
    out << ratioLine(QStringLiteral("  real-time checking on, against the floor (no target)"), pages.at(0), pages.at(2))
        << "\n";
    out.flush();
}

// A list of `count` words that no text holds, one per line, as the user
// dictionary file holds them.
QByteArray userDictionaryBytes(int count)
{
    QByteArray bytes;
    bytes.reserve(count * 10);
    for (int i = 0; i < count; ++i)
        bytes += "zq" + QByteArray::number(i, 36) + "xw\n";
    return bytes;
}

// The least an addition to a user dictionary of the sorted `words` needs:
// the word put in its place, the whole list written to `path` as UTF-8
// lines, and the next word looked up; milliseconds.
double bareAddMs(QStringList &words, const QString &word, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    words.insert(std::lower_bound(words.begin(), words.end(), word), word);
    QByteArray bytes;
    for (const QString &entry : qAsConst(words)) {
        bytes += entry.toUtf8();
        bytes += '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    if (std::binary_search(words.cbegin(), words.cend(), QStringLiteral("zqnextwordxw")))
        qFatal("the next word is in the list");
    return double(timer.nsecsElapsed()) / 1e6;
}

struct UserDictionaryRun
{
    double checkMs = 0;
    double pasteMs = 0;
    double addMs = 0;
    int marks = 0;
};

// A window on `text` with the user dictionary on and holding `words` words:
// the window reads the file once, as it comes up, so that two windows can
// hold two dictionaries and take turns.
std::unique_ptr<Bench> userDictionaryBench(const QString &text, int words)
{
    QFile file(userDictionaryPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(userDictionaryBytes(words)) < 0)
        qFatal("cannot write %s", qPrintable(userDictionaryPath));
    file.close();
    auto bench = std::make_unique<Bench>(text);
    QCoreApplication::processEvents();
    return bench;
}

// Check Spelling of the window's text, pasting 20 KB blocks of it and adding
// a word new in each run.
UserDictionaryRun userDictionaryRun(Bench &bench, const QString &text, int run)
{
    UserDictionaryRun result;
    bench.load();
    result.checkMs = bench.checkDocument(&result.marks);
    result.pasteMs = bench.paste(text.left(20 * 1024), 20);
    result.addMs = bench.addWord(QStringLiteral("zqadded") + QString::number(run) + QStringLiteral("xw"));
    return result;
}

void measureUserDictionary(QTextStream &out, const QString &text, int runs)
{
    QSettings().setValue(QStringLiteral("dictionaries"), QStringList{englishName, userDictionaryName});
    const int large = 5000000;
    const std::unique_ptr<Bench> emptyBench = userDictionaryBench(text, 0);
    const std::unique_ptr<Bench> fullBench = userDictionaryBench(text, large);
    QStringList bareWords =
        QString::fromUtf8(userDictionaryBytes(large)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::sort(bareWords.begin(), bareWords.end());
    const QString barePath = userDictionaryPath + QStringLiteral(".bare");
    QVector<UserDictionaryRun> empty, full;
    QVector<double> bareAdd;
    inTurns(runs, {[&] {
                       empty << userDictionaryRun(*emptyBench, text, empty.size());
                       return empty.last().checkMs;
                   },
                   [&] {
                       full << userDictionaryRun(*fullBench, text, full.size());
                       return full.last().checkMs;
                   },
                   [&] {
                       const QString word = QStringLiteral("zqadded%1xw").arg(bareAdd.size());
                       bareAdd << bareAddMs(bareWords, word, barePath);
                       return bareAdd.last();
                   }});
    QFile::remove(userDictionaryPath);
    QFile::remove(barePath);
    QSettings().setValue(QStringLiteral("dictionaries"), QStringList{englishName});
    out << "User dictionary on, " << text.size() / 1024 << " KiB checked and 20 pastes of 20 KB, " << runs
        << " runs in turns (" << empty.last().marks << " words marked with it empty, " << full.last().marks
        << " with " << large << " words)\n";
    const QString words = QString::number(large) + QStringLiteral(" words");
    const QString againstEmpty = QStringLiteral(", against an empty user dictionary");
    out << targetLine(QStringLiteral("  Check Spelling with ") + words + againstEmpty,
                      figures(full, &UserDictionaryRun::checkMs), figures(empty, &UserDictionaryRun::checkMs), 1.2)
        << "\n";
    out << targetLine(QStringLiteral("  20 pastes with ") + words + againstEmpty,
                      figures(full, &UserDictionaryRun::pasteMs), figures(empty, &UserDictionaryRun::pasteMs), 1.2)
        << "\n";
    out << targetLine(QStringLiteral("  adding a word and testing the next with ") + words
                          + QStringLiteral(", against a sorted insert into the same words, their file written "
                                           "and the next looked up"),
                      figures(full, &UserDictionaryRun::addMs), bareAdd, 1.5)
        << "\n";
    out.flush();
}

// One run of one side of the Undo figure (`marked` or not) in a process of
// its own: the memory an earlier run freed stays with a process and would
// make the next one's growth look like none.
UndoStep undoInOwnProcess(bool marked, int megabytes)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--part"), QStringLiteral("undo-child"), QStringLiteral("--side"),
                 marked ? QStringLiteral("marked") : QStringLiteral("plain"), QStringLiteral("--undo-megabytes"),
                 QString::number(megabytes)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the Undo run in a process of its own failed");
    const QList<QByteArray> fields = BenchProcess::resultFields(child.readAllStandardOutput(), 7);
    if (fields.isEmpty())
        qFatal("the Undo run in a process of its own gave no result");
    UndoStep step;
    step.undoMs = fields.at(1).toDouble();
    step.redoMs = fields.at(2).toDouble();
    step.openPeakKb = fields.at(3).toLongLong();
    step.growthKb = fields.at(4).toLongLong();
    step.marks = fields.at(5).toInt();
    step.pageMs = fields.at(6).toDouble();
    return step;
}

// Undo and Redo of a typing step with every word marked against the same
// with no marks, the two interleaved run by run, each run in a process of
// its own.
void measureUndo(QTextStream &out, const QString &text, int megabytes, int runs)
{
    QVector<UndoStep> plain, marked;
    inTurns(runs, {[&] {
                       plain << undoInOwnProcess(false, megabytes);
                       return plain.last().undoMs;
                   },
                   [&] {
                       marked << undoInOwnProcess(true, megabytes);
                       return marked.last().undoMs;
                   }});
    qint64 openPeak = 0;
    qint64 growth = 0;
    qint64 plainGrowth = 0;
    for (int run = 0; run < runs; ++run) {
        openPeak = qMax(openPeak, marked.at(run).openPeakKb);
        growth = qMax(growth, marked.at(run).growthKb);
        plainGrowth = qMax(plainGrowth, plain.at(run).growthKb);
    }
    const QVector<double> plainUndo = figures(plain, &UndoStep::undoMs);
    const QVector<double> plainRedo = figures(plain, &UndoStep::redoMs);
    const QVector<double> markedUndo = figures(marked, &UndoStep::undoMs);
    const QVector<double> markedRedo = figures(marked, &UndoStep::redoMs);
    const double share = openPeak > 0 ? double(growth) / openPeak : 0;
    out << "Undo and Redo of four typed keys in " << text.size() / 1024 << " KiB, " << runs
        << " runs in turns, " << marked.last().marks << " marks against none\n";
    out << targetLine(QStringLiteral("  Undo with every word marked, against no marks"), markedUndo, plainUndo, 2)
        << "\n";
    out << targetLine(QStringLiteral("  Redo with every word marked, against no marks"), markedRedo, plainRedo, 2)
        << "\n";
    out << targetLine(QStringLiteral("  Page Down with every word marked, against no marks"),
                      figures(marked, &UndoStep::pageMs), figures(plain, &UndoStep::pageMs), 2)
        << "\n";
    out << QStringLiteral("  memory: open with marks peaked %1 MB over the empty editor; the undo and redo "
                          "took %2 MB (%3 of it), %4 MB with no marks; ")
               .arg(openPeak / 1024.0, 0, 'f', 0).arg(growth / 1024.0, 0, 'f', 1).arg(share, 0, 'f', 3)
               .arg(plainGrowth / 1024.0, 0, 'f', 1)
        << verdict(share, 0.1) << "\n";
    out.flush();

    Bench bench(text);
    QCoreApplication::processEvents();
    QVector<UndoStep> off, on;
    inTurns(runs, {[&] {
                       off << bench.undoAtEnd(false);
                       return off.last().undoMs;
                   },
                   [&] {
                       on << bench.undoAtEnd(true);
                       return on.last().undoMs;
                   }});
    const QVector<double> onUndo = figures(on, &UndoStep::undoMs);
    const QVector<double> offUndo = figures(off, &UndoStep::undoMs);
    const QVector<double> onRedo = figures(on, &UndoStep::redoMs);
    const QVector<double> offRedo = figures(off, &UndoStep::redoMs);
    out << "Undo and Redo of four keys typed at the end of the same text, " << runs << " runs in turns\n";
    out << targetLine(QStringLiteral("  Undo with real-time checking on, against off"), onUndo, offUndo, 2) << "\n";
    out << targetLine(QStringLiteral("  Redo with real-time checking on, against off"), onRedo, offRedo, 2) << "\n";
    out.flush();
    Floor floor(bench.textEdit(), text);
    QVector<UndoStep> bare;
    for (int run = 0; run < runs; ++run)
        bare << floor.undoAtEnd();
    out << ratioLine(QStringLiteral("  Undo with real-time checking on, against the floor (no target)"), onUndo,
                     figures(bare, &UndoStep::undoMs))
        << "\n";
    out << ratioLine(QStringLiteral("  Redo with real-time checking on, against the floor (no target)"), onRedo,
                     figures(bare, &UndoStep::redoMs))
        << "\n";
    out.flush();
}

struct CheckGrowth
{
    int bytes = 0;
    int slips = 0;
    int marks = 0;
    QVector<double> window;
    QVector<double> bare;
};

// Check Spelling of `megabytes` of running text in a window of its own, and
// the Hunspell API baseline on the same text, in turns; the CPU time of
// each, the events the check leaves included: a busy machine makes the
// wall-clock time longer but not the CPU time.
CheckGrowth measureCheck(QTextStream &out, Hunspell &hunspell, int megabytes, int runs)
{
    int slips = 0;
    CheckGrowth result;
    const QString text = runningText(megabytes * 1024 * 1024, &slips);
    result.bytes = text.size();
    Bench bench(text);
    bench.load();
    int misspelled = 0;
    int marks = 0;
    const QVector<QVector<double>> checking =
        inTurns(runs, {[&] { return bareCheckMs(hunspell, text, &misspelled); },
                       [&] { return bench.checkDocumentCpu(&marks); }, [&] { return bench.readTextMs(); }});
    result.bare = checking.at(0);
    result.window = checking.at(1);
    result.slips = slips;
    result.marks = marks;
    out << "Whole-document check of " << text.size() / 1024 << " KiB, " << slips << " slips, " << runs
        << " runs in turns, CPU time; " << misspelled << " misspelled words met by the Hunspell API baseline, "
        << marks << " marked by Check Spelling\n";
    out << targetLine(QStringLiteral("  Check Spelling, against Hunspell's API once for each distinct word"),
                      result.window, result.bare, 1.1)
        << "\n";
    out << "  of which reading the text out of the document, which the baseline is given: median "
        << QString::number(median(checking.at(2)), 'g', 4) << " ms, "
        << QString::number(median(checking.at(2)) / qMax(1e-9, median(result.bare)), 'f', 2)
        << " of the baseline's time\n";
    out.flush();
    return result;
}

// Check Spelling of the smaller and the larger text, and the growth of its
// time per megabyte from the one to the other.
void measureGrowth(QTextStream &out, Hunspell &hunspell, int megabytes, int runs)
{
    const CheckGrowth small = measureCheck(out, hunspell, qMax(1, megabytes / 5), runs);
    const CheckGrowth large = measureCheck(out, hunspell, megabytes, runs);
    const auto perByteGrowth = [&](const QVector<double> &smaller, const QVector<double> &larger) {
        return (median(larger) / large.bytes) / qMax(1e-9, median(smaller) / small.bytes);
    };
    const double growth = perByteGrowth(small.window, large.window);
    out << "Growth of Check Spelling's time per megabyte from " << small.bytes / (1024 * 1024) << " to "
        << large.bytes / (1024 * 1024) << " MB, medians: " << QString::number(growth, 'f', 2)
        << " times (the Hunspell API baseline " << QString::number(perByteGrowth(small.bare, large.bare), 'f', 2)
        << " times); " << verdict(growth, 1.5) << "\n";
    out.flush();
}

// The bench writes, fills and removes the user dictionary, whose place is
// set before main() from the home folder: it runs itself again in a
// throw-away home, so that the user's own dictionary is never touched.
const char *const freshHomeVariable = "TESSORA_APPSPELL_BENCH_HOME";

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty(freshHomeVariable)) {
        QCoreApplication application(argc, argv);
        return BenchProcess::runInFreshHome(freshHomeVariable, false);
    }
    QApplication application(argc, argv);
    // Settings of their own, so that the bench leaves a user's alone.
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraAppSpellBench"));
    QSettings().clear();

    const BenchOptions options;
    const int megabytes = options.number("--megabytes", 5);
    const int undoMegabytes = options.number("--undo-megabytes", 20);
    const int growthMegabytes = options.number("--growth-megabytes", 50);
    const int scrollMegabytes = options.number("--scroll-megabytes", 50);
    const int runs = options.number("--runs", 3);
    const QString part = options.text("--part");
    const QString side = options.text("--side");
    const QString dictionary = options.text("--dictionary", SystemPaths::hunspellDictionary(QStringLiteral("en_US")));
    QTextStream out(stdout);
    const QString aff = dictionary + QStringLiteral(".aff");
    const QString dic = dictionary + QStringLiteral(".dic");
    if (!QFile::exists(aff) || !QFile::exists(dic) || megabytes <= 0 || growthMegabytes <= 0 || scrollMegabytes <= 0
        || runs <= 0) {
        out << "usage: tessora-appspell-bench [--megabytes N] [--undo-megabytes N] [--runs N] "
               "[--dictionary PATH-WITHOUT-EXTENSION] [--part undo] [--part growth] [--growth-megabytes N] "
               "[--part scroll] [--scroll-megabytes N]\n";
        return 2;
    }
    // The catalogue is built before main() from the user's folder; the bench
    // names its dictionary itself.
    dictionaryDicPaths.insert(englishName, dic);
    dictionaryAffPaths.insert(englishName, aff);
    QSettings().setValue(QStringLiteral("dictionaries"), QStringList{englishName});

    int slips = 0;
    if (part == QLatin1String("undo-child")) {
        // One run of one side of the Undo figure, in this process alone.
        const UndoStep step = Bench(runningText(undoMegabytes * 1024 * 1024, &slips)).undoTyping(side == QLatin1String("marked"));
        out << "RESULT " << step.undoMs << ' ' << step.redoMs << ' ' << step.openPeakKb << ' ' << step.growthKb << ' '
            << step.marks << ' ' << step.pageMs << "\n";
        return 0;
    }
    if (part == QLatin1String("undo")) {
        measureUndo(out, runningText(undoMegabytes * 1024 * 1024, &slips), undoMegabytes, runs);
        return 0;
    }
    if (part == QLatin1String("scroll")) {
        measureScroll(out, scrollMegabytes, runs);
        return 0;
    }
    Hunspell hunspell(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    if (part == QLatin1String("growth")) {
        measureGrowth(out, hunspell, growthMegabytes, runs);
        return 0;
    }
    const QString text = runningText(megabytes * 1024 * 1024, &slips);
    if (text.isEmpty()) {
        out << "no running text found under " << SystemPaths::share(QStringLiteral("common-licenses")) << "\n";
        return 2;
    }
    const CheckGrowth checked = measureCheck(out, hunspell, megabytes, runs);
    const int marks = checked.marks;
    Bench bench(text);
    QCoreApplication::processEvents();
    bench.load();

    measureUserDictionary(out, text.left(4 * 1024 * 1024 / 2), runs);

    const QString keys = QStringLiteral("the quick brwon fox jumsp over teh lazy dog, and then some more. ")
                             .repeated(3);
    const QString perKey = QStringLiteral("ms per key");
    Floor floor(bench.textEdit(), text);
    const QVector<QVector<double>> typing =
        inTurns(runs, {[&] { return bench.type(false, keys); }, [&] { return bench.type(true, keys); },
                       [&] { return bench.type(true, keys, true); }, [&] { return floor.type(keys); }});
    out << "Typing " << keys.size() << " keys into the middle of the document, " << runs << " runs in turns\n";
    out << targetLine(QStringLiteral("  real-time checking on, against off"), typing.at(1), typing.at(0), 2, perKey)
        << "\n";
    out << ratioLine(QStringLiteral("  real-time checking on, against the floor (no target)"), typing.at(1),
                     typing.at(3), perKey)
        << "\n";
    out << targetLine(QStringLiteral("  real-time checking on, every misspelling of the document marked, against off"),
                      typing.at(2), typing.at(0), 5, perKey)
        << "\n";
    out.flush();

    // As many slips as make Check Spelling mark 141,000 words, less the
    // words it marks in the text without slips; one slip in `slips` words
    // of four letters or more was one in a hundred. Some slips make words
    // too, or are not marked: the rate is set once more from a first try.
    const int wanted = 141000;
    const int unslipped = qMax(0, marks - slips);
    int perMille = qBound(1, int(qint64(wanted - unslipped) * 10 / qMax(1, slips)), 1000);
    int denseSlips = 0;
    QString dense = runningText(megabytes * 1024 * 1024, &denseSlips, perMille);
    {
        Bench trial(dense);
        trial.load();
        int trialMarks = 0;
        trial.checkDocument(&trialMarks);
        perMille = qBound(1, int(qint64(perMille) * (wanted - unslipped) / qMax(1, trialMarks - unslipped)), 1000);
    }
    dense = runningText(megabytes * 1024 * 1024, &denseSlips, perMille);
    Bench denseBench(dense);
    QCoreApplication::processEvents();
    int denseMarks = 0;
    const QVector<QVector<double>> denseTyping =
        inTurns(runs, {[&] { return denseBench.type(false, keys); },
                       [&] { return denseBench.type(true, keys, true, &denseMarks); }});
    out << "Typing " << keys.size() << " keys into the middle of " << dense.size() / 1024 << " KiB with "
        << denseMarks << " words marked by Check Spelling, " << runs << " runs in turns\n";
    out << targetLine(QStringLiteral("  real-time checking on, marked, against off with no marks"),
                      denseTyping.at(1), denseTyping.at(0), 5, perKey)
        << "\n";
    out.flush();

    measureUndo(out, runningText(undoMegabytes * 1024 * 1024, &slips), undoMegabytes, runs);
    measureScroll(out, scrollMegabytes, runs);
    return 0;
}
