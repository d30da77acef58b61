// Commands that make many edits at once, given through the main window as a
// user gives them, against the least work Qt and Hunspell need for
// the same result, in the same run:
//
// case     Select All and To Upper Case over 2 MB and over 20 MB of ordinary
//          lines (words of the system's word list, one in forty with two
//          letters swapped), then Undo and Redo, real-time spelling on and
//          off. Baseline: the same QTextCursor edit on a bare QPlainTextEdit
//          (insertText of the converted selection; its undo and redo), plus
//          Hunspell's spell() asked once for each distinct word the step
//          changed, its answers kept from step to step and run to run as the
//          editor keeps its own. Target: 1.5 each; with spelling on within
//          1.1 of off; and from 2 to 20 MB each step grows at most 12 times,
//          as a linear cost does (10 times). The peak resident memory of
//          the process after the command, against the bare editor's after
//          its edit: within 1.3.
// replace  Replace All of "ing" by "ixg" through the Find and Replace
//          dialog's button, in 1 MB of words that each hold it once (100,000
//          hits) and in 10 and 50 MB of ordinary lines, real-time spelling
//          off and on, then Undo and Redo through the window's commands.
//          From 10 to 50 MB the time per megabyte of Replace All grows at
//          most 1.5 times (a linear cost keeps it). Baselines:
//          for Replace All, the stand-in for the other editors (the peer): a
//          find + insertText loop in one edit block on a bare QPlainTextEdit;
//          off within 1.5 of it, on within 1.3 of off (and beside it, on
//          against the peer). For Undo and Redo, the bare editor's undo and
//          redo, plus with spelling on Hunspell's spell() asked once for
//          each distinct word the step changed, the answers kept as for
//          case: within 1.5.
//
// Spelling checks with the system's en_US dictionary, linked into the
// editor's dictionary folder as the run command links it for a user; the
// program runs itself again in a throw-away home for that. Each time is the
// process's CPU time from the command until the event loop goes idle, the
// repaint that follows included: a busy machine makes the wall-clock time
// longer but not the CPU time. The bare editor has the editor's font and
// size. The jobs and their baselines run in turns, run
// after run; each figure is printed as the median and the minimum, as ratios
// against the baseline's, with its target judged on the ratio of the
// medians.
//
//   tessora-editcommands-bench [--runs N] [--megabytes N] [--part case|replace]
//
// --runs is 2 by default; --megabytes sets the larger text of each part (20
// for case, where the smaller is a tenth of it, and 50 for replace, where
// the smaller is a fifth); --part runs one part.
#include "bareedits.h"
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "startup.h"
#include "systempaths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <hunspell/hunspell.hxx>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace BenchProcess;

const char *const homeVariable = "TESSORA_EDITCOMMANDS_BENCH_HOME";
const QString englishName = QStringLiteral("en_US English/United States");
const QString needle = QStringLiteral("ing");
const QString replacement = QStringLiteral("ixg");
const int megabyte = 1024 * 1024;
// Long enough for the events a command leaves behind to have come.
const int quietMs = 200;

void require(bool ok, const QString &what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", qPrintable(what));
        std::exit(1);
    }
}

// The process's CPU time, in seconds, that `job` and the events it leaves
// take, up to the moment the event loop goes idle.
double secondsUntilIdle(const std::function<void()> &job)
{
    return cpuMsUntilIdle(job, quietMs) / 1000;
}

// `hits` words of the list that hold the search text once each, in lines.
QString denseLines(const QStringList &words, int hits)
{
    QStringList holding;
    for (const QString &word : words) {
        if (word.count(needle) == 1)
            holding << word;
    }
    QString text;
    QRandomGenerator random(56);
    int column = 0;
    for (int i = 0; i < hits; ++i)
        appendWord(text, column, holding.at(random.bounded(holding.size())));
    return text;
}

