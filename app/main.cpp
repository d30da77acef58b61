/*
 * Prepares the process and the editor before the application object exists, then runs it.
 */
#include "platform.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Platform::failWritesPastFileSizeLimit();
    prepareTextEditor();
    QApplication application(argc, argv);
    return runTextEditor(application);
}
