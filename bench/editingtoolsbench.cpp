// Measures the main window's Replace All, its Undo and Highlight on a 10 MB
// document with 100,000 matches, against the least work that Qt needs for
// the same result on the same text in a bare QPlainTextEdit of the same
// size, in the same run:
//   Replace All:  QTextDocument::find + QTextCursor::insertText in a loop, in
//                 one edit block (target 2)
//   its Undo:     the window's Undo command against the bare editor's undo
//                 of that loop (target 1.5)
//   Highlight:    QTextDocument::find in a loop, then one
//                 setExtraSelections (target 2)
// and Replace All and its Undo once more over the highlight marks of their
// own matches, against the same without marks (target 1.5 each): the marks
// must not make every edit move 100,000 cursors. Each time is the process's
// CPU time until the event loop is idle, the repaint that follows included.
// The jobs run in turns; each figure is printed as the median and the
// minimum, as ratios against the baseline's, with its target judged on the
// ratio of the medians. The program runs itself again with a throw-away
// home and settings folder, so no user's settings are touched.
//
//   tessora-editingtools-bench [--runs N] [--lines N]
#include "bareedits.h"
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace BenchProcess;

const char *const homeVariable = "TESSORA_EDITINGTOOLS_BENCH_HOME";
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

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        std::exit(1);
    }
}

// Highlights every match of the search text through the Highlight dialog;
// the CPU time in ms from the click on Ok until the window is idle.
double highlight(MainWindow &window)
{
    qint64 clicked = 0;
    QTimer::singleShot(0, [&clicked] {
        QWidget *dialog = QApplication::activeModalWidget();
        check(dialog && dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")),
              "the Highlight dialog did not come up");
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(needle);
        clicked = processCpuNs();
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionHighlight"))->trigger();
    qint64 idle = 0;
    settle(200, &idle);
    return (idle - clicked) / 1e6;
}

// Replace All through the Find and Replace dialog, Match Case on; the CPU
// time in ms from the click until the window is idle.
double replaceAll(MainWindow &window)
{
    window.findChild<QAction *>(QStringLiteral("actionReplace"))->trigger();
    window.findChild<QLineEdit *>(QStringLiteral("findLineEdit"))->setText(needle);
    window.findChild<QLineEdit *>(QStringLiteral("replaceLineEdit"))->setText(thread);
    window.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
    QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("replaceAllPushButton"));
    return cpuMsUntilIdle([button] { button->click(); });
}

// Each run's Replace All and its Undo, in ms.
struct Replacing
{
    QVector<double> replace;
    QVector<double> undo;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(homeVariable)) {
        QCoreApplication application(argc, argv);
        return runInFreshHome(homeVariable, false);
    }

    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    const BenchOptions options;
    const int runs = options.number("--runs", 3, 1);
    const int lines = options.number("--lines", 100000, 1);

    MainWindow window;
    window.resize(1000, 700);
    window.show();
    settle(200);
    // Read through the editor's own class: the base class's list holds only
    // the marks on screen.
    auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    QAction *undo = window.findChild<QAction *>(QStringLiteral("actionUndo"));
    QPlainTextEdit bare;
    bare.setFont(editor->font());
    bare.resize(editor->size());
    bare.show();

    const QString text = makeText(lines);
    QString replaced = text;
    replaced.replace(needle, thread);
    const int matches = text.count(needle);
    editor->setPlainText(text);
    bare.setPlainText(text);
    settle(200);
    std::printf("document: %.1f MB of text, %d lines, %d matches of \"needle\"\n", text.size() / 1e6, lines,
                matches);

    // Replace All and the window's Undo, with no marks and over the
    // highlight marks of their own matches.
    const auto replaceAndUndo = [&](Replacing &times, bool marked) {
        editor->setMarkSelections({});
        if (marked) {
            highlight(window);
            check(editor->markSelections().size() == matches, "Highlight marked the wrong count");
        }
        times.replace << replaceAll(window);
        check(editor->toPlainText() == replaced, "Replace All gave the wrong text");
        times.undo << cpuMsUntilIdle([undo] { undo->trigger(); });
        check(editor->toPlainText() == text, "one Undo did not bring the text back");
        return times.replace.last();
    };
    const auto findInsert = [&](Replacing &times) {
        QTextDocument *document = bare.document();
        times.replace << cpuMsUntilIdle([document] { BareEdits::replaceAll(document, needle, thread); });
        check(bare.toPlainText() == replaced, "the find loop gave the wrong text");
        times.undo << cpuMsUntilIdle([&bare] { bare.undo(); });
        check(bare.toPlainText() == text, "the bare undo did not bring the text back");
        return times.replace.last();
    };
    Replacing plain, overMarks, loop;
    inTurns(runs, {[&] { return replaceAndUndo(plain, false); }, [&] { return replaceAndUndo(overMarks, true); },
                   [&] { return findInsert(loop); }});
    editor->setMarkSelections({});

    const auto findMark = [&] {
        bare.setExtraSelections({});
        settle(200);
        return cpuMsUntilIdle([&] {
            QTextCharFormat format;
            format.setBackground(QBrush(Qt::yellow, Qt::SolidPattern));
            QList<QTextEdit::ExtraSelection> marks;
            QTextCursor cursor(bare.document());
            for (;;) {
                cursor = bare.document()->find(needle, cursor);
                if (cursor.isNull())
                    break;
                marks.append({cursor, format});
            }
            bare.setExtraSelections(marks);
        });
    };
    const auto highlighting = [&] {
        editor->setMarkSelections({});
        settle(200);
        const double took = highlight(window);
        check(editor->markSelections().size() == matches, "Highlight marked the wrong count");
        return took;
    };
    const QVector<QVector<double>> marking = inTurns(runs, {highlighting, findMark});
    check(bare.extraSelections().size() == matches, "the find loop marked the wrong count");

    std::printf("%d runs each, CPU time in milliseconds\n", runs);
    const auto print = [](const QString &line) { std::printf("%s\n", qPrintable(line)); };
    print(targetLine(QStringLiteral("Replace All, against the find+insert loop"), plain.replace, loop.replace, 2));
    print(targetLine(QStringLiteral("  its Undo, against the bare undo"), plain.undo, loop.undo, 1.5));
    print(targetLine(QStringLiteral("  over its own highlight marks, against without them"), overMarks.replace,
                     plain.replace, 1.5));
    print(targetLine(QStringLiteral("  its Undo over the marks, against without them"), overMarks.undo, plain.undo,
                     1.5));
    print(targetLine(QStringLiteral("Highlight, against the find+mark loop"), marking.at(0), marking.at(1), 2));
    return 0;
}
