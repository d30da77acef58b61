// Measures the main window's Replace All and Highlight on a 10 MB document
// with 100,000 matches, against the least work that Qt needs for the same
// result on the same document, in the same run:
//   Replace All floor:  QTextDocument::find + QTextCursor::insertText in a loop,
//                       in one edit block
//   Highlight floor:    QTextDocument::find in a loop, then one
//                       setExtraSelections on the editor
// and Replace All against Python's str.replace on the same text, and once
// over the highlight marks of its own matches, with its undo. Each job and
// its baselines run in turns; each figure is printed as the median and the
// minimum, as ratios against the baseline's. The program runs itself again
// with a throw-away home and settings folder, so no user's settings are
// touched.
//
//   tessora-editingtools-bench [--runs N] [--lines N]
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString needle = QStringLiteral("needle");
const QString thread = QStringLiteral("thread");

// Lines of 100 characters, each with one match at a varying place among
// words that hold no other match in any case.
QString makeText(int lines)
{
    const QStringList words = {
        QStringLiteral("alpha"),  QStringLiteral("bravo"), QStringLiteral("charlie"),
        QStringLiteral("delta"),  QStringLiteral("echo"),  QStringLiteral("foxtrot"),
        QStringLiteral("golf"),   QStringLiteral("hotel"), QStringLiteral("india"),
        QStringLiteral("juliet"), QStringLiteral("kilo"),  QStringLiteral("lima"),
    };
    QString text;
    text.reserve(lines * 100);
    quint32 seed = 18;
    for (int line = 0; line < lines; ++line) {
        QString row;
        const int at = line % 12;
        for (int word = 0; row.size() < 93; ++word) {
            if (word == at)
                row += needle;
            else {
                seed = seed * 1103515245u + 12345u;
                row += words.at(int((seed >> 16) % quint32(words.size())));
            }
            row += QLatin1Char(' ');
        }
        if (!row.contains(needle))
            row += needle;
        row.resize(99, QLatin1Char('.'));
        text += row;
        text += QLatin1Char('\n');
    }
    return text;
}

// Runs this program again with HOME and the XDG folders in a temporary
// folder; the figures come from the child.
int runIsolated(char **argv)
{
    char scratch[] = "/tmp/tessora-editingtools-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("mkdtemp");
        return 1;
    }
    const QByteArray base(scratch);
    const pid_t child = fork();
    if (child == 0) {
        const QList<QPair<const char *, const char *>> folders = {
            {"HOME", "/home"},           {"XDG_CONFIG_HOME", "/config"},
            {"XDG_DATA_HOME", "/data"},  {"XDG_CACHE_HOME", "/cache"},
            {"XDG_RUNTIME_DIR", "/runtime"},
        };
        for (const auto &folder : folders) {
            const QByteArray path = QByteArray(base).append(folder.second);
            QDir().mkpath(QString::fromLocal8Bit(path));
            QFile::setPermissions(QString::fromLocal8Bit(path),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            setenv(folder.first, path.constData(), 1);
        }
        setenv("TESSORA_BENCH_ISOLATED", "1", 1);
        if (!getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv("/proc/self/exe", argv);
        std::perror("execv");
        _exit(127);
    }
    int status = 1;
    waitpid(child, &status, 0);
    QDir(QString::fromLocal8Bit(base)).removeRecursively();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

double milliseconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        std::exit(1);
    }
}

