#include "pdfstandin.h"

#include "safefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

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
    if (!temporary)
        return false;
    QFile printed(temporaryPath);
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = printed.readAll();
    if (printed.error() != QFileDevice::NoError)
        return false;
    return SafeFileWriter(target).write(QByteArray(), bytes) == SafeFileWriter::Written;
}
