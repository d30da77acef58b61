#include "pdfstandin.h"

#include "safefilewriter.h"
#include "writefailurecause.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PrintFailure", text);
}

// Why the safe writer did not write the chosen file, as a save says it.
QString refusalCause(const SafeFileWriter &writer, SafeFileWriter::Result result)
{
    switch (result) {
    case SafeFileWriter::NotRegular:
        return tr("It is not a regular file.");
    case SafeFileWriter::FolderMissing:
        return tr("Its folder does not exist.");
    case SafeFileWriter::NameTooLong:
        return tr("Its name or its path is too long for the file system.");
    case SafeFileWriter::NotPermitted:
        return tr("Permission to write it was not granted by the operating system.");
    case SafeFileWriter::NoSpace:
        return writeFailureCause(ENOSPC);
    case SafeFileWriter::TooLarge:
        return writeFailureCause(EFBIG);
    case SafeFileWriter::WriteFailed:
        return writeFailureCause(writer.failureError());
    case SafeFileWriter::RestoreFailed: {
        QString damaged = writeFailureCause(writer.failureError());
        damaged += QLatin1Char(' ')
                   + tr("The file data may be corrupted. The original file could not be put back.");
        if (!writer.keptOriginal().isEmpty())
            damaged += QLatin1Char(' ') + tr("A copy of it is kept in %1.").arg(writer.keptOriginal());
        return damaged.trimmed();
    }
    default:
        return QString();
    }
}

} // namespace

PdfStandIn::PdfStandIn(QPrinter *printer)
    : printer(printer)
{
    if (printer->outputFormat() != QPrinter::PdfFormat || printer->outputFileName().isEmpty())
        return;
    // A file in a folder that is not there cannot be written: the printer
    // then fails to start, before a page is painted in vain.
    if (!QFileInfo(printer->outputFileName()).absoluteDir().exists())
        return;
    // The ".pdf" ending keeps the printer's output format as it is.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                                 + QStringLiteral("/tessora-print-XXXXXX.pdf"));
    if (!file->open())
        return;
    file->close();
    target = printer->outputFileName();
    temporaryPath = file->fileName();
    temporary = std::move(file);
    printer->setOutputFileName(temporaryPath);
}

PdfStandIn::~PdfStandIn()
{
    if (temporary)
        printer->setOutputFileName(target);
}

// Written through the editor's own safe writer, which keeps the old file's
// permissions and links and leaves it whole when the new bytes do not fit.
bool PdfStandIn::replaceTarget()
{
    failure.clear();
    if (!temporary)
        return false;
    QFile printed(temporaryPath);
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = printed.readAll();
    if (printed.error() != QFileDevice::NoError)
        return false;
    SafeFileWriter writer(target);
    const SafeFileWriter::Result result = writer.write(QByteArray(), bytes);
    failure = refusalCause(writer, result);
    return result == SafeFileWriter::Written;
}