// One run of python's str.replace on the text in `path`, timed inside python.
double pythonReplace(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, time\n"
                                 "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                 "start = time.perf_counter()\n"
                                 "result = text.replace('needle', 'thread')\n"
                                 "print((time.perf_counter() - start) * 1000)\n"),
                  path});
    check(python.waitForFinished(300000) && python.exitCode() == 0, "running python3");
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("TESSORA_BENCH_ISOLATED"))
        return runIsolated(argv);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    int runs = 3;
    int lines = 100000;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--runs"))
            runs = qMax(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--lines"))
            lines = qMax(1, arguments.at(i + 1).toInt());
    }

    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    QTextDocument *document = editor->document();

    const QString text = makeText(lines);
    QString replaced = text;
    replaced.replace(needle, thread);
    editor->setPlainText(text);
    QCoreApplication::processEvents();
    std::printf("document: %.1f MB of text, %d lines, %d matches of \"needle\"\n",
                text.size() / 1e6, lines, int(text.count(needle)));

    QTemporaryDir scratch;
    const QString textPath = scratch.filePath(QStringLiteral("text.txt"));
    {
        QFile file(textPath);
        check(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0, "writing the text");
    }

    // Replace All, then one undo brings the document back.
    const auto replaceAll = [&] {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(&window, "receiveReplaceAllText", Q_ARG(QString, needle),
                                  Q_ARG(QString, thread), Q_ARG(bool, true), Q_ARG(bool, false));
        const double took = milliseconds(clock);
        check(document->toPlainText() == replaced, "Replace All gave the wrong text");
        document->undo();
        check(document->toPlainText() == text, "one undo did not bring the text back");
        return took;
    };
    const auto findInsert = [&] {
        QElapsedTimer clock;
        clock.start();
        QTextCursor block(document);
        block.beginEditBlock();
        QTextCursor cursor(document);
        for (;;) {
            cursor = document->find(needle, cursor, QTextDocument::FindCaseSensitively);
            if (cursor.isNull())
                break;
            cursor.insertText(thread);
        }
        block.endEditBlock();
        const double took = milliseconds(clock);
        check(document->toPlainText() == replaced, "the find loop gave the wrong text");
        document->undo();
        return took;
    };
    const QVector<QVector<double>> replacing = BenchProcess::inTurns(
        runs, {replaceAll, findInsert, [&] { return pythonReplace(textPath); }});

    // Highlight through its dialog; the clock starts as Ok is clicked.
    const int matches = text.count(needle);
    const auto highlight = [&] {
        editor->setExtraSelections({});
        QElapsedTimer clock;
        QTimer::singleShot(0, [&clock] {
            QWidget *dialog = QApplication::activeModalWidget();
            check(dialog && dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")),
                  "the Highlight dialog did not come up");
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(needle);
            clock.start();
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        });
        window.findChild<QAction *>(QStringLiteral("actionHighlight"))->trigger();
        const double took = milliseconds(clock);
        check(editor->extraSelections().size() == matches, "Highlight marked the wrong count");
        return took;
    };
    const auto findMark = [&] {
        editor->setExtraSelections({});
        QElapsedTimer clock;
        clock.start();
        QTextCharFormat format;
        format.setBackground(QBrush(Qt::yellow, Qt::SolidPattern));
        QList<QTextEdit::ExtraSelection> marks;
        QTextCursor cursor(document);
        for (;;) {
            cursor = document->find(needle, cursor);
            if (cursor.isNull())
                break;
            marks.append({cursor, format});
        }
        editor->setExtraSelections(marks);
        const double took = milliseconds(clock);
        check(marks.size() == matches, "the find loop marked the wrong count");
        return took;
    };
    const QVector<QVector<double>> marking = BenchProcess::inTurns(runs, {highlight, findMark});
    editor->setExtraSelections({});

    // Replace All with the highlight marks of its own matches on show, and
    // its undo: the marks must not make every edit move 100,000 cursors.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        check(dialog && dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")),
              "the Highlight dialog did not come up");
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(needle);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionHighlight"))->trigger();
    check(editor->extraSelections().size() == matches, "Highlight marked the wrong count");
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(&window, "receiveReplaceAllText", Q_ARG(QString, needle),
                              Q_ARG(QString, thread), Q_ARG(bool, true), Q_ARG(bool, false));
    const double overMarks = milliseconds(clock);
    check(document->toPlainText() == replaced, "Replace All over marks gave the wrong text");
    clock.start();
    document->undo();
    const double undoOverMarks = milliseconds(clock);
    check(document->toPlainText() == text, "one undo did not bring the text back");

    using BenchProcess::ratioLine;
    std::fflush(stdout);
    std::printf("%d runs each, in milliseconds\n", runs);
    std::printf("%s (target 2.00 at most)\n",
                qPrintable(ratioLine(QStringLiteral("Replace All, against the find+insert loop"),
                                     replacing.at(0), replacing.at(1))));
    std::printf("%s\n", qPrintable(ratioLine(QStringLiteral("Replace All, against python str.replace"),
                                             replacing.at(0), replacing.at(2))));
    std::printf("  over its own highlight marks %.1f ms, %.2f x the median without them; its undo "
                "%.1f ms (one run)\n",
                overMarks, overMarks / BenchProcess::median(replacing.at(0)), undoOverMarks);
    std::printf("%s (target 2.00 at most)\n",
                qPrintable(ratioLine(QStringLiteral("Highlight, against the find+mark loop"),
                                     marking.at(0), marking.at(1))));
    return 0;
}