// The words of `text` that `change` alters, before and after it, each
// occurrence once: the words a command that applies `change` to the text
// has to check again, and those its Undo has to check.
struct ChangedWords
{
    QStringList before;
    QStringList after;
};

ChangedWords changedWords(const QString &text, const std::function<QString(QString)> &change)
{
    ChangedWords words;
    const auto inWord = [](QChar c) { return c.isLetter() || c == QLatin1Char('\''); };
    for (int i = 0; i < text.size();) {
        if (!inWord(text.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && inWord(text.at(end)))
            ++end;
        const QString word = text.mid(i, end - i);
        const QString changed = change(word);
        if (changed != word) {
            words.before << word;
            words.after << changed;
        }
        i = end;
    }
    return words;
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QString &text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0,
            QStringLiteral("writing ") + path);
    return path;
}

// Each run's seconds of a command and of its Undo and Redo.
struct Steps
{
    QVector<double> command;
    QVector<double> undo;
    QVector<double> redo;
    // The process's peak resident memory, in MiB, from just before the
    // command until it is done.
    QVector<double> peakMb;
};

// Times `command` as secondsUntilIdle() does, and keeps the peak resident
// memory it brings the process to.
double timeWithPeak(const std::function<double()> &command, Steps &steps)
{
    resetPeak();
    const double seconds = command();
    steps.peakMb << statusKb("VmHWM:") / 1024.0;
    return seconds;
}

// The bare editor's seconds, and Hunspell's for the words each step changed.
struct BareSteps
{
    Steps edits;
    Steps checks;
};

// The main window, driven through its actions and dialogs.
class Window
{
public:
    explicit Window(const QString &emptyFile)
        : emptyFile(emptyFile)
    {
        window.resize(1000, 700);
        window.show();
        settle(quietMs);
        editor = window.findChild<QPlainTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
        require(editor, QStringLiteral("the editor is missing"));
        bool english = false;
        for (const QAction *entry : window.findChild<QMenu *>(QStringLiteral("menuSelect_Dictionary"))->actions())
            english = english || (entry->text() == englishName && entry->isChecked());
        require(english, QStringLiteral("the en_US dictionary is not switched on"));
    }

    QPlainTextEdit *textEdit() const { return editor; }

    void open(const QString &path)
    {
        window.openFile(path);
        settle(quietMs);
    }

    // Lets go of the text and its undo steps, so that the next job does not
    // pay for their memory.
    void close() { open(emptyFile); }

    void setSpelling(bool on)
    {
        window.findChild<QAction *>(QStringLiteral("actionEnable_RT_Spelling"))->setChecked(on);
        settle(quietMs);
    }

    double trigger(const char *name)
    {
        QAction *action = window.findChild<QAction *>(QLatin1String(name));
        require(action && action->isEnabled(), QStringLiteral("%1 is not enabled").arg(QLatin1String(name)));
        return secondsUntilIdle([action] { action->trigger(); });
    }

    // Find and Replace, the two texts, Match Case, and the Replace All button.
    double replaceAll(const QString &find, const QString &replace)
    {
        trigger("actionReplace");
        window.findChild<QLineEdit *>(QStringLiteral("findLineEdit"))->setText(find);
        window.findChild<QLineEdit *>(QStringLiteral("replaceLineEdit"))->setText(replace);
        window.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
        QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("replaceAllPushButton"));
        return secondsUntilIdle([button] { button->click(); });
    }

    // Times `command`, which turns `before` into `after`, then Undo and
    // Redo, each checked by the text it leaves; then lets go of the text.
    void timeSteps(const std::function<double()> &command, const QString &before, const QString &after,
                   Steps &steps)
    {
        steps.command << timeWithPeak(command, steps);
        expect(after, "the command");
        steps.undo << trigger("actionUndo");
        expect(before, "Undo");
        steps.redo << trigger("actionRedo");
        expect(after, "Redo");
        close();
    }

