// Prints the codec a refusal would point each file to, in a process of its
// own that has opened nothing before:
//   textio_suggestcodec <refused codec> <file>...
// Output: one line a file, the codec's name or "-" for none.
#include "codecsuggestion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QTextCodec *refused = QTextCodec::codecForName(argv[1]);
    if (!refused)
        return 2;
    QTextStream out(stdout);
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 3;
        const QByteArray name = suggestCodec(file.readAll(), refused).codecName;
        out << (name.isEmpty() ? QByteArray("-") : name) << '\n';
    }
    return 0;
}
