#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareTextEditor();
    QApplication application(argc, argv);
    return runTextEditor(application);
}
