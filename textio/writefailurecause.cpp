/*
 * Turns a system error number into one translated sentence for a write failure, with its own
 * wording for a full disk, a used-up quota and the file size limit.
 */
#include "writefailurecause.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

QString writeFailureCause(int error)
{
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
        return QCoreApplication::translate("WriteFailure", "There is not enough free disk space.");
    case EDQUOT:
        return QCoreApplication::translate("WriteFailure", "Your disk quota is used up.");
    case EFBIG:
        return QCoreApplication::translate("WriteFailure",
                                           "The file would pass the file size limit this program runs under.");
    // Any other nonzero number falls back to the system's own text for it, decoded from the local
    // encoding.
    default:
        return QCoreApplication::translate("WriteFailure", "The system reported: %1.")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}
