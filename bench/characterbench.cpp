// Start-up cost of the HTML entity menu and the speed of the current-font
// character grid.
//
// Start-up: the main window is built and shown (as main() does), and in the
// same window the 26 letter menus of the entity menu are built once more
// into a scratch menu; start-up without the menu is the first figure less the
// second. The entity menu may add at most 50 ms.
//
// Grid: the current-font grid of the editor's font (every supported code
// point up to U+D7FE) is built and shown, then closed as the Current Font
// command closes it (hidden, deleted later); both must stay under 1 s.
//
// Each figure is the median of several runs.
//
//   tessora-characters-bench [--runs N]
#include "fontcharacterdialog.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTextStream>

#include <algorithm>
#include <functional>

// Reaches the entity menu builder, which the window runs only from its
// constructor.
class CharacterBench
{
public:
    static void buildEntityLetterMenus(MainWindow &window, QMenu *menu)
    {
        for (char letter = 'a'; letter <= 'z'; ++letter)
            window.addEntityLetterMenus(menu, QString(QLatin1Char(letter)));
    }
};

namespace {

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct StartUp
{
    double withMenu;
    double menuOnly;
};

StartUp measureStartUp()
{
    QElapsedTimer timer;
    timer.start();
    auto *window = new MainWindow;
    window->show();
    QCoreApplication::processEvents();
    const double withMenu = milliseconds(timer);

    QMenu scratch;
    timer.restart();
    CharacterBench::buildEntityLetterMenus(*window, &scratch);
    const double menuOnly = milliseconds(timer);

    delete window;
    settle();
    return {withMenu, menuOnly};
}

struct GridTiming
{
    double open;
    double close;
    int cells;
};

GridTiming measureGrid(const QFont &font)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    settle();

    QElapsedTimer timer;
    timer.start();
    auto *grid = new FontCharacterDialog(QStringLiteral("family"), font, &parent);
    grid->show();
    QCoreApplication::processEvents();
    const double open = milliseconds(timer);
    const int cells = grid->findChild<QTableWidget *>()->rowCount() * 16;

    QPointer<FontCharacterDialog> alive(grid);
    timer.restart();
    grid->hide();
    grid->deleteLater();
    while (alive)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return {open, milliseconds(timer), cells};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("CharacterBench"));
    int runs = 7;
    const QStringList arguments = QCoreApplication::arguments();
    const int at = arguments.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < arguments.size())
        runs = qMax(1, arguments.at(at + 1).toInt());

    QTextStream out(stdout);
    measureStartUp(); // warms up fonts, styles and the tables

    QVector<double> with, menu, without;
    for (int run = 0; run < runs; ++run) {
        const StartUp startUp = measureStartUp();
        with << startUp.withMenu;
        menu << startUp.menuOnly;
        without << startUp.withMenu - startUp.menuOnly;
    }
    out << "Start-up (main window built and shown), median of " << runs << " runs\n";
    out << QStringLiteral("  with the entity menu     %1 ms\n").arg(median(with), 8, 'f', 1);
    out << QStringLiteral("  without the entity menu  %1 ms\n").arg(median(without), 8, 'f', 1);
    out << QStringLiteral("  the entity menu adds     %1 ms  (%2 of the 50 ms allowed)\n")
               .arg(median(menu), 8, 'f', 1)
               .arg(median(menu) / 50.0, 0, 'f', 2);

    MainWindow window;
    const QFont font = window.findChild<QWidget *>(QStringLiteral("qarnPlainTextEdit"))->font();
    QVector<double> open, close;
    int cells = 0;
    measureGrid(font);
    for (int run = 0; run < runs; ++run) {
        const GridTiming timing = measureGrid(font);
        open << timing.open;
        close << timing.close;
        cells = timing.cells;
    }
    out << "Current-font grid of \"" << font.family() << "\" (" << cells << " cells), median of "
        << runs << " runs\n";
    out << QStringLiteral("  open   %1 ms  (%2 of the 1 s allowed)\n")
               .arg(median(open), 8, 'f', 1)
               .arg(median(open) / 1000.0, 0, 'f', 2);
    out << QStringLiteral("  close  %1 ms  (%2 of the 1 s allowed)\n")
               .arg(median(close), 8, 'f', 1)
               .arg(median(close) / 1000.0, 0, 'f', 2);
    return 0;
}
