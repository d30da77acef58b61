#ifndef BENCHPROCESS_H
#define BENCHPROCESS_H

// What the benchmarks have in common: the clock and the peak memory a child
// process reports, the fresh settings each child starts with, the command
// line, the English text they open, and the figures every benchmark prints:
// the median and the minimum of a job's times as ratios against a baseline
// doing the same job, measured in turns in the same run.

#include <QString>
#include <QVector>

#include <functional>

class QProcessEnvironment;

namespace BenchProcess {

// CLOCK_MONOTONIC in nanoseconds: a child passes its readings to its parent,
// so both read the same clock.
qint64 monotonicNs();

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

struct Options
{
    int sizeMb = 50;
    int runs = 5;
    QString folder;
};

// --size MB, --runs N and --dir FOLDER from the program's arguments.
Options parseOptions();

// English words from /usr/share/dict/words in lines of about 70 characters,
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

} // namespace BenchProcess

#endif // BENCHPROCESS_H
