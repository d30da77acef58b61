// The first key typed while a large file is still going in, against the
// whole of that file going in, in the same run:
//   the key:  the editor opens the file (the command line's open, its
//             window already shown) and, once its first screen is drawn,
//             one key is typed; timed from the open until the key is in
//             and the view has settled. The key has the rest of the text
//             put in first, at once.
//   the load: the same open with no key, timed until the whole text is in
//             and the view has settled.
// Each run of each side is a fresh process of this program in a throw-away
// home, real-time spelling on with the system's English dictionary where it
// is installed, the sides in turns. Prints the median and the minimum of
// each and their ratios, with the target (1.2) and met or MISSED.
//
// Run it under a real display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
//
//   tessora-load-bench [--size MB] [--runs N] [--dir FOLDER]
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace BenchProcess;

const char *const roleVariable = "TESSORA_LOAD_BENCH_ROLE";

int runChild(int argc, char *argv[], const QByteArray &role)
{
    prepareTextEditor();
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    const QString file = QCoreApplication::arguments().value(1);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    settle(500);
    auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    editor->setFocus(Qt::OtherFocusReason);
    settle(300);

    const qint64 start = monotonicNs();
    window.openFile(file);
    if (!editor->isLoading())
        qFatal("%s went in at once", qPrintable(file));
    if (role == "key") {
        // The first screen drawn, as the user sees it before the key.
        QCoreApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    } else {
        while (editor->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const qint64 end = settle(300);
    if (editor->isLoading())
        qFatal("the text is not all in");
    if (role == "key" && !editor->document()->firstBlock().text().startsWith(QLatin1Char('x')))
        qFatal("the key did not go in");
    std::printf("RESULT %.3f\n", (end - start) / 1e6);
    std::fflush(stdout);
    return 0;
}

bool runOnce(const QString &role, const QString &file, const QString &home, double *ms)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), role);
    useFreshHome(environment, home);
    linkEnglishDictionary(environment.value(QStringLiteral("XDG_DATA_HOME")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {file});
    if (!process.waitForFinished(600000))
        return false;
    const QList<QByteArray> fields = resultFields(process.readAllStandardOutput(), 2);
    if (fields.isEmpty())
        return false;
    *ms = fields.at(1).toDouble();
    return true;
}

int runParent(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Options options = parseOptions();
    if (!QCoreApplication::arguments().contains(QStringLiteral("--size")))
        options.sizeMb = 100;
    QTemporaryDir scratch((options.folder.isEmpty() ? QDir::tempPath() : options.folder)
                          + QStringLiteral("/load-bench-XXXXXX"));
    const QString file = writeText(scratch.filePath(QStringLiteral("english.txt")),
                                   englishParagraph(QStringLiteral("The quick brown fox jumps over the lazy dog.\n")),
                                   qint64(options.sizeMb) * 1024 * 1024);
    const QString home = scratch.filePath(QStringLiteral("home"));
    bool failed = false;
    const auto side = [&](const QString &role) {
        return [&, role] {
            double ms = 0;
            if (!failed && !runOnce(role, file, home, &ms))
                failed = true;
            return ms;
        };
    };
    const QVector<QVector<double>> times = inTurns(options.runs, {side(QStringLiteral("key")), side(QStringLiteral("load"))});
    if (failed) {
        std::printf("a run failed\n");
        return 1;
    }
    QTextStream out(stdout);
    out << "A " << options.sizeMb << " MB English text, " << options.runs << " runs in turns; platform: "
        << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")) << "\n";
    out << targetLine(QStringLiteral("The first key typed during the load, until in, against the whole load"),
                      times.at(0), times.at(1), 1.2)
        << "\n";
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
