#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QString>

// A full disk, for the tests of what a save says and leaves when it meets
// one: a small file system mounted on a folder of the test's own, then
// filled. Mounting needs root, and a mount left behind by a test that
// crashed would outlive the run; so the test function runs again in a child
// process of the same test program, in a mount namespace of its own (and a
// user namespace in which it is root, when the suite does not run as root).
// The mounts end with the child. The child's verdict is the test's.
namespace SmallDisk {

// True in the child, where mount() may be called.
bool mayMount();

// Runs `testClass`'s `function` (with `dataTag`, if any) in such a child;
// true when it passed, `output` getting what it printed. When the system
// offers no namespace, false with `unavailable` set and `output` saying why.
bool rerun(const char *testClass, const char *function, const char *dataTag, bool *unavailable,
           QString *output);

// In the child: mounts a file system of `bytes` on `folder`. Empty when
// done, else what failed.
QString mount(const QString &folder, int bytes);

// Unmounts it again, so that the folder can be removed.
void unmount(const QString &folder);

// Fills the file system of `folder` with a file named "filler", so that the
// next byte written there meets a full disk.
bool fill(const QString &folder);

} // namespace SmallDisk

// At the top of a test function that needs a full disk.
#define TESSORA_RUN_WITH_SMALL_DISK()                                                              \
    do {                                                                                           \
        if (!SmallDisk::mayMount()) {                                                              \
            QString childOutput;                                                                   \
            bool unavailable = false;                                                              \
            const bool childPassed = SmallDisk::rerun(metaObject()->className(),                   \
                                                      QTest::currentTestFunction(),                \
                                                      QTest::currentDataTag(), &unavailable,       \
                                                      &childOutput);                               \
            if (unavailable)                                                                       \
                QSKIP(qPrintable(childOutput));                                                    \
            QVERIFY2(childPassed, qPrintable(childOutput));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#endif // SMALLDISK_H
