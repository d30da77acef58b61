/*
 * Makes a character device node, mode 0600, carrying the null (1,3) or zero (1,5) numbers. On
 * failure it fills why from errno and adds that only root may when not running as root.
 */
#include "devicenodes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace DeviceNodes {

bool make(const QString &path, Device device, QString *why)
{
    // The numbers the kernel gives the memory devices: 1,3 null and 1,5 zero.
    const dev_t numbers = device == Null ? makedev(1, 3) : makedev(1, 5);
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, numbers) == 0)
        return true;
    // errno is saved at once, before the calls that build the message can change it.
    const int error = errno;
    *why = QStringLiteral("cannot make the device node %1 (%2)%3")
               .arg(path, QString::fromLocal8Bit(std::strerror(error)),
                    ::geteuid() == 0 ? QString() : QStringLiteral(": only root may"));
    return false;
}

} // namespace DeviceNodes
