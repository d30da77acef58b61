#ifndef UNPRIVILEGED_H
#define UNPRIVILEGED_H

#include <QString>

#include <unistd.h>

// Permission refusals cannot be seen as root, who may read and write any
// file, and CI runs as root. There the test function runs once more in a
// child process of the same test program as the user "nobody", with a home
// and XDG folders of its own; the child's verdict is the test's.
namespace Unprivileged {

// Runs `testClass`'s `function` (with `dataTag`, if any) as nobody. True when
// the child passed; `output` gets what it printed.
bool rerun(const char *testClass, const char *function, const char *dataTag, QString *output);

} // namespace Unprivileged

// At the top of a test function whose body needs an unprivileged user.
#define TESSORA_RUN_UNPRIVILEGED()                                                                 \
    do {                                                                                           \
        if (::geteuid() == 0) {                                                                    \
            QString childOutput;                                                                   \
            const bool childPassed = Unprivileged::rerun(metaObject()->className(),                \
                                                         QTest::currentTestFunction(),             \
                                                         QTest::currentDataTag(), &childOutput);   \
            QVERIFY2(childPassed, qPrintable(childOutput));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#endif // UNPRIVILEGED_H
