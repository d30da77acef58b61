/*
 * Prints the file Platform::commandLineFile picks from the arguments QApplication leaves after
 * taking its own options.
 */
#include "platform.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTextStream(stdout) << Platform::commandLineFile(QCoreApplication::arguments()) << '\n';
    return 0;
}
