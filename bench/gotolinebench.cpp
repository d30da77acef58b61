// Go To Line to the last line of a large file, and the first keystroke after
// opening one, against a bare QPlainTextEdit program that reads the same
// file (UTF-8, QFile::readAll, setPlainText), in the same run:
//   Go To Line:     the editor's command, timed from the moment its line
//                   dialog is answered, against the bare program's
//                   findBlockByNumber + setTextCursor + centerCursor jump
//   first keystroke: one key typed into the freshly opened file, then a
//                   second one, in the editor and in the bare program; the
//                   editor also once with real-time spelling switched off
//                   before the key, to show what the check and its marks
//                   cost (there are no dictionaries, so the word typed into
//                   is marked as misspelled)
// Each time runs until the event loop has handled everything the step
// caused, the repaint included, and waits for more. Each measurement is a
// fresh process of this program (the roles interleaved), started with the
// file as a user starts it and left to settle first; it also reports the
// growth of its peak memory over the peak the open reached. Figures are
// medians. Cursor blinking is off in both programs, so that no blink counts.
//
// Run it under a real display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
//
//   tessora-gotoline-bench [--size MB] [--runs N] [--dir FOLDER]
#include "benchprocess.h"
#include "mainwindow.h"
#include "startup.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

using namespace BenchProcess;

const char *const roleVariable = "TESSORA_GOTOLINE_BENCH_ROLE";

// Runs the event loop until it has waited `quietMs` without an event, and
// returns when it last started to wait: the end of the work queued before.
qint64 settle(int quietMs)
{
    qint64 lastWait = monotonicNs();
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection blocking =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
            lastWait = monotonicNs();
            quiet.start();
        });
    quiet.start();
    loop.exec();
    QObject::disconnect(blocking);
    return lastWait;
}

void typeKey(QWidget *editor, char letter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                    QString(QLatin1Char(letter)));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                      QString(QLatin1Char(letter)));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

struct Step
{
    double firstMs = 0;
    double secondMs = 0;
    long growthKb = 0;
    long openPeakKb = 0;
};

// Types two keys one after the other into `editor`, the view settled after
// each.
Step typeTwoKeys(QWidget *editor)
{
    Step step;
    step.openPeakKb = peakKb();
    qint64 start = monotonicNs();
    typeKey(editor, 'x');
    step.firstMs = (settle(300) - start) / 1e6;
    start = monotonicNs();
    typeKey(editor, 'y');
    step.secondMs = (settle(300) - start) / 1e6;
    step.growthKb = peakKb() - step.openPeakKb;
    return step;
}

void report(const Step &step)
{
    std::printf("RESULT %.3f %.3f %ld %ld\n", step.firstMs, step.secondMs, step.growthKb,
                step.openPeakKb);
    std::fflush(stdout);
}

int runEditor(QApplication &application, const QString &file, bool goToLine, bool spelling)
{
    Q_UNUSED(application)
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    MainWindow window;
    window.resize(1000, 700);
    window.openFileOnceShown(file);
    window.show();
    settle(500);
    auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    if (!editor || editor->document()->isEmpty())
        qFatal("the editor did not open %s", qPrintable(file));
    if (!goToLine) {
        if (!spelling) {
            window.findChild<QAction *>(QStringLiteral("actionEnable_RT_Spelling"))->setChecked(false);
            settle(300);
        }
        report(typeTwoKeys(editor));
        return 0;
    }
    const int last = editor->blockCount();
    Step step;
    step.openPeakKb = peakKb();
    qint64 start = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("the Go To Line dialog did not come up");
        dialog->setIntValue(last);
        start = monotonicNs();
        dialog->accept();
    });
    window.findChild<QAction *>(QStringLiteral("actionGo_To_Line"))->trigger();
    step.firstMs = (settle(300) - start) / 1e6;
    step.growthKb = peakKb() - step.openPeakKb;
    if (editor->textCursor().blockNumber() != last - 1)
        qFatal("Go To Line did not reach line %d", last);
    report(step);
    return 0;
}

int runFloor(const QString &file, bool goToLine)
{
    QPlainTextEdit edit;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    edit.setPlainText(QString::fromUtf8(input.readAll()));
    input.close();
    edit.resize(1000, 700);
    edit.show();
    settle(500);
    if (!goToLine) {
        report(typeTwoKeys(&edit));
        return 0;
    }
    Step step;
    step.openPeakKb = peakKb();
    const qint64 start = monotonicNs();
    const QTextBlock last = edit.document()->findBlockByNumber(edit.blockCount() - 1);
    edit.setTextCursor(QTextCursor(last));
    edit.centerCursor();
    step.firstMs = (settle(300) - start) / 1e6;
    step.growthKb = peakKb() - step.openPeakKb;
    report(step);
    return 0;
}

