/*
 * Reruns one test function in a child process as the user nobody, through setpriv with nobody's
 * user and group IDs and no supplementary groups. First it makes a scratch folder in the temporary
 * folder, and it refuses to go on when a folder above that scratch folder is closed to others. It
 * then hands the scratch folder and six subfolders to nobody and points HOME, the four XDG
 * variables and TMPDIR into those subfolders. TestRerun::run starts the child and reports its
 * verdict and output.
 */
#include "unprivileged.h"

#include "testrerun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>

namespace Unprivileged {

namespace {

// True only when chown succeeded; the path is passed in the file system's local encoding.
bool giveTo(const QString &path, uid_t user, gid_t group)
{
    return ::chown(QFile::encodeName(path).constData(), user, group) == 0;
}

// The first folder on the way to `path` that other users may not pass
// through; empty when there is none.
QString closedToOthers(const QString &path)
{
    // Starts at the folder that holds `path` and walks upward. A folder that stat cannot read
    // counts as closed, and so does one without execute permission for others.
    for (QDir folder(QFileInfo(path).absolutePath());; ) {
        struct stat status = {};
        if (::stat(QFile::encodeName(folder.path()).constData(), &status) != 0
            || !(status.st_mode & S_IXOTH))
            return folder.path();
        // Reaching the root, or failing to step up, means every folder on the way was open.
        if (folder.isRoot() || !folder.cdUp())
            return QString();
    }
}

} // namespace

bool rerun(const char *testClass, const char *function, const char *dataTag, QString *output)
{
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        *output = QStringLiteral("no user \"nobody\" to run as");
        return false;
    }
    // In the temporary folder (TMPDIR), not under the runner's private
    // scratch folder, which the user nobody may not enter.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/tessora-unprivileged-XXXXXX"));
    if (!scratch.isValid()) {
        *output = QStringLiteral("cannot make a scratch folder in ") + QDir::tempPath();
        return false;
    }
    const QString closed = closedToOthers(scratch.path());
    if (!closed.isEmpty()) {
        *output = QStringLiteral("nobody may not pass through %1: set TMPDIR to a folder others may enter")
                      .arg(closed);
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QTemporaryDir makes the scratch folder for its owner only, so nobody must own it before it
    // can reach the subfolders.
    giveTo(scratch.path(), nobody->pw_uid, nobody->pw_gid);
    for (const char *folder : {"home", "config", "data", "cache", "runtime", "tmp"}) {
        const QString path = scratch.filePath(QLatin1String(folder));
        if (!QDir().mkpath(path) || !giveTo(path, nobody->pw_uid, nobody->pw_gid)) {
            *output = QStringLiteral("cannot prepare ") + path;
            return false;
        }
        // Owner-only access: since nobody owns each subfolder, only nobody (and root) may use it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TMPDIR"), scratch.filePath(QStringLiteral("tmp")));

    // `scratch` is removed when this function returns, which is after the child has finished, so
    // the child's folders exist for its whole run.
    return TestRerun::run(QStringLiteral("setpriv"),
                          {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                           QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups")},
                          environment, testClass, function, dataTag, QStringLiteral("the unprivileged run"), output);
}

} // namespace Unprivileged
