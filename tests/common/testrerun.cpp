/*
 * Reruns one test function of this program in a child started through another program, such as
 * unshare, and judges it by exit status, exit code and printed output. The child is selected with
 * "-class" and a "function[:tag]" argument.
 */
#include "testrerun.h"

#include "testbudget.h"

#include <QCoreApplication>
#include <QProcess>

namespace TestRerun {

bool run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
         const char *testClass, const char *function, const char *dataTag, const QString &what,
         QString *output)
{
    QString selected = QString::fromLatin1(function);
    // For example, function "save" with tag "full" selects "save:full"; a null or empty tag
    // selects the function alone.
    if (dataTag && *dataTag)
        selected += QLatin1Char(':') + QString::fromLatin1(dataTag);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, QStringList(arguments)
                             << QCoreApplication::applicationFilePath() << QStringLiteral("-class")
                             << QString::fromLatin1(testClass) << selected);
    // Waits up to the wall limit of TestBudget::milliseconds(); the output read next is kept even
    // when the child hung.
    const bool finished = child.waitForFinished(TestBudget::milliseconds());
    *output = QString::fromLocal8Bit(child.readAll());
    if (!finished) {
        // Killing and then waiting reaps the hung child before returning.
        child.kill();
        child.waitForFinished();
        *output += QStringLiteral("\n(%1 did not finish)").arg(what);
        return false;
    }
    // A selected function that does not exist would pass vacuously.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output->contains(QStringLiteral("PASS   : ") + QString::fromLatin1(testClass) + QStringLiteral("::")
                            + QString::fromLatin1(function));
}

} // namespace TestRerun
