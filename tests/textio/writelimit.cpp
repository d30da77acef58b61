// Writes a text larger than the file size limit it sets on itself, so that
// the write fails in the middle, and reports what the writer did:
//   textio_writelimit <file> <limit bytes> <text length>
// Output: "result=<0|1> dialogs=<class names of the windows shown>".
#include "modaldriver.h"
#include "writetextfile.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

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

    QApplication app(argc, argv);
    ModalDriver driver;
    QStringList dialogs;
    driver.handle([&dialogs](QWidget *window) {
        dialogs << QString::fromLatin1(window->metaObject()->className());
        window->close();
    });

    WriteTextFile writer;
    writer.fileName = QString::fromLocal8Bit(argv[1]);
    writer.codec = "ISO-8859-1";
    writer.text = QString(QByteArray(argv[3]).toInt(), QLatin1Char('x'));
    const bool result = writer.write();
    if (!result)
        writer.failure().show();
    QTextStream(stdout) << "result=" << int(result) << " dialogs=" << dialogs.join(QLatin1Char(',')) << '\n';
    return 0;
}
