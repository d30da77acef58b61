// Start-up cost of the HTML entity menu and the speed of the current-font
// character grid, each against a baseline measured in the same run.
//
// Start-up: the main window is built and shown (as main() does), once to
// warm up and once timed, in a fresh process; the baseline, start-up without
// the menu, is the same in a process of tessora-characters-bench-menuless,
// whose window is built from the same library with only the entity menu
// left out. The two run in turns. Target: 1.2.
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
#include "benchoptions.h"
#include "benchprocess.h"
#include "fontcharacterdialog.h"
#include "mainwindow.h"
#include "windowstartup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRawFont>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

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

const char *const roleVariable = "TESSORA_CHARACTERS_BENCH_ROLE";

// Runs `program` for one timed start-up; its time, or a negative number
// when it failed or its window had the entity menu other than `entityMenu`
// says.
double startUpOf(const QString &program, bool entityMenu)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), QStringLiteral("start-up"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, QStringList());
    if (!process.waitForFinished(120000))
        return -1;
    const QList<QByteArray> fields = BenchProcess::resultFields(process.readAllStandardOutput(), 3);
    if (fields.isEmpty() || fields.at(2).toInt() != int(entityMenu))
        return -1;
    return fields.at(1).toDouble();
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
    if (!qEnvironmentVariableIsEmpty(roleVariable))
        return reportWindowStartUp(argc, argv);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("CharacterBench"));
    const int runs = BenchOptions().number("--runs", 7, 1);

    QTextStream out(stdout);
    const QString menuless =
        QCoreApplication::applicationDirPath() + QStringLiteral("/tessora-characters-bench-menuless");
    QVector<double> with, without;
    for (int run = 0; run < runs; ++run) {
        with << startUpOf(QCoreApplication::applicationFilePath(), true);
        without << startUpOf(menuless, false);
        if (with.last() < 0 || without.last() < 0) {
            out << "a start-up run failed (" << menuless << " built?)\n";
            return 1;
        }
    }
    out << "Start-up (main window built and shown, after a first one in the same process), " << runs
        << " runs in turns\n";
    out << BenchProcess::targetLine(QStringLiteral("  with the entity menu, against without it"), with,
                                    without, 1.2)
        << "\n";
    out.flush();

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
