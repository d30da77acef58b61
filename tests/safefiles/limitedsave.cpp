// Saves a text under a file size limit in a process of its own, so that the
// write fails part-way as on a full disk, and reports what happened:
//   safefiles_limitedsave <file> <limit bytes> <text length> [mechanics|killed]
// The process is prepared as the editor prepares itself at start, unless
// "killed" asks for the kernel's default, which ends it at the limit.
// Output: "result=<SafeFileWriter::Result> inplace=<0|1>" for the file
// mechanics alone, else "result=<0|1> told=<kind: text | ...>" (the writer,
// with the failures it told, each kind Message or WriteFailed with its words
// in one line).
#include "filequestionsstub.h"
#include "platform.h"
#include "safefilewriter.h"
#include "writetextfile.h"

#include <QCoreApplication>
#include <QTextStream>

#include <sys/resource.h>

namespace {

QString describe(const FileFailure &failure)
{
    switch (failure.kind()) {
    case FileFailure::Message:
        return QStringLiteral("Message: ") + failure.message().simplified();
    case FileFailure::WriteFailed:
        return QStringLiteral("WriteFailed: ")
            + QString(failure.message() + QLatin1Char(' ') + failure.fileState()).simplified();
    default:
        return QStringLiteral("other");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    if (argc == 4 || QByteArray(argv[4]) != "killed")
        Platform::failWritesPastFileSizeLimit();
    const rlim_t bytes = rlim_t(QByteArray(argv[2]).toLongLong());
    const rlimit limit = {bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const int length = QByteArray(argv[3]).toInt();
    QTextStream out(stdout);
    if (argc == 5) {
        SafeFileWriter file(fileName);
        const SafeFileWriter::Result result = file.write(QByteArray(), QByteArray(length, 'n'));
        out << "result=" << int(result) << " inplace=" << int(file.wroteInPlace()) << '\n';
        return 0;
    }

    FileQuestionsStub questions;
    WriteTextFile writer;
    writer.fileName = fileName;
    writer.codec = "ISO-8859-1";
    writer.text = QString(length, QLatin1Char('n'));
    const bool result = writer.write(questions);
    QStringList told;
    for (const FileFailure &failure : questions.told())
        told << describe(failure);
    out << "result=" << int(result) << " told=" << told.join(QStringLiteral(" | ")) << '\n';
    return 0;
}
