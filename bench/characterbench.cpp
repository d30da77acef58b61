// Start-up cost of the HTML entity menu and the speed of the current-font
// character grid, each against a baseline measured in the same run.
//
// Start-up: the main window is built and shown (as main() does), and in the
// same window the 26 letter menus of the entity menu are built once more
// into a scratch menu; the baseline, start-up without the menu, is the first
// figure less the second. Target: 1.2.
//
// Grid: the current-font grid of the editor's font (every supported code
// point up to U+D7FE) is built and shown, then closed as the Current Font
// command closes it (hidden, deleted later). The baseline is a bare dialog
// with a QTableWidget of as many cells of the same size, an item holding
// each of the same characters, opened and closed the same way. Target: 2
// each.
//
// The two sides run in turns; each figure is printed as the median and the
// minimum, as ratios against the baseline's, with its target judged on the
// ratio of the medians.
//
//   tessora-characters-bench [--runs N]
#include "benchprocess.h"
#include "fontcharacterdialog.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QRawFont>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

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

// The least a grid of the same characters takes: items in a bare table.
QDialog *bareGrid(const QFont &font, QWidget *parent)
{
    QFont cellFont(font);
    cellFont.setPointSize(12);
    const QRawFont raw = QRawFont::fromFont(cellFont, QFontDatabase::Any);
    QVector<int> codePoints;
    for (int codePoint = 0; codePoint <= 0xD7FE; ++codePoint) {
        if (raw.supportsCharacter(QChar(codePoint)))
            codePoints.append(codePoint);
    }
    const int columns = 16;
    const int cellSize = 26;
    auto *dialog = new QDialog(parent);
    auto *table = new QTableWidget(codePoints.size() / columns + 1, columns, dialog);
    (new QVBoxLayout(dialog))->addWidget(table);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setMinimumSectionSize(cellSize);
    table->verticalHeader()->setMinimumSectionSize(cellSize);
    table->horizontalHeader()->setDefaultSectionSize(cellSize);
    table->verticalHeader()->setDefaultSectionSize(cellSize);
    table->setFont(cellFont);
    for (int index = 0; index < codePoints.size(); ++index) {
        auto *item = new QTableWidgetItem(QString(QChar(codePoints.at(index))));
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(index / columns, index % columns, item);
    }
    return dialog;
}

GridTiming measureGrid(const QFont &font, bool bare)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    settle();

    QElapsedTimer timer;
    timer.start();
    QDialog *grid = bare ? bareGrid(font, &parent)
                         : new FontCharacterDialog(QStringLiteral("family"), font, &parent);
    grid->show();
    QCoreApplication::processEvents();
    const double open = milliseconds(timer);
    const int cells = grid->findChild<QTableWidget *>()->rowCount() * 16;

    QPointer<QDialog> alive(grid);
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
    out << "Start-up (main window built and shown), " << runs << " runs\n";
    out << BenchProcess::targetLine(QStringLiteral("  with the entity menu, against without it"), with,
                                    without, 1.2)
        << "\n";
    out << QStringLiteral("  the entity menu adds: median %1 ms, minimum %2 ms\n")
               .arg(BenchProcess::median(menu), 0, 'f', 1)
               .arg(BenchProcess::minimum(menu), 0, 'f', 1);

    MainWindow window;
    const QFont font = window.findChild<QWidget *>(QStringLiteral("qarnPlainTextEdit"))->font();
    int cells = 0;
    int bareCells = 0;
    measureGrid(font, false);
    measureGrid(font, true);
    QVector<double> open[2], close[2];
    for (int run = 0; run < runs; ++run) {
        for (int bare = 0; bare < 2; ++bare) {
            const GridTiming timing = measureGrid(font, bare);
            open[bare] << timing.open;
            close[bare] << timing.close;
            (bare ? bareCells : cells) = timing.cells;
        }
    }
    out << "Current-font grid of \"" << font.family() << "\" (" << cells << " cells, the bare table "
        << bareCells << "), against a bare QTableWidget of items, " << runs << " runs\n";
    out << BenchProcess::targetLine(QStringLiteral("  open "), open[0], open[1], 2) << "\n";
    out << BenchProcess::targetLine(QStringLiteral("  close"), close[0], close[1], 2) << "\n";
    return 0;
}