private:
    void expect(const QString &text, const char *after) const
    {
        require(editor->toPlainText() == text, QStringLiteral("the text is wrong after ") + QLatin1String(after));
    }

    MainWindow window;
    QPlainTextEdit *editor = nullptr;
    QString emptyFile;
};

// A bare QPlainTextEdit in the editor's font and size.
class BareEditor
{
public:
    BareEditor(const QPlainTextEdit *like, Hunspell &hunspell)
        : hunspell(hunspell)
    {
        edit.setFont(like->font());
        edit.resize(like->size());
        edit.show();
        settle(quietMs);
    }

    QPlainTextEdit &widget() { return edit; }

    void load(const QString &text)
    {
        edit.setPlainText(text);
        settle(quietMs);
    }

    // Times `command`, which turns `before` into `after`, then undo and redo,
    // each checked by the text it leaves, and Hunspell's test of the words
    // each step changed that were not asked about before; then lets go of
    // the text.
    void timeSteps(const std::function<void()> &command, const QString &before, const QString &after,
                   const ChangedWords &words, BareSteps &steps)
    {
        steps.edits.command << timeWithPeak([&command] { return secondsUntilIdle(command); }, steps.edits);
        expect(after, "the command");
        steps.checks.command << BareEdits::hunspellMs(hunspell, words.after, &answers) / 1000;
        steps.edits.undo << secondsUntilIdle([this] { edit.undo(); });
        expect(before, "undo");
        steps.checks.undo << BareEdits::hunspellMs(hunspell, words.before, &answers) / 1000;
        steps.edits.redo << secondsUntilIdle([this] { edit.redo(); });
        expect(after, "redo");
        steps.checks.redo << BareEdits::hunspellMs(hunspell, words.after, &answers) / 1000;
        edit.clear();
        settle(quietMs);
    }

private:
    void expect(const QString &text, const char *after) const
    {
        require(edit.toPlainText() == text,
                QStringLiteral("the bare editor's text is wrong after ") + QLatin1String(after));
    }

    QPlainTextEdit edit;
    Hunspell &hunspell;
    // The answers on the words asked about, kept as the editor keeps its
    // own: for the session.
    QHash<QString, bool> answers;
};

QVector<double> sum(const QVector<double> &a, const QVector<double> &b)
{
    QVector<double> total;
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        total << a.at(i) + b.at(i);
    return total;
}

// What each baseline is made of: the bare editor's part and Hunspell's.
void printBaselineParts(QTextStream &out, const BareSteps &bare)
{
    const auto seconds = [](const QVector<double> &values) -> QString {
        return QString::number(median(values), 'g', 3) + QStringLiteral(" s");
    };
    out << "  baselines, medians: the bare editor " << seconds(bare.edits.command) << ", "
        << seconds(bare.edits.undo) << " its undo, " << seconds(bare.edits.redo) << " its redo; Hunspell "
        << seconds(bare.checks.command) << " after the command, " << seconds(bare.checks.undo) << " after the undo, "
        << seconds(bare.checks.redo) << " after the redo\n";
}

struct CaseResult
{
    int characters = 0;
    int changedWords = 0;
    Steps window;
    Steps off;
    BareSteps bare;
};

CaseResult measureCase(Window &window, BareEditor &bare, const QTemporaryDir &folder, const QString &text,
                       int runs)
{
    CaseResult result;
    result.characters = text.size();
    const QString upper = text.toUpper();
    const QString path = writeFile(folder, QStringLiteral("case.txt"), text);
    const ChangedWords words = changedWords(text, [](const QString &word) { return word.toUpper(); });
    result.changedWords = words.after.size();
    const auto windowRun = [&](bool spelling, Steps &steps) {
        window.setSpelling(spelling);
        window.open(path);
        window.trigger("actionSelect_All");
        window.timeSteps([&window] { return window.trigger("actionTo_Upper_Case"); }, text, upper, steps);
        return 0.0;
    };
    const auto bareRun = [&] {
        bare.load(text);
        QPlainTextEdit &edit = bare.widget();
        edit.selectAll();
        settle(quietMs);
        bare.timeSteps(
            [&edit] {
                QTextCursor cursor = edit.textCursor();
                cursor.insertText(cursor.selectedText().toUpper());
            },
            text, upper, words, result.bare);
        return 0.0;
    };
    inTurns(runs, {[&] { return windowRun(true, result.window); }, [&] { return windowRun(false, result.off); },
                   bareRun});
    return result;
}

