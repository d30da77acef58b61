#include "windowmanager.h"

#include "testbudget.h"
#include "testrerun.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <functional>
#include <sys/prctl.h>

namespace WindowManager {

namespace {

// A display server or window manager that goes when the test program does,
// however it ends.
class Helper : public QProcess
{
public:
    ~Helper() override
    {
        if (state() == QProcess::NotRunning)
            return;
        terminate();
        if (!waitForFinished(TestBudget::milliseconds())) {
            kill();
            waitForFinished();
        }
    }

protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

// Reads what `helper` writes to its output up to a line `ready` tells from
// the others; false when it ends first.
bool waitForLine(Helper &helper, const std::function<bool(const QByteArray &)> &ready, QByteArray *line)
{
    for (;;) {
        while (!helper.canReadLine()) {
            if (!helper.waitForReadyRead(TestBudget::milliseconds()))
                return false;
        }
        *line = helper.readLine().trimmed();
        if (ready(*line))
            return true;
    }
}

} // namespace

bool rerun(const char *testClass, const char *function, const char *dataTag, QString *output, bool *missing)
{
    *missing = false;
    for (const char *tool : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            *missing = true;
            *output = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return false;
        }
    }
    // Xvfb picks a display number that is free and writes it out once it
    // takes connections.
    Helper server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (!waitForLine(server, [](const QByteArray &line) { return !line.isEmpty(); }, &number)) {
        *output = QStringLiteral("Xvfb did not start");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Openbox runs its start-up command once it manages the screen.
    Helper manager;
    manager.setProcessEnvironment(environment);
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(QStringLiteral("openbox"),
                  {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("echo managing")});
    QByteArray line;
    if (!waitForLine(manager, [](const QByteArray &line) { return line == "managing"; }, &line)) {
        *output = QStringLiteral("openbox did not start");
        return false;
    }
    return TestRerun::run(QStringLiteral("env"), {}, environment, testClass, function, dataTag,
                          QStringLiteral("the run under a window manager"), output);
}

} // namespace WindowManager
