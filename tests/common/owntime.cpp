#include "owntime.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace {

// How long thread `tid` of process `pid` has waited for a processor, in
// nanoseconds; -1 when the system does not say (it has ended, or keeps no
// such count).
qint64 waitOf(int pid, int tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, tid);
    FILE *file = std::fopen(path, "r");
    if (!file)
        return -1;
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    const bool read = std::fscanf(file, "%llu %llu", &ran, &waited) == 2;
    std::fclose(file);
    return read ? qint64(waited) : -1;
}

// Adds the waits of the threads of process `pid` and of the processes they
// started, by thread id, to `waits`.
void addWaits(int pid, QHash<int, qint64> *waits)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR *tasks = ::opendir(path);
    if (!tasks)
        return;
    while (const dirent *entry = ::readdir(tasks)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0)
            continue;
        const qint64 wait = waitOf(pid, tid);
        if (wait >= 0)
            waits->insert(tid, wait);
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", pid, tid);
        if (FILE *children = std::fopen(path, "r")) {
            int child = 0;
            while (std::fscanf(children, "%d", &child) == 1)
                addWaits(child, waits);
            std::fclose(children);
        }
    }
    ::closedir(tasks);
}

} // namespace

OwnTime::OwnTime()
{
    wall.start();
    // What the threads there are now waited before is none of this count's.
    waited = waitsNow();
}

QHash<int, qint64> OwnTime::waitsNow() const
{
    QHash<int, qint64> waits;
    addWaits(int(::getpid()), &waits);
    return waits;
}

void OwnTime::sample()
{
    const qint64 now = wall.nsecsElapsed();
    const QHash<int, qint64> waits = waitsNow();
    qint64 longest = 0;
    for (auto it = waits.cbegin(); it != waits.cend(); ++it)
        longest = qMax(longest, it.value() - waited.value(it.key(), 0));
    keptNs += qBound(qint64(0), longest, now - lastWallNs);
    lastWallNs = now;
    waited = waits;
}
