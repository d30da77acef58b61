// Opening a file of one very long line, in the same run as its baselines:
// the main window reads the file (as for a file named on the command line),
// shows it and is resized once, as a user would; the time runs until the
// editor has painted after the resize. The one-line file is shown in pieces.
//
// The baseline is a bare QPlainTextEdit doing the same job on the same bytes
// in ordinary lines (QFile::readAll, QString::fromUtf8, setPlainText, the
// same resize and painting). On one line a bare QPlainTextEdit is no
// baseline: it lays the whole line out at once, 2.6 s for 1 MB and 14 s for
// 4 MB on a shared build machine, growing faster than the size. The
// editor's own opening of the ordinary lines is measured against the same
// baseline, and the one-line opening against the editor's ordinary lines
// too. The jobs run in turns; each figure is printed as the median and the
// minimum, as ratios, with its target judged on the ratio of the medians: 3
// for the one line (against the bare editor and against the editor's
// ordinary lines), 1.5 for the ordinary lines.
//
// Find Next in the one line, the document opened once: a press that searches
// from the line's start for a word near its end, until the editor has
// selected it, against the search alone (QString::indexOf over the text as
// the search reads it, already at hand, as any program searching it keeps
// it). Target 2.
//
// Lines made long by edits, each against the editor opening a file of the
// text the edit leaves, until the editor has painted: Edit > Paste of
// 2,000,000 "a" into a short file, and Edit > Delete of the line feed between
// two lines of 99,999 characters, the file opened beforehand, untimed.
// Target 2.
//
// Keys in a long line: five letters typed in the middle of a line of 50,000,
// of 99,999 and of 300,000 characters, shown in pieces, each until the editor has
// painted, against the same five letters typed in the middle of the same
// text in lines of 80 characters, the file opened beforehand, untimed.
// Target 2. The bench runs in a fresh home with the system's English
// dictionary linked in as the run command links it for a user, so the
// real-time check marks the misspelt words only; the keys are then measured
// again with no dictionary switched on, where every word is marked and each
// paint draws an underline under each.
//
// Replace All of 400,000 matches ("again" by "once more") in one line
// shown in pieces, against the same Replace All in the same text in ordinary
// lines, each until the editor has painted, and the Undo of each. Target 2.
// These two measure the CPU time of the process, so that a busy machine
// counts less.
//
//   tessora-longline-bench [--size MB] [--runs N] [--part keys]
//
// --part keys runs only the keys (with the dictionary and with none).
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QByteArray normalLines(int bytes)
{
    const QByteArray line("The quick brown fox jumps over the lazy dog, again and again and again.\n");
    return line.repeated(bytes / line.size() + 1).left(bytes);
}

QByteArray oneLine(int bytes)
{
    QByteArray text = normalLines(bytes);
    text.replace('\n', ' ');
    return text;
}

