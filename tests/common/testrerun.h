#ifndef TESTRERUN_H
#define TESTRERUN_H

#include <QString>
#include <QStringList>

class QProcessEnvironment;

// Some test functions run again in a child process of the same test program
// under other conditions (another user, a mount namespace of their own);
// the child's verdict is the test's.
namespace TestRerun {

// Starts `program` with `arguments`, then this test program with
// `-class testClass function[:dataTag]`, in `environment`, and waits for it
// as long as the test's own limit. True when the function passed there;
// `output` gets what the child printed, and says `what` did not finish
// when it hung.
bool run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
         const char *testClass, const char *function, const char *dataTag, const QString &what,
         QString *output);

} // namespace TestRerun

#endif // TESTRERUN_H
