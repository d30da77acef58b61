// Starts the main window as the program does and prints the entries of its
// Select Dictionary menu once the settings are loaded: "text<TAB>on|off".
// The dictionary catalogue is built before main() from the folder as it is
// when this process starts.
#include "mainwindow.h"
#include "programstate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(settingsOrganization);
    QCoreApplication::setOrganizationDomain(settingsDomain);
    QCoreApplication::setApplicationName(settingsApplication);

    MainWindow window;
    // Queued after the window's own loading of the settings.
    QTimer::singleShot(0, &window, [&window] {
        QTextStream out(stdout);
        out.setCodec("UTF-8");
        const QMenu *menu = window.findChild<QMenu *>(QStringLiteral("menuSelect_Dictionary"));
        for (const QAction *entry : menu->actions()) {
            if (!entry->isSeparator())
                out << entry->text() << '\t' << (entry->isChecked() ? "on" : "off") << '\n';
        }
        QCoreApplication::quit();
    });
    return application.exec();
}
