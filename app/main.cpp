#include "mainwindow.h"
#include "platform.h"
#include "programstate.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    QCoreApplication::setOrganizationName(settingsOrganization);
    QCoreApplication::setOrganizationDomain(settingsDomain);
    QCoreApplication::setApplicationName(settingsApplication);
    QCoreApplication::setApplicationVersion(programVersion);

    QSplashScreen splash(QPixmap(QStringLiteral(":/MainMenu/TextEditSplash.png")));
    splash.show();

    QApplication::setWindowIcon(QPixmap(QStringLiteral(":/MainMenu/custom.png")));

    MainWindow window;
    const QString file = Platform::commandLineFile(arguments);
    if (!file.isEmpty())
        window.openFile(file);

    splash.finish(&window);
    window.show();
    return application.exec();
}