// The text of oneLine() in lines of `length` characters, with a line feed
// after each.
QByteArray linesOf(int length, int bytes)
{
    const QByteArray line = oneLine(bytes);
    QByteArray text;
    text.reserve(line.size() + line.size() / length + 1);
    for (int at = 0; at < line.size(); at += length)
        text += line.mid(at, length) + '\n';
    return text;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void paintEditor(QWidget *window)
{
    QApplication::processEvents();
    auto editors = window->findChildren<QPlainTextEdit *>();
    if (auto *editor = qobject_cast<QPlainTextEdit *>(window))
        editors << editor;
    for (QPlainTextEdit *editor : editors)
        editor->viewport()->repaint();
}

// A large file shows its start first and the rest goes in between events;
// returns once all of it is in.
void waitForLoad(const QPlainTextEdit *editor)
{
    auto *edit = qobject_cast<const QarnBasicTextEdit *>(editor);
    while (edit && edit->isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double bareOpenMs(const QString &path)
{
    QPlainTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    paintEditor(&editor);
    editor.resize(900, 650);
    paintEditor(&editor);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (editor.document()->characterCount() < QFileInfo(path).size())
        qFatal("%s was not opened whole", qPrintable(path));
    return ms;
}

// A main window shown at the benchmark's size.
struct ShownWindow
{
    ShownWindow()
    {
        window.resize(1000, 700);
        window.show();
    }
    MainWindow window;
};

double openMs(const QString &path)
{
    ShownWindow shown;
    MainWindow &window = shown.window;
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.openFile(path);
    paintEditor(&window);
    // Timed until all of the text is in, as the bare open is.
    const QPlainTextEdit *editor = window.findChild<QPlainTextEdit *>();
    waitForLoad(editor);
    window.resize(900, 650);
    paintEditor(&window);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!editor || editor->document()->characterCount() < QFileInfo(path).size())
        qFatal("%s was not opened whole", qPrintable(path));
    return ms;
}

// The word Find Next looks for, once in the line, near its end.
const QString findWord = QStringLiteral("Zanzibar");

QByteArray lineToSearch(int bytes)
{
    QByteArray text = oneLine(bytes);
    text.replace(bytes - 1000, findWord.size(), findWord.toLatin1());
    return text;
}

// Keeps a main window with the line open for the presses of Find Next.
class FindNextRun
{
public:
    explicit FindNextRun(const QString &path)
    {
        window.resize(1000, 700);
        window.show();
        window.openFile(path);
        paintEditor(&window);
        editor = window.findChild<QPlainTextEdit *>();
        waitForLoad(editor);
        lineText = qobject_cast<QarnBasicTextEdit *>(editor)->joinedText();
        // The first search, which names what Find Next looks for.
        press(true);
    }

    double pressMs() { return press(false); }

    double searchMs() const
    {
        QElapsedTimer timer;
        timer.start();
        const int found = lineText.indexOf(findWord, 0, Qt::CaseSensitive);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (found < 0)
            qFatal("the search found nothing");
        return ms;
    }

private:
    double press(bool first)
    {
        editor->moveCursor(QTextCursor::Start);
        QElapsedTimer timer;
        timer.start();
        if (first) {
            QMetaObject::invokeMethod(&window, "receiveFindNext", Q_ARG(QString, findWord), Q_ARG(bool, true),
                                      Q_ARG(bool, false), Q_ARG(bool, true));
        } else {
            window.findChild<QAction *>(QStringLiteral("actionFind_Next"))->trigger();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (editor->textCursor().selectedText() != findWord)
            qFatal("Find Next did not select the word");
        return ms;
    }

    MainWindow window;
    QPlainTextEdit *editor = nullptr;
    QString lineText;
};

// Where `position` of the text as its lines hold it lies in the editor's
// document: after the breaks the editor put between pieces before it.
int documentPosition(const QarnBasicTextEdit *editor, int position)
{
    int at = position;
    for (const int pieceBreak : editor->pieceBreaks()) {
        if (pieceBreak > at)
            break;
        ++at;
    }
    return at;
}

// Selects from `from` to `to` of the text as its lines hold it.
void selectRange(QarnBasicTextEdit *editor, int from, int to)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(documentPosition(editor, from));
    cursor.setPosition(documentPosition(editor, to), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Opens `path` in a main window, untimed, selects from `from` to `to` of
// its text, then times `action` until the editor has painted.
double editMs(const QString &path, int from, int to, const char *action, const QString &expected)
{
    ShownWindow shown;
    MainWindow &window = shown.window;
    window.openFile(path);
    paintEditor(&window);
    auto *editor = qobject_cast<QarnBasicTextEdit *>(window.findChild<QPlainTextEdit *>());
    selectRange(editor, from, to);
    QElapsedTimer timer;
    timer.start();
    window.findChild<QAction *>(QLatin1String(action))->trigger();
    paintEditor(&window);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (editor->joinedText() != expected || !editor->showsPieces())
        qFatal("%s did not leave the text expected, shown in pieces", action);
    return ms;
}

// Times `action` on a file holding `before`, selected from `from` to `to`,
// against opening a file of `after`, the text the action leaves, in turns.
QVector<QVector<double>> editAgainstOpen(int runs, const QTemporaryDir &folder, const QString &name, const QString &before,
                                         int from, int to, const char *action, const QString &after)
{
    const QString beforeFile = writeFile(folder.filePath(name + QStringLiteral("-before.txt")), before.toUtf8());
    const QString afterFile = writeFile(folder.filePath(name + QStringLiteral("-after.txt")), after.toUtf8());
    return BenchProcess::inTurns(runs, {[&] { return editMs(beforeFile, from, to, action, after); },
                                        [&] { return openMs(afterFile); }});
}

// Opens `path` in a shown main window, untimed, the cursor in the middle of
// the text, and gives back the editor.
QarnBasicTextEdit *openedInMiddle(MainWindow &window, const QString &path)
{
    window.openFile(path);
    auto *editor = qobject_cast<QarnBasicTextEdit *>(window.findChild<QPlainTextEdit *>());
    waitForLoad(editor);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    paintEditor(&window);
    return editor;
}

double cpuMsSince(qint64 start)
{
    return (BenchProcess::processCpuNs() - start) / 1e6;
}

// The CPU time of five letters typed in the middle of the text of `path`,
// each until the editor has painted.
double keysMs(const QString &path)
{
    ShownWindow shown;
    QarnBasicTextEdit *editor = openedInMiddle(shown.window, path);
    const QString before = editor->joinedText();
    const qint64 start = BenchProcess::processCpuNs();
    for (const char letter : {'a', 'b', 'c', 'd', 'e'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QLatin1Char(letter)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QLatin1Char(letter)));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        paintEditor(&shown.window);
    }
    const double ms = cpuMsSince(start);
    if (editor->joinedText().size() != before.size() + 5)
        qFatal("the keys did not go in");
    return ms;
}

// The word Replace All replaces, and what by.
const QString replacedWord = QStringLiteral("again");
const QString replacingWords = QStringLiteral("once more");

// Opens `path`, untimed, then times Replace All of replacedWord until the
// editor has painted into `replaceMs`, and its Undo into `undoMs`.
void replaceAllMs(const QString &path, int matches, double *replaceMs, double *undoMs)
{
    ShownWindow shown;
    MainWindow &window = shown.window;
    QarnBasicTextEdit *editor = openedInMiddle(window, path);
    const int size = editor->joinedText().size();
    qint64 start = BenchProcess::processCpuNs();
    QMetaObject::invokeMethod(&window, "receiveReplaceAllText", Q_ARG(QString, replacedWord),
                              Q_ARG(QString, replacingWords), Q_ARG(bool, true), Q_ARG(bool, false));
    paintEditor(&window);
    *replaceMs = cpuMsSince(start);
    if (editor->joinedText().size() != size + matches * (replacingWords.size() - replacedWord.size()))
        qFatal("Replace All did not replace every match");
    start = BenchProcess::processCpuNs();
    window.findChild<QAction *>(QStringLiteral("actionUndo"))->trigger();
    paintEditor(&window);
    *undoMs = cpuMsSince(start);
    if (editor->joinedText().size() != size)
        qFatal("the Undo of Replace All did not give the text back");
}

} // namespace

// Five keys typed in lines of each length, against the same keys in
// 80-character lines.
void measureKeys(QTextStream &out, const QTemporaryDir &folder, int runs)
{
    for (const int length : {50000, 99999, 300000}) {
        const QString line = writeFile(folder.filePath(QStringLiteral("keys-line.txt")), oneLine(length));
        const QString lines80 = writeFile(folder.filePath(QStringLiteral("keys-lines.txt")), linesOf(80, length));
        const QVector<QVector<double>> keyTimes =
            BenchProcess::inTurns(runs, {[&] { return keysMs(line); }, [&] { return keysMs(lines80); }});
        out << BenchProcess::targetLine(QStringLiteral("five keys in a line of %1 characters, against 80-character lines (CPU)")
                              .arg(QLocale::c().toString(length)),
                          keyTimes.at(0), keyTimes.at(1), 2)
            << "\n";
    }
}

// Set in the runs made in a fresh home: the one with the English
// dictionary runs every part, the one with none only the keys.
const char *const homeVariable = "TESSORA_LONGLINE_BENCH_HOME";
const char *const unmarkedHomeVariable = "TESSORA_LONGLINE_BENCH_NO_DICTIONARY_HOME";

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(homeVariable) && qEnvironmentVariableIsEmpty(unmarkedHomeVariable)) {
        QCoreApplication application(argc, argv);
        const int measured = BenchProcess::runInFreshHome(homeVariable, true);
        if (measured != 0)
            return measured;
        const QString part = BenchOptions().text("--part");
        if (!part.isEmpty() && part != QLatin1String("keys"))
            return 0;
        QTextStream(stdout) << "With no dictionary switched on, every word marked:\n";
        return BenchProcess::runInFreshHome(unmarkedHomeVariable, false);
    }
    const bool unmarked = !qEnvironmentVariableIsEmpty(unmarkedHomeVariable);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("LongLineBench"));
    QSettings().clear();
    const BenchOptions options;
    const int megabytes = options.number("--size", 50);
    const int runs = options.number("--runs", 5);
    const int bytes = megabytes * 1000 * 1000;

    QTemporaryDir folder;
    if (unmarked || options.text("--part") == QLatin1String("keys")) {
        QTextStream out(stdout);
        measureKeys(out, folder, runs);
        return 0;
    }
    const QString lines = writeFile(folder.filePath(QStringLiteral("lines.txt")), normalLines(bytes));
    const QString single = writeFile(folder.filePath(QStringLiteral("oneline.txt")), oneLine(bytes));
    const QVector<QVector<double>> times = BenchProcess::inTurns(
        runs, {[&] { return openMs(single); }, [&] { return openMs(lines); },
               [&] { return bareOpenMs(lines); }});
    QTextStream out(stdout);
    out << megabytes << " MB, " << runs << " runs each\n";
    using BenchProcess::targetLine;
    out << targetLine(QStringLiteral("one line, against a bare QPlainTextEdit opening ordinary lines"), times.at(0),
                      times.at(2), 3)
        << "\n";
    out << targetLine(QStringLiteral("ordinary lines, against a bare QPlainTextEdit opening them"), times.at(1),
                      times.at(2), 1.5)
        << "\n";
    out << targetLine(QStringLiteral("one line, against the editor opening ordinary lines"), times.at(0),
                      times.at(1), 3)
        << "\n";

    const QString toSearch = writeFile(folder.filePath(QStringLiteral("findline.txt")), lineToSearch(bytes));
    FindNextRun finding(toSearch);
    const QVector<QVector<double>> findTimes =
        BenchProcess::inTurns(runs, {[&] { return finding.pressMs(); }, [&] { return finding.searchMs(); }});
    out << targetLine(QStringLiteral("Find Next in the one line, against the search alone"), findTimes.at(0),
                      findTimes.at(1), 2)
        << "\n";

    const QString shortText = QStringLiteral("short line\nsecond\n");
    const QString pasted(2000000, QLatin1Char('a'));
    const QString afterPaste = shortText.left(5) + pasted + shortText.mid(5);
    QApplication::clipboard()->setText(pasted);
    const QVector<QVector<double>> pasteTimes =
        editAgainstOpen(runs, folder, QStringLiteral("paste"), shortText, 5, 5, "actionPaste", afterPaste);
    out << targetLine(QStringLiteral("Paste of 2,000,000 characters, against the same text opened from a file"),
                      pasteTimes.at(0), pasteTimes.at(1), 2)
        << "\n";

    const QString twoLines = QString(99999, QLatin1Char('a')) + QLatin1Char('\n') + QString(99999, QLatin1Char('b'))
                             + QLatin1Char('\n');
    QString joined = twoLines;
    joined.remove(99999, 1);
    const QVector<QVector<double>> joinTimes =
        editAgainstOpen(runs, folder, QStringLiteral("join"), twoLines, 99999, 100000, "actionDelete", joined);
    out << targetLine(QStringLiteral("join of two lines of 99,999 characters, against the same text opened from a file"),
                      joinTimes.at(0), joinTimes.at(1), 2)
        << "\n";

    measureKeys(out, folder, runs);

    // Some 400,000 matches, three in each sentence of the text.
    const int replacedBytes = (400000 / 3 + 1) * (normalLines(1000).indexOf('\n') + 1);
    const QByteArray lineText = oneLine(replacedBytes);
    const int matches = lineText.count(replacedWord.toLatin1());
    const QString replacedLine = writeFile(folder.filePath(QStringLiteral("replace-line.txt")), lineText);
    const QString replacedLines = writeFile(folder.filePath(QStringLiteral("replace-lines.txt")), normalLines(replacedBytes));
    QVector<double> lineReplace, lineUndo, linesReplace, linesUndo;
    for (int run = 0; run < runs; ++run) {
        double replace = 0;
        double undo = 0;
        replaceAllMs(replacedLine, matches, &replace, &undo);
        lineReplace << replace;
        lineUndo << undo;
        replaceAllMs(replacedLines, matches, &replace, &undo);
        linesReplace << replace;
        linesUndo << undo;
    }
    out << targetLine(QStringLiteral("Replace All of %1 matches in one line, against ordinary lines (CPU)")
                          .arg(QLocale::c().toString(matches)),
                      lineReplace, linesReplace, 2)
        << "\n";
    out << targetLine(QStringLiteral("its Undo, against the Undo in ordinary lines (CPU)"), lineUndo, linesUndo, 2)
        << "\n";
    QSettings().clear();
    return 0;
}
