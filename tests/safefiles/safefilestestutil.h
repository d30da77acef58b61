/*
 * Shared helpers for the safe-file tests: byte reading and writing taken from the text-io test
 * helpers, a stat of a path, and a way to run a program as the unprivileged nobody user. That
 * program's cache and home are moved into a given folder, and it must finish within the test time
 * budget.
 */
#ifndef SAFEFILESTESTUTIL_H
#define SAFEFILESTESTUTIL_H

#include "../textio/textiotestutil.h"
#include "testbudget.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// File helpers shared by the safe-file tests.
namespace SafeFilesTest {

using TextioTest::readBytes;
using TextioTest::writeBytes;

inline struct stat statOf(const QString &path)
{
    // The stat result is ignored, so for a path that cannot be read the caller gets an all-zero
    // struct.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// These ids match the --reuid and --regid values passed to setpriv below.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// Runs `program` as the unprivileged user nobody (the tests run as root in
// CI) and returns its standard output.
inline QString runAsNobody(const QString &program, const QStringList &arguments, const QString &cacheFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
    environment.insert(QStringLiteral("HOME"), cacheFolder);
    // Removed so the child does not use the caller's runtime folder.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                      + arguments);
    // A program that is still running when the budget is used up yields the marker string instead
    // of output.
    if (!process.waitForFinished(TestBudget::milliseconds()))
        return QStringLiteral("<did not finish>");
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace SafeFilesTest

#endif // SAFEFILESTESTUTIL_H