void printCase(QTextStream &out, const CaseResult &result)
{
    const QString checked = QStringLiteral(" + Hunspell once for each distinct word of the %1 changed not asked before")
                                .arg(result.changedWords);
    const QString size = QString::number(result.characters / double(megabyte), 'f', 1) + QStringLiteral(" MB");
    out << "Case change of " << size << " (" << result.characters << " characters), real-time spelling on\n";
    printBaselineParts(out, result.bare);
    const Steps &bare = result.bare.edits;
    const Steps &check = result.bare.checks;
    out << targetLine(QStringLiteral("  To Upper Case, against the bare QTextCursor edit") + checked,
                      result.window.command, sum(bare.command, check.command), 1.5, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  its Undo, against the bare undo") + checked, result.window.undo,
                      sum(bare.undo, check.undo), 1.5, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  its Redo, against the bare redo") + checked, result.window.redo,
                      sum(bare.redo, check.redo), 1.5, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  To Upper Case, against the same with real-time spelling off"),
                      result.window.command, result.off.command, 1.1, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  its Undo, against the same with real-time spelling off"), result.window.undo,
                      result.off.undo, 1.1, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  its Redo, against the same with real-time spelling off"), result.window.redo,
                      result.off.redo, 1.1, QStringLiteral("s"))
        << "\n";
    out << targetLine(QStringLiteral("  peak resident memory after To Upper Case, against the bare edit's"),
                      result.window.peakMb, bare.peakMb, 1.3, QStringLiteral("MiB"))
        << "\n";
    out.flush();
}

// How much longer a step takes on the larger text than on the smaller, for
// the window and the bare edit; linear within a fifth. Qt's own
// edit can grow faster than the text (its undo does, on a loaded machine):
// a step that grows no more than the bare edit counts as linear too.
void printGrowth(QTextStream &out, const QString &label, const QVector<double> &small,
                 const QVector<double> &large, const QVector<double> &bareSmall,
                 const QVector<double> &bareLarge, double sizes)
{
    const double growth = median(large) / qMax(1e-9, median(small));
    const double bareGrowth = median(bareLarge) / qMax(1e-9, median(bareSmall));
    out << "  " << label << ": " << QString::number(growth, 'f', 1) << " times (the bare edit "
        << QString::number(bareGrowth, 'f', 1) << " times; the text " << QString::number(sizes, 'f', 1)
        << " times); " << verdict(growth, 1.2 * qMax(sizes, bareGrowth)) << "\n";
}

void runCasePart(QTextStream &out, Window &window, BareEditor &bare, const QTemporaryDir &folder,
                 const QStringList &words, int megabytes, int runs)
{
    const CaseResult small =
        measureCase(window, bare, folder, ordinaryLines(words, megabytes * megabyte / 10), runs);
    printCase(out, small);
    const CaseResult large =
        measureCase(window, bare, folder, ordinaryLines(words, megabytes * megabyte), runs);
    printCase(out, large);

    const double sizes = double(large.characters) / small.characters;
    out << "Growth from the smaller text to the larger, medians\n";
    // Against the bare edit's growth alone: Hunspell's part of the baseline
    // shrinks as its answers kept grow from the one text to the other.
    const auto growth = [&](const QString &label, QVector<double> Steps::*step) {
        printGrowth(out, label, small.window.*step, large.window.*step, small.bare.edits.*step,
                    large.bare.edits.*step, sizes);
    };
    growth(QStringLiteral("To Upper Case"), &Steps::command);
    growth(QStringLiteral("its Undo"), &Steps::undo);
    growth(QStringLiteral("its Redo"), &Steps::redo);
    out.flush();
}

