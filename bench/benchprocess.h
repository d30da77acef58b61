#ifndef BENCHPROCESS_H
#define BENCHPROCESS_H

// What the benchmarks that start themselves again, one child process for
// each measurement, have in common: the clock and the peak memory the child
// reports, the fresh settings each child starts with, the command line, the
// English text they open, and the medians.

#include <QString>
#include <QVector>

class QProcessEnvironment;

namespace BenchProcess {

// CLOCK_MONOTONIC in nanoseconds: a child passes its readings to its parent,
// so both read the same clock.
qint64 monotonicNs();

// The process's peak resident memory so far, in KiB.
long peakKb();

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

} // namespace BenchProcess

#endif // BENCHPROCESS_H
