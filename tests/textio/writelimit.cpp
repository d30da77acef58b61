// Writes a text larger than the file size limit it sets on itself, so that
// the write fails in the middle, and reports what the writer did:
//   textio_writelimit <file> <limit bytes> <text length>
// Output: "result=<0|1> told=<kinds of the failures told>".
#include "filequestionsstub.h"
#include "writetextfile.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    // Without this the kernel ends the process at the limit instead of
    // failing the write.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {rlim_t(QByteArray(argv[2]).toLongLong()), rlim_t(QByteArray(argv[2]).toLongLong())};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;

    QCoreApplication app(argc, argv);
    FileQuestionsStub questions;
    WriteTextFile writer;
    writer.fileName = QString::fromLocal8Bit(argv[1]);
    writer.codec = "ISO-8859-1";
    writer.text = QString(QByteArray(argv[3]).toInt(), QLatin1Char('x'));
    const bool result = writer.write(questions);
    // The names of FileFailure's kinds, in their order.
    const char *const kinds[] = {"None", "Message", "CorruptInput", "WriteFailed"};
    QStringList told;
    for (const FileFailure &failure : questions.told())
        told << QString::fromLatin1(kinds[failure.kind()]);
    QTextStream(stdout) << "result=" << int(result) << " told=" << told.join(QLatin1Char(',')) << '\n';
    return 0;
}