struct ReplaceResult
{
    Steps off;
    Steps on;
    BareSteps bare;
};

ReplaceResult measureReplace(Window &window, BareEditor &bare, const QString &path, const QString &text,
                             const ChangedWords &words, int runs)
{
    ReplaceResult result;
    QString replaced = text;
    replaced.replace(needle, replacement);
    const auto windowRun = [&](bool spelling, Steps &steps) {
        window.setSpelling(spelling);
        window.open(path);
        window.timeSteps([&window] { return window.replaceAll(needle, replacement); }, text, replaced, steps);
        return 0.0;
    };
    const auto bareRun = [&] {
        bare.load(text);
        QTextDocument *document = bare.widget().document();
        bare.timeSteps([document] { BareEdits::replaceAll(document, needle, replacement); }, text, replaced,
                       words, result.bare);
        return 0.0;
    };
    inTurns(runs, {[&] { return windowRun(false, result.off); }, [&] { return windowRun(true, result.on); },
                   bareRun});
    return result;
}

ReplaceResult runReplaceText(QTextStream &out, Window &window, BareEditor &bare, const QTemporaryDir &folder,
                             const QString &label, const QString &text, int runs)
{
    const ChangedWords words = changedWords(text, [](QString word) { return word.replace(needle, replacement); });
    const QString path = writeFile(folder, QStringLiteral("replace.txt"), text);
    const ReplaceResult result = measureReplace(window, bare, path, text, words, runs);
    const QString s = QStringLiteral("s");
    const QString checked =
        QStringLiteral(" + Hunspell once for each distinct word of the %1 changed").arg(words.after.size());
    out << "Replace All of \"" << needle << "\" by \"" << replacement << "\" in " << label << ", "
        << text.size() << " characters, " << text.count(needle) << " hits\n";
    printBaselineParts(out, result.bare);
    out << targetLine(QStringLiteral("  spelling off, against the peer stand-in (a bare find + insertText loop "
                                     "in one edit block)"),
                      result.off.command, result.bare.edits.command, 1.5, s)
        << "\n";
    out << targetLine(QStringLiteral("  spelling on, against off"), result.on.command, result.off.command, 1.3, s)
        << "\n";
    out << ratioLine(QStringLiteral("  spelling on, against the peer stand-in (no target)"), result.on.command,
                     result.bare.edits.command, s)
        << "\n";
    const Steps &edits = result.bare.edits;
    const Steps &checks = result.bare.checks;
    out << targetLine(QStringLiteral("  its Undo, spelling off, against the bare undo"), result.off.undo, edits.undo,
                      1.5, s)
        << "\n";
    out << targetLine(QStringLiteral("  its Undo, spelling on, against the bare undo") + checked, result.on.undo,
                      sum(edits.undo, checks.undo), 1.5, s)
        << "\n";
    out << targetLine(QStringLiteral("  its Redo, spelling off, against the bare redo"), result.off.redo, edits.redo,
                      1.5, s)
        << "\n";
    out << targetLine(QStringLiteral("  its Redo, spelling on, against the bare redo") + checked, result.on.redo,
                      sum(edits.redo, checks.redo), 1.5, s)
        << "\n";
    out.flush();
    return result;
}

// How the time per megabyte of a step grows from the smaller text to the
// larger, the bare editor's beside it.
void printPerMegabyteGrowth(QTextStream &out, const QString &label, const QVector<double> &small,
                            const QVector<double> &large, const QVector<double> &bareSmall,
                            const QVector<double> &bareLarge, double sizes)
{
    const double growth = median(large) / qMax(1e-9, median(small)) / sizes;
    const double bareGrowth = median(bareLarge) / qMax(1e-9, median(bareSmall)) / sizes;
    out << "  " << label << ": " << QString::number(growth, 'f', 2) << " times (the peer stand-in "
        << QString::number(bareGrowth, 'f', 2) << " times); " << verdict(growth, 1.5) << "\n";
}

