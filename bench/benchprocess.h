#ifndef BENCHPROCESS_H
#define BENCHPROCESS_H

// What the benchmarks have in common: the clock and the peak memory a child
// process reports, the fresh settings each child starts with, the command
// line, the English text they open, and the figures every benchmark prints:
// the median and the minimum of a job's times as ratios against a baseline
// doing the same job, measured in turns in the same run, with the target of
// each and whether that run met it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QProcessEnvironment;

namespace BenchProcess {

// CLOCK_MONOTONIC in nanoseconds: a child passes its readings to its parent,
// so both read the same clock.
qint64 monotonicNs();

// The CPU time the process has used so far, all its threads, in
// nanoseconds: what the program did, without the time it waited for a core
// on a busy machine.
qint64 processCpuNs();

// Runs the event loop until it has waited `quietMs` without an event, and
// returns when it last started to wait: the end of the work queued before,
// the repaint included. `cpuAtEnd`, when given, gets processCpuNs() at that
// moment.
qint64 settle(int quietMs, qint64 *cpuAtEnd = nullptr);

// The process's CPU time, in milliseconds, that `job` and the events it
// leaves take, up to the moment the event loop goes idle (settle()).
double cpuMsUntilIdle(const std::function<void()> &job, int quietMs = 200);

// The process's peak resident memory so far, in KiB.
long peakKb();

// The process's resident memory now ("VmRSS:") or at its peak since the
// last resetPeak() ("VmHWM:"), in KiB, as /proc/self/status gives it; 0
// where it cannot be read.
qint64 statusKb(const char *field);

// Resets the kernel's peak resident set size, so that the next phase's peak
// can be read on its own.
void resetPeak();

// Empties `home` and gives `environment` a home there with empty config,
// data and cache folders: no stored settings, no dictionaries.
void useFreshHome(QProcessEnvironment &environment, const QString &home);

// The system's English Hunspell pair (hunspell-en-us), without extension.
extern const QString systemEnglish;

// Links systemEnglish into the editor's dictionary folder under `dataHome`
// by the name the editor's catalogue knows it by, as the run command does
// for a user; false where the pair is not installed.
bool linkEnglishDictionary(const QString &dataHome);

// Runs this program again with its arguments in a throw-away home
// (useFreshHome), with `variable` set to the home's folder so that the run
// knows it is the one to measure, and with the system's English dictionary
// linked in when `english` is set. Its output is this program's; returns
// its exit code. Without a display it runs on the offscreen platform. Needs
// the application object.
int runInFreshHome(const char *variable, bool english);

// The fields of the last line `output` holds, a child run's
// "RESULT <figure> ...", with "RESULT" first; none unless the line is such
// a line of `count` fields.
QList<QByteArray> resultFields(const QByteArray &output, int count);

struct Options
{
    int sizeMb = 50;
    int runs = 5;
    QString folder;
};

// --size MB, --runs N and --dir FOLDER from the program's arguments.
Options parseOptions();

// The words of the system's word list (SystemPaths::wordList()), some
// 100,000; none where it is missing.
QStringList systemWords();
// Adds `word` to `text`, in lines of about 70 characters; `column` is
// where the last line stands.
void appendWord(QString &text, int &column, const QString &word);
// Ordinary lines of English: words of the whole list (`words`, from
// systemWords()) drawn the same way in every run, up to `characters`, one
// in forty with two neighbouring letters swapped. Large texts hold nearly
// every word of the list.
QString ordinaryLines(const QStringList &words, int characters);

// English words from the system's word list in lines of about 70 characters,
// or `fallback` where the list is missing.
QString englishParagraph(const QString &fallback);

// Writes `paragraph` again and again to `path` until `bytes` are written.
QString writeText(const QString &path, const QString &paragraph, qint64 bytes);

double median(QVector<double> values);
double minimum(const QVector<double> &values);

// Runs the jobs in turn, `runs` rounds of one run each, so that a busy moment
// of the machine falls on all of them alike. Each job returns its own time;
// the result holds each job's times in the order of `jobs`.
QVector<QVector<double>> inTurns(int runs, const QVector<std::function<double()>> &jobs);

// One line: the job's median and minimum, the baseline's, and the two
// ratios (median against median, minimum against minimum).
QString ratioLine(const QString &label, const QVector<double> &job, const QVector<double> &baseline,
                  const QString &unit = QStringLiteral("ms"));

// "target T: met" when `value` is at most `target`, "target T: MISSED"
// otherwise.
QString verdict(double value, double target);

// ratioLine() followed by the verdict on the ratio of the medians.
QString targetLine(const QString &label, const QVector<double> &job, const QVector<double> &baseline,
                   double target, const QString &unit = QStringLiteral("ms"));

} // namespace BenchProcess

#endif // BENCHPROCESS_H
