// Measures the main window's Replace All and Highlight on a 10 MB document
// with 100,000 matches, against the least work that Qt needs for the same
// result on the same document, in the same run:
//   Replace All floor:  QTextDocument::find + QTextCursor::insertText in a loop,
//                       in one edit block
//   Highlight floor:    QTextDocument::find in a loop, then one
//                       setExtraSelections on the editor
// and Replace All against Python's str.replace on the same text, and once
// over the highlight marks of its own matches, with its undo. Each figure
// is the best of several runs. The program runs itself again with a
// throw-away home and settings folder, so no user's settings are touched.
//
//   tessora-editingtools-bench [--runs N] [--lines N]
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

template <typename Work>
double bestOf(int runs, const Work &work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run)
        best = qMin(best, work());
    return best;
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

double pythonReplace(const QString &text, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0, "writing the text");
    file.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, time\n"
                                 "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                 "best = None\n"
                                 "for run in range(int(sys.argv[2])):\n"
                                 "    start = time.perf_counter()\n"
                                 "    result = text.replace('needle', 'thread')\n"
                                 "    took = time.perf_counter() - start\n"
                                 "    best = took if best is None else min(best, took)\n"
                                 "print(best * 1000)\n"),
                  path, QString::number(runs)});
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

    // Replace All, then one undo brings the document back.
    const double replaceAll = bestOf(runs, [&] {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(&window, "receiveReplaceAllText", Q_ARG(QString, needle),
                                  Q_ARG(QString, thread), Q_ARG(bool, true), Q_ARG(bool, false));
        const double took = milliseconds(clock);
        check(document->toPlainText() == replaced, "Replace All gave the wrong text");
        document->undo();
        check(document->toPlainText() == text, "one undo did not bring the text back");
        return took;
    });
    const double findInsert = bestOf(runs, [&] {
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
    });
    const double python = pythonReplace(text, runs);

    // Highlight through its dialog; the clock starts as Ok is clicked.
    const int matches = text.count(needle);
    const double highlight = bestOf(runs, [&] {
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
    });
    const double findMark = bestOf(runs, [&] {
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
    });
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

    std::fflush(stdout);
    std::printf("best of %d runs, in milliseconds\n", runs);
    std::printf("Replace All          %9.1f\n", replaceAll);
    std::printf("  find+insert loop   %9.1f   ratio %.2f (target 2.00 at most)\n", findInsert,
                replaceAll / findInsert);
    std::printf("  python str.replace %9.1f   ratio %.1f\n", python, replaceAll / python);
    std::printf("  over its own highlight marks %9.1f, its undo %.1f (one run)\n", overMarks,
                undoOverMarks);
    std::printf("Highlight            %9.1f\n", highlight);
    std::printf("  find+mark loop     %9.1f   ratio %.2f (target 2.00 at most)\n", findMark,
                highlight / findMark);
    return 0;
}