void runReplacePart(QTextStream &out, Window &window, BareEditor &bare, const QTemporaryDir &folder,
                    const QStringList &words, int megabytes, int runs)
{
    runReplaceText(out, window, bare, folder, QStringLiteral("words that each hold it once"),
                   denseLines(words, 100000), runs);
    const int smallMegabytes = qMax(1, megabytes / 5);
    const QString smallText = ordinaryLines(words, smallMegabytes * megabyte);
    const ReplaceResult small = runReplaceText(
        out, window, bare, folder, QStringLiteral("%1 MB of ordinary lines").arg(smallMegabytes), smallText, runs);
    const QString largeText = ordinaryLines(words, megabytes * megabyte);
    const ReplaceResult large = runReplaceText(
        out, window, bare, folder, QStringLiteral("%1 MB of ordinary lines").arg(megabytes), largeText, runs);
    const double sizes = double(largeText.size()) / smallText.size();
    out << "Growth of Replace All's time per megabyte from " << smallMegabytes << " to " << megabytes
        << " MB, medians\n";
    printPerMegabyteGrowth(out, QStringLiteral("spelling off"), small.off.command, large.off.command,
                           small.bare.edits.command, large.bare.edits.command, sizes);
    printPerMegabyteGrowth(out, QStringLiteral("spelling on"), small.on.command, large.on.command,
                           small.bare.edits.command, large.bare.edits.command, sizes);
    out.flush();
}

int measure(int argc, char *argv[])
{
    prepareTextEditor();
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));

    // Two runs keep the whole within about ten minutes.
    const BenchOptions options;
    const int runs = options.number("--runs", 2);
    const int megabytes = options.number("--megabytes", 0);
    const QString part = options.text("--part");
    QTextStream out(stdout);
    const QStringList words = systemWords();
    const bool partKnown =
        part.isEmpty() || part == QLatin1String("case") || part == QLatin1String("replace");
    if (runs <= 0 || megabytes < 0 || !partKnown || words.isEmpty()) {
        out << "usage: tessora-editcommands-bench [--runs N] [--megabytes N] [--part case|replace]\n"
               "(needs the system's word list, "
            << SystemPaths::wordList() << ", and its en_US Hunspell dictionary)\n";
        return 2;
    }

    QTemporaryDir folder;
    require(folder.isValid(), QStringLiteral("no folder for the texts"));
    Window window(writeFile(folder, QStringLiteral("empty.txt"), QStringLiteral("\n")));
    Hunspell hunspell(QFile::encodeName(systemEnglish + QStringLiteral(".aff")).constData(),
                      QFile::encodeName(systemEnglish + QStringLiteral(".dic")).constData());
    require(hunspell.spell(std::string("the")) && !hunspell.spell(std::string("teh")),
            QStringLiteral("Hunspell did not load ") + systemEnglish);
    BareEditor bare(window.textEdit(), hunspell);
    out << "The main window's commands against a bare QPlainTextEdit and Hunspell's API; CPU time until "
           "idle; runs in turns: "
        << runs << "; platform "
        << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")) << "\n";
    out.flush();
    if (part.isEmpty() || part == QLatin1String("case"))
        runCasePart(out, window, bare, folder, words, megabytes > 0 ? megabytes : 20, runs);
    if (part.isEmpty() || part == QLatin1String("replace"))
        runReplacePart(out, window, bare, folder, words, megabytes > 0 ? megabytes : 50, runs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty(homeVariable)) {
        QCoreApplication application(argc, argv);
        return runInFreshHome(homeVariable, true);
    }
    return measure(argc, argv);
}
