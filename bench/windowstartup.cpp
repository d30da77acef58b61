/*
 * Times the main window's construction, showing and first event pass twice in a single
 * QApplication, reporting only the second run. Each run builds the window, shows it, looks for the
 * entity menu by object name, then destroys the window before the next run starts.
 */
#include "windowstartup.h"

#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include <cstdio>

namespace {

struct StartUp
{
    double ms = 0;
    bool entityMenu = false;
};

StartUp buildAndShow()
{
    QElapsedTimer timer;
    timer.start();
    auto *window = new MainWindow;
    window->show();
    QCoreApplication::processEvents();
    const StartUp startUp{timer.nsecsElapsed() / 1e6,
                          window->findChild<QMenu *>(QStringLiteral("menuInsert_HTML_Entity")) != nullptr};
    // Deleting the window and flushing deferred deletes here stops objects queued with deleteLater
    // in the first run from living on into the timed second run.
    delete window;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return startUp;
}

} // namespace

int reportWindowStartUp(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("CharacterBench"));
    buildAndShow();
    const StartUp startUp = buildAndShow();
    std::printf("RESULT %.3f %d\n", startUp.ms, int(startUp.entityMenu));
    std::fflush(stdout);
    return 0;
}