int runChild(int argc, char *argv[], const QByteArray &role)
{
    const bool editor = role.startsWith("editor");
    const bool goToLine = role.endsWith("goto");
    if (editor)
        prepareTextEditor();
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    const QString file = QCoreApplication::arguments().value(1);
    return editor ? runEditor(application, file, goToLine, !role.endsWith("unchecked"))
                  : runFloor(file, goToLine);
}

bool runOnce(const QString &role, const QString &file, const QString &home, Step &step)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), role);
    useFreshHome(environment, home);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))
        && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {file});
    if (!process.waitForFinished(600000))
        return false;
    const QList<QByteArray> fields =
        process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (fields.size() != 5 || fields.at(0) != "RESULT")
        return false;
    step.firstMs = fields.at(1).toDouble();
    step.secondMs = fields.at(2).toDouble();
    step.growthKb = fields.at(3).toLong();
    step.openPeakKb = fields.at(4).toLong();
    return true;
}

// What the text is made of where there is no word list.
QString linesOfFox()
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("The quick brown fox jumps over the lazy dog near the river "
                               "bank %1.\n").arg(i);
    return text;
}

int runParent(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const Options options = parseOptions();
    const int sizeMb = options.sizeMb;
    const int runs = options.runs;
    QTemporaryDir scratch((options.folder.isEmpty() ? QDir::tempPath() : options.folder)
                          + QStringLiteral("/gotoline-bench-XXXXXX"));
    const QString file = writeText(scratch.filePath(QStringLiteral("english.txt")),
                                   englishParagraph(linesOfFox()), qint64(sizeMb) * 1024 * 1024);
    const QString home = scratch.filePath(QStringLiteral("home"));

    const QStringList roles = {QStringLiteral("editor-goto"), QStringLiteral("floor-goto"),
                               QStringLiteral("editor-key"), QStringLiteral("floor-key"),
                               QStringLiteral("editor-key-unchecked")};
    QHash<QString, QVector<double>> first, second, growth, openPeak;
    for (int run = 0; run < runs; ++run) {
        for (const QString &role : roles) {
            Step step;
            if (!runOnce(role, file, home, step)) {
                std::printf("run failed: %s\n", qPrintable(role));
                return 1;
            }
            first[role] << step.firstMs;
            second[role] << step.secondMs;
            growth[role] << step.growthKb / 1024.0;
            openPeak[role] << step.openPeakKb / 1024.0;
        }
    }

    QTextStream out(stdout);
    out << "A " << sizeMb << " MB English text; the editor against a bare QPlainTextEdit (the "
        << "floor), median of " << runs << " runs\n";
    out << "platform: " << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))
        << "\n\n";
    const auto ratio = [&](const QHash<QString, QVector<double>> &values, const char *editor,
                           const char *floor) {
        return median(values.value(QLatin1String(editor)))
            / qMax(0.001, median(values.value(QLatin1String(floor))));
    };
    out << QString::asprintf(
        "Go To Line, last line   editor %8.1f ms   floor %8.1f ms   ratio %.2f (target 2.00 at most)\n",
        median(first.value(QStringLiteral("editor-goto"))),
        median(first.value(QStringLiteral("floor-goto"))),
        ratio(first, "editor-goto", "floor-goto"));
    out << QString::asprintf(
        "  peak memory growth    editor %8.1f MB of an open peak of %.1f MB: %.3f (target 0.10 at most)\n",
        median(growth.value(QStringLiteral("editor-goto"))),
        median(openPeak.value(QStringLiteral("editor-goto"))),
        median(growth.value(QStringLiteral("editor-goto")))
            / qMax(0.001, median(openPeak.value(QStringLiteral("editor-goto")))));
    out << QString::asprintf(
        "First keystroke         editor %8.1f ms   floor %8.1f ms   ratio %.2f (target 1.50 at most)\n",
        median(first.value(QStringLiteral("editor-key"))),
        median(first.value(QStringLiteral("floor-key"))),
        ratio(first, "editor-key", "floor-key"));
    out << QString::asprintf(
        "Second keystroke        editor %8.1f ms   floor %8.1f ms   ratio %.2f\n",
        median(second.value(QStringLiteral("editor-key"))),
        median(second.value(QStringLiteral("floor-key"))),
        ratio(second, "editor-key", "floor-key"));
    out << QString::asprintf(
        "  spelling off, first   editor %8.1f ms   floor %8.1f ms   ratio %.2f\n",
        median(first.value(QStringLiteral("editor-key-unchecked"))),
        median(first.value(QStringLiteral("floor-key"))),
        ratio(first, "editor-key-unchecked", "floor-key"));
    out << QString::asprintf(
        "  spelling off, second  editor %8.1f ms   floor %8.1f ms   ratio %.2f\n",
        median(second.value(QStringLiteral("editor-key-unchecked"))),
        median(second.value(QStringLiteral("floor-key"))),
        ratio(second, "editor-key-unchecked", "floor-key"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(roleVariable);
    if (!role.isEmpty())
        return runChild(argc, argv, role);
    return runParent(argc, argv);
}
