// Saves a text under a file size limit in a process of its own, so that the
// write fails part-way as on a full disk, and reports what happened:
//   safefiles_limitedsave <file> <limit bytes> <text length> [mechanics|killed]
// The process is prepared as the editor prepares itself at start, unless
// "killed" asks for the kernel's default, which ends it at the limit.
// Output: "result=<SafeFileWriter::Result> inplace=<0|1>" for the file
// mechanics alone, else "result=<0|1> dialogs=<class: text | ...>" (the
// writer, with its dialogs).
#include "modaldriver.h"
#include "platform.h"
#include "safefilewriter.h"
#include "writetextfile.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

#include <sys/resource.h>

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

    QApplication app(argc, argv);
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

    ModalDriver driver;
    QStringList dialogs;
    driver.handle([&dialogs](QWidget *window) {
        dialogs << QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ")
                + ModalDriver::textsOf(window).simplified();
        window->close();
    });
    WriteTextFile writer;
    writer.fileName = fileName;
    writer.codec = "ISO-8859-1";
    writer.text = QString(length, QLatin1Char('n'));
    const bool result = writer.write();
    if (!result)
        writer.failure().show();
    out << "result=" << int(result) << " dialogs=" << dialogs.join(QStringLiteral(" | ")) << '\n';
    return 0;
}
