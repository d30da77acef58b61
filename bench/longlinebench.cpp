// Opening a file of one very long line against a file of the same size in
// ordinary lines, in the same run: the main window reads the file (as for a
// file named on the command line), shows it and is resized once, as a user
// would; the time runs until the editor has painted after the resize. The
// one-line file is shown in pieces, read-only, after a notice that the run
// answers at once.
//
//   tessora-longline-bench [--size MB] [--runs N]
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

QByteArray normalLines(int bytes)
{
    const QByteArray line("The quick brown fox jumps over the lazy dog, again and again and again.\n");
    return line.repeated(bytes / line.size() + 1).left(bytes);
}

QByteArray oneLine(int bytes)
{
    QByteArray text = normalLines(bytes);
    text.replace('\n', ' ');
    return text;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void paintEditor(QWidget *window)
{
    QApplication::processEvents();
    const auto editors = window->findChildren<QPlainTextEdit *>();
    for (QPlainTextEdit *editor : editors)
        editor->viewport()->repaint();
}

// The notice shown for a file with over-long lines is answered at once.
void answerNotices()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
}

double openSeconds(const QString &path)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, answerNotices);
    answer.start(10);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.openFile(path);
    paintEditor(&window);
    window.resize(900, 650);
    paintEditor(&window);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QPlainTextEdit *editor = window.findChild<QPlainTextEdit *>();
    if (!editor || editor->document()->characterCount() < QFileInfo(path).size())
        qFatal("%s was not opened whole", qPrintable(path));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("LongLineBench"));
    QSettings().clear();
    const QStringList args = QCoreApplication::arguments();
    auto option = [&args](const char *name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int megabytes = option("--size", 50);
    const int runs = option("--runs", 2);
    const int bytes = megabytes * 1000 * 1000;

    QTemporaryDir folder;
    const QString lines = writeFile(folder.filePath(QStringLiteral("lines.txt")), normalLines(bytes));
    const QString single = writeFile(folder.filePath(QStringLiteral("oneline.txt")), oneLine(bytes));
    double bestLines = 1e9;
    double bestSingle = 1e9;
    for (int run = 0; run < runs; ++run) {
        bestLines = qMin(bestLines, openSeconds(lines));
        bestSingle = qMin(bestSingle, openSeconds(single));
    }
    QTextStream(stdout) << megabytes << " MB: ordinary lines " << bestLines << " s, one line "
                        << bestSingle << " s, ratio " << bestSingle / bestLines << " (target 3)\n";
    QSettings().clear();
    return 0;
}
