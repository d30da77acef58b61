/*
 * Lets a test function run again in a child under unshare, where it may mount a size-limited tmpfs
 * and fill it. rerun() first checks that unshare works, then starts the child with
 * TESSORA_SMALL_DISK_CHILD set. mayMount() reads that variable, so the same test body can tell
 * which side it is on.
 */
#include "smalldisk.h"
#include "testbudget.h"
#include "testrerun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace SmallDisk {

namespace {

// Set only in the child's environment by rerun(); mayMount() tests whether it is present, not what
// it holds.
const char childVariable[] = "TESSORA_SMALL_DISK_CHILD";

// Root needs only a mount namespace; anyone else becomes root in a user
// namespace of their own first.
QStringList unshareArguments()
{
    // A process with effective user id 0 may unshare a mount namespace directly; any other first
    // becomes root in a new user namespace through --map-root-user, which mount() then needs.
    if (::geteuid() == 0)
        return {QStringLiteral("--mount")};
    return {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")};
}

} // namespace

bool mayMount()
{
    return qEnvironmentVariableIsSet(childVariable);
}

bool rerun(const char *testClass, const char *function, const char *dataTag, bool *unavailable,
           QString *output)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("unshare"), unshareArguments() << QStringLiteral("true"));
    // Running "true" under the same unshare arguments tests the namespaces before anything reruns.
    // A timeout, crash or nonzero exit marks them unavailable, with what unshare printed as the
    // reason.
    if (!probe.waitForFinished(TestBudget::milliseconds()) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        *unavailable = true;
        *output = QStringLiteral("no mount namespace to make a small disk in: ")
            + QString::fromLocal8Bit(probe.readAll()).trimmed();
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(childVariable), QStringLiteral("1"));
    return TestRerun::run(QStringLiteral("unshare"), unshareArguments(), environment, testClass, function, dataTag,
                          QStringLiteral("the run with a small disk"), output);
}

QString mount(const QString &folder, int bytes)
{
    if (!mayMount())
        return QStringLiteral("not in a mount namespace of the test's own");
    // For example, bytes 65536 gives "size=65536,mode=0700": the tmpfs holds at most that many
    // bytes and only its owner may enter it.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tessora-small-disk", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                options.constData()) != 0)
        return QStringLiteral("cannot mount a small disk: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

void unmount(const QString &folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

bool fill(const QString &folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    // Unbuffered 4096-byte writes go straight to the file system, so the first short write marks
    // where the disk ran out rather than a later flush.
    while (filler.write(block) == block.size()) {
    }
    // Whatever is left is smaller than a block; fill it byte by byte.
    while (filler.write("f", 1) == 1) {
    }
    return true;
}

} // namespace SmallDisk
