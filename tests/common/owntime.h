#ifndef OWNTIME_H
#define OWNTIME_H

#include <QElapsedTimer>
#include <QHash>

// How long a test program has taken as it would have on a machine of its
// own: the time on the wall clock, less the time it was kept from running
// while other programs had the processors.
//
// A wall-clock limit cannot tell a hang from a test that a busy machine
// gives a fifth of a processor. The system counts, for each thread, the
// time it stood ready to run and waited for a processor
// (/proc/<pid>/task/<tid>/schedstat). In each short stretch between two
// looks, the test was kept waiting as long as the thread of this program,
// or of a program it started (python, iconv, a copy of itself), that waited
// longest: the one it was waiting on. Time spent running counts, and so
// does time spent asleep (a timer, a file, a child that runs), as it would
// on an idle machine. Where the system does not tell, the wall clock counts.
class OwnTime
{
public:
    OwnTime();

    // Looks again: to be called every few tenths of a second, from one thread.
    void sample();
    // The time counted up to the last look.
    qint64 milliseconds() const { return (lastWallNs - keptNs) / 1000000; }
    qint64 wallMilliseconds() const { return lastWallNs / 1000000; }

private:
    QHash<int, qint64> waitsNow() const;

    QElapsedTimer wall;
    qint64 lastWallNs = 0;
    // The time the test was kept waiting, up to the last look.
    qint64 keptNs = 0;
    // How long each thread had waited at the last look, by its id.
    QHash<int, qint64> waited;
};

#endif // OWNTIME_H
