#include "startup.h"

#include "mainwindow.h"
#include "platform.h"
#include "programstate.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QWindow>

namespace {

// Closes the splash screen once the main window is on the screen, as
// QSplashScreen::finish() does, without finish()'s blocking wait: that
// waits in steps of 10 ms and holds up everything queued behind it.
class SplashCloser : public QObject
{
public:
    SplashCloser(QSplashScreen &splash, QWidget &window)
        : splash(splash)
        , window(window.windowHandle())
    {
        if (this->window->isExposed())
            splash.close();
        else
            this->window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (target == window && event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            splash.close();
        }
        return false;
    }

private:
    QSplashScreen &splash;
    QWindow *window;
};

} // namespace

// Every window draws with the raster engine and none holds an OpenGL child,
// so the windows need no OpenGL surface; asking for one makes the first
// window load the system's OpenGL libraries, which takes about as long as the
// rest of start-up together.
void prepareTextEditor()
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

int runTextEditor(QApplication &application)
{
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
        window.openFileOnceShown(file);

    // The window is shown first and the splash closes once the window is on
    // the screen; the file then goes into an editor that has its final size.
    window.show();
    SplashCloser closer(splash, window);
    return application.exec();
}
