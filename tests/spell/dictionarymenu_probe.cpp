// Starts the program as main() does and prints the entries of the main
// window's Select Dictionary menu once the settings are loaded, one
// "text<TAB>on|off" line each, then quits. The dictionary catalogue is built
// before main() from the folder as it is when this process starts.
#include "mainwindow.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTextStream>
#include <QTimer>

namespace {

void printDictionaryMenu(const MainWindow *window)
{
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QMenu *menu = window->findChild<QMenu *>(QStringLiteral("menuSelect_Dictionary"));
    for (const QAction *entry : menu->actions()) {
        if (!entry->isSeparator())
            out << entry->text() << '\t' << (entry->isChecked() ? "on" : "off") << '\n';
    }
    QCoreApplication::quit();
}

// Waits for the main window to be shown: its constructor has then queued the
// loading of the settings, and the report is queued behind it.
class ShowWatcher : public QObject
{
protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        auto *window = qobject_cast<MainWindow *>(target);
        if (window && event->type() == QEvent::Show) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, window, [window] { printDictionaryMenu(window); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    prepareTextEditor();
    QApplication application(argc, argv);
    ShowWatcher watcher;
    application.installEventFilter(&watcher);
    return runTextEditor(application);
}
