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
//                   cost
//   wrapped typing: in a text of short and wrapped lines, a click in each of
//                   the first four wrapped lines on the first screen and 50
//                   characters typed there (200 in all), then the first
//                   Undo, in the editor (its Undo command) and in the bare
//                   program (its Undo key); the editor also with real-time
//                   spelling off. Qt looks over every line of the
//                   document when the widest line it knows of gets narrower,
//                   which typing in a wrapped line soon makes happen; a
//                   single key at the start does not. Its memory figure is
//                   the growth of the resident memory, not of the peak.
//   first keys:     the same 200 characters typed as soon as the opened text
//                   takes them, not once the program has settled: in the
//                   editor once the whole text is in, in the bare program
//                   once its window shows. What the program still does for
//                   the text meanwhile counts with the keys.
//   a key in the load: the editor opens the file (the command line's open,
//                   its window already shown) and, once its first screen is
//                   drawn, one key is typed, which has the rest of the text
//                   put in first; timed from the open until the key is in
//                   and drawn, against the same open with no key until the
//                   whole text is in, every line with its layout object as
//                   the key's side gives them, and drawn. The spelling that
//                   real-time checking does afterwards counts on neither
//                   side. Target 1.2.
// The editor checks with the system's English dictionary (hunspell-en-us)
// when it is installed, as a user has it; without it every word is marked.
// Each time runs until the event loop has handled everything the step
// caused, the repaint included, and waits for more. Each measurement is a
// fresh process of this program (the roles interleaved), started with the
// file as a user starts it and left to settle first; it also reports the
// growth of its peak memory over the peak the open reached. The wrapped
// typing and its Undo also report the process's CPU time over the same
// span, which a busy machine or the display server's work does not add to.
// Each time is printed as the median and the minimum of the editor's runs
// against the bare program's, with their ratios and the target: 2 for Go To
// Line, 1.5 for the keystrokes, the typing and its Undo (with spelling off
// as well) and the first keys, and each step's memory at most a tenth of the
// open's peak.
// Both programs show the text in the editor's font at the same window size.
// The text view has the keyboard focus in both before any key, as a user's
// has, so that both draw their text cursor; cursor blinking is off in both,
// so that no blink counts.
//
// Run it under a real display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
//
//   tessora-gotoline-bench [--size MB] [--runs N] [--dir FOLDER] [--part wrapped|load]
//
// --part wrapped runs only the wrapped typing and its Undo, and the first
// keys; --part load only the key in the load.
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

using namespace BenchProcess;

const char *const roleVariable = "TESSORA_GOTOLINE_BENCH_ROLE";

// The size of the editor's text font as it comes, which the bare program
// takes too: both show the text in the same font, so the lines wrap alike
// and the same glyphs are drawn.
const int editorPointSize = 12;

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
    // The growth the second part of the step added (the wrapped typing's
    // Undo).
    long secondGrowthKb = 0;
    // The CPU time of each part (the wrapped typing and its Undo).
    double firstCpuMs = 0;
    double secondCpuMs = 0;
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
    std::printf("RESULT %.3f %.3f %ld %ld %ld %.3f %.3f\n", step.firstMs, step.secondMs, step.growthKb,
                step.openPeakKb, step.secondGrowthKb, step.firstCpuMs, step.secondCpuMs);
    std::fflush(stdout);
}

// Gives `edit` the keyboard focus in an active window, as a user typing
// into it has: the view draws its text cursor only then. Without a window
// manager nothing activates a window that is shown.
void focusLikeAUser(QPlainTextEdit *edit)
{
    QWidget *window = edit->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    edit->setFocus(Qt::OtherFocusReason);
    settle(300);
    if (!edit->hasFocus())
        qFatal("the text view did not get the keyboard focus");
}

// A click where `position` shows, as a user places the cursor.
void clickAt(QPlainTextEdit *edit, int position)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    const QPoint point = edit->cursorRect(cursor).center();
    QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &press);
    QApplication::sendEvent(edit->viewport(), &release);
}

void typeCharacter(QWidget *editor, QChar character)
{
    const int key = character == QLatin1Char(' ') ? int(Qt::Key_Space)
                                                  : Qt::Key_A + (character.unicode() - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

// The first `count` paragraphs on the first screen that wrap.
QVector<QTextBlock> wrappedOnScreen(QPlainTextEdit *edit, int count)
{
    QVector<QTextBlock> wrapped;
    const int bottom = edit->viewport()->height();
    for (QTextBlock block = edit->cursorForPosition(QPoint(0, 0)).block(); block.isValid();
         block = block.next()) {
        if (edit->cursorRect(QTextCursor(block)).top() > bottom)
            break;
        if (block.layout()->lineCount() > 1)
            wrapped << block;
        if (wrapped.size() == count)
            break;
    }
    if (wrapped.size() < count)
        qFatal("fewer than %d wrapped lines on the first screen", count);
    return wrapped;
}

// Clicks in the middle of each of four wrapped lines near the top and types
// 50 characters there, the events of each key handled before the next, then
// undoes once with `undo`; each part timed until the view has settled.
Step typeInWrappedLines(QPlainTextEdit *edit, const std::function<void()> &undo)
{
    const QString typed = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing ");
    const QVector<QTextBlock> places = wrappedOnScreen(edit, 4);
    QVector<int> positions;
    for (const QTextBlock &block : places)
        positions << block.position() + block.length() / 2;
    focusLikeAUser(edit);
    Step step;
    step.openPeakKb = peakKb();
    // The resident memory, not the peak: the peak stays where reading the
    // file took it, above what typing adds.
    const long openKb = statusKb("VmRSS:");
    qint64 start = monotonicNs();
    qint64 cpuStart = processCpuNs();
    qint64 cpuEnd = 0;
    // Later places first, so that the text typed does not move the next one.
    for (int i = positions.size() - 1; i >= 0; --i) {
        clickAt(edit, positions.at(i));
        for (QChar character : typed) {
            typeCharacter(edit, character);
            QCoreApplication::processEvents();
        }
    }
    step.firstMs = (settle(300, &cpuEnd) - start) / 1e6;
    step.firstCpuMs = (cpuEnd - cpuStart) / 1e6;
    const long typedKb = statusKb("VmRSS:");
    step.growthKb = typedKb - openKb;
    const int typedLength = edit->document()->characterCount();
    start = monotonicNs();
    cpuStart = processCpuNs();
    undo();
    step.secondMs = (settle(300, &cpuEnd) - start) / 1e6;
    step.secondCpuMs = (cpuEnd - cpuStart) / 1e6;
    if (edit->document()->characterCount() >= typedLength)
        qFatal("Undo took nothing back");
    step.secondGrowthKb = statusKb("VmRSS:") - typedKb;
    return step;
}

// Until the editor's text is all in: the first moment it takes a key.
void waitForWholeText(const MainWindow &window)
{
    for (;;) {
        const auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
        if (editor && !editor->document()->isEmpty() && !editor->isLoading())
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int runEditor(QApplication &application, const QString &file, bool goToLine, bool spelling,
              bool wrapped, bool first)
{
    Q_UNUSED(application)
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    MainWindow window;
    window.resize(1000, 700);
    window.openFileOnceShown(file);
    window.show();
    if (first)
        waitForWholeText(window);
    else
        settle(500);
    auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    if (!editor || editor->document()->isEmpty())
        qFatal("the editor did not open %s", qPrintable(file));
    if (editor->font().pointSize() != editorPointSize)
        qFatal("the editor's text font is %d pt, the bare program's %d pt", editor->font().pointSize(),
               editorPointSize);
    if (!goToLine) {
        if (!spelling) {
            window.findChild<QAction *>(QStringLiteral("actionEnable_RT_Spelling"))->setChecked(false);
            settle(300);
        }
        if (wrapped) {
            QAction *undo = window.findChild<QAction *>(QStringLiteral("actionUndo"));
            report(typeInWrappedLines(editor, [undo] { undo->trigger(); }));
        } else {
            focusLikeAUser(editor);
            report(typeTwoKeys(editor));
        }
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

int runFloor(const QString &file, bool goToLine, bool wrapped, bool first)
{
    QPlainTextEdit edit;
    QFont font = edit.font();
    font.setPointSize(editorPointSize);
    edit.setFont(font);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    edit.setPlainText(QString::fromUtf8(input.readAll()));
    input.close();
    edit.resize(1000, 700);
    edit.show();
    if (first) {
        // Its text is in: the first keys come once the window shows.
        while (!edit.windowHandle() || !edit.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    } else {
        settle(500);
    }
    if (wrapped) {
        report(typeInWrappedLines(&edit, [&edit] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
            QApplication::sendEvent(&edit, &press);
            QApplication::sendEvent(&edit, &release);
        }));
        return 0;
    }
    if (!goToLine) {
        focusLikeAUser(&edit);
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

// The editor's side of the key in the load: "editor-loadkey" types the key,
// "editor-load" waits for the whole text.
int runLoad(const QString &file, bool key)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    settle(500);
    auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    focusLikeAUser(editor);
    Step step;
    const qint64 start = monotonicNs();
    window.openFile(file);
    if (!editor->isLoading())
        qFatal("%s went in at once", qPrintable(file));
    if (key) {
        // The first screen drawn, as the user sees it before the key.
        QCoreApplication::processEvents();
        typeKey(editor, 'x');
    } else {
        while (editor->isLoading() || editor->pendingLayoutsFrom() >= 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    step.firstMs = (monotonicNs() - start) / 1e6;
    if (editor->isLoading())
        qFatal("the text is not all in");
    if (key && !editor->document()->firstBlock().text().startsWith(QLatin1Char('x')))
        qFatal("the key did not go in");
    report(step);
    return 0;
}

int runChild(int argc, char *argv[], const QByteArray &role)
{
    const bool editor = role.startsWith("editor");
    const bool goToLine = role.endsWith("goto");
    const bool wrapped = role.contains("wrapped");
    const bool first = role.endsWith("first");
    if (editor)
        prepareTextEditor();
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    const QString file = QCoreApplication::arguments().value(1);
    if (role.startsWith("editor-load"))
        return runLoad(file, role.endsWith("key"));
    return editor ? runEditor(application, file, goToLine, !role.endsWith("unchecked"), wrapped, first)
                  : runFloor(file, goToLine, wrapped, first);
}

bool runOnce(const QString &role, const QString &file, const QString &home, Step &step)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), role);
    useFreshHome(environment, home);
    linkEnglishDictionary(environment.value(QStringLiteral("XDG_DATA_HOME")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))
        && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {file});
    if (!process.waitForFinished(600000))
        return false;
    const QList<QByteArray> fields = BenchProcess::resultFields(process.readAllStandardOutput(), 8);
    if (fields.isEmpty())
        return false;
    step.firstMs = fields.at(1).toDouble();
    step.secondMs = fields.at(2).toDouble();
    step.growthKb = fields.at(3).toLong();
    step.openPeakKb = fields.at(4).toLong();
    step.secondGrowthKb = fields.at(5).toLong();
    step.firstCpuMs = fields.at(6).toDouble();
    step.secondCpuMs = fields.at(7).toDouble();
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

// The same words in paragraphs of one to four of those lines, so that the
// first screen holds lines that wrap between lines that do not.
QString wrappedParagraphs(const QString &lines)
{
    static const int joined[] = {1, 3, 1, 2, 1, 4, 1, 2};
    const QStringList list = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString text;
    int next = 0;
    for (int i = 0; i < list.size(); ++next) {
        const int count = joined[next % int(sizeof joined / sizeof *joined)];
        text += list.mid(i, count).join(QLatin1Char(' ')) + QLatin1Char('\n');
        i += count;
    }
    return text;
}

// The value of --part, or an empty string for every part.
QString partAsked()
{
    return BenchOptions().text("--part");
}

int runParent(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const Options options = parseOptions();
    const bool wrappedOnly = partAsked() == QLatin1String("wrapped");
    const bool loadOnly = partAsked() == QLatin1String("load");
    const int sizeMb = options.sizeMb;
    const int runs = options.runs;
    QTemporaryDir scratch((options.folder.isEmpty() ? QDir::tempPath() : options.folder)
                          + QStringLiteral("/gotoline-bench-XXXXXX"));
    const QString file = writeText(scratch.filePath(QStringLiteral("english.txt")),
                                   englishParagraph(linesOfFox()), qint64(sizeMb) * 1024 * 1024);
    const QString wrappedFile =
        writeText(scratch.filePath(QStringLiteral("wrapped.txt")),
                  wrappedParagraphs(englishParagraph(linesOfFox())), qint64(sizeMb) * 1024 * 1024);
    const QString home = scratch.filePath(QStringLiteral("home"));

    QStringList roles = {QStringLiteral("editor-wrapped"), QStringLiteral("floor-wrapped"),
                         QStringLiteral("editor-wrapped-unchecked"), QStringLiteral("editor-wrapped-first"),
                         QStringLiteral("floor-wrapped-first")};
    if (loadOnly)
        roles = QStringList{QStringLiteral("editor-loadkey"), QStringLiteral("editor-load")};
    else if (!wrappedOnly)
        roles = QStringList{QStringLiteral("editor-goto"), QStringLiteral("floor-goto"),
                            QStringLiteral("editor-key"), QStringLiteral("floor-key"),
                            QStringLiteral("editor-key-unchecked")}
                + roles;
    // Each role is a fresh process; the roles run in turns, run after run.
    // After a failed run the rest are skipped, and the scratch folder is
    // still removed on the way out.
    QHash<QString, QVector<Step>> steps;
    QString failed;
    QVector<std::function<double()>> jobs;
    for (const QString &role : roles) {
        jobs << [&, role] {
            Step step;
            if (!failed.isEmpty()
                || !runOnce(role, role.contains(QLatin1String("wrapped")) ? wrappedFile : file,
                            home, step)) {
                if (failed.isEmpty())
                    failed = role;
                return 0.0;
            }
            steps[role] << step;
            return step.firstMs;
        };
    }
    inTurns(runs, jobs);
    if (!failed.isEmpty()) {
        std::printf("run failed: %s\n", qPrintable(failed));
        return 1;
    }
    const auto values = [&](const char *role, auto field, double scale = 1) {
        QVector<double> result;
        for (const Step &step : steps.value(QLatin1String(role)))
            result << (step.*field) / scale;
        return result;
    };
    const auto first = [&](const char *role) { return values(role, &Step::firstMs); };
    const auto second = [&](const char *role) { return values(role, &Step::secondMs); };

    QTextStream out(stdout);
    out << "A " << sizeMb << " MB English text; the editor against "
        << (loadOnly ? "itself" : "a bare QPlainTextEdit (the floor)") << ", " << runs << " runs in turns\n";
    out << "platform: " << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))
        << "; dictionary: "
        << (QFile::exists(systemEnglish + QStringLiteral(".dic")) ? systemEnglish
                                                                  : QStringLiteral("none, every word marked"))
        << "\n";
    // A step's memory as a share of the open's peak.
    const auto memoryLine = [&](const QString &what, const QVector<double> &growth, const char *role) {
        const double openPeak = median(values(role, &Step::openPeakKb, 1024));
        const double share = median(growth) / qMax(0.001, openPeak);
        out << what << QString::asprintf(": median %.1f MB of an open peak of %.1f MB: %.3f; ", median(growth),
                                         openPeak, share)
            << verdict(share, 0.1) << "\n";
    };
    if (loadOnly) {
        out << targetLine(QStringLiteral("A key typed during the load, until in, against the whole load"),
                          first("editor-loadkey"), first("editor-load"), 1.2)
            << "\n";
        return 0;
    }
    if (!wrappedOnly) {
        out << "\n";
        out << targetLine(QStringLiteral("Go To Line, last line, against the floor's jump"), first("editor-goto"),
                          first("floor-goto"), 2)
            << "\n";
        memoryLine(QStringLiteral("  peak memory growth"), values("editor-goto", &Step::growthKb, 1024),
                   "editor-goto");
        out << targetLine(QStringLiteral("First keystroke, against the floor's"), first("editor-key"),
                          first("floor-key"), 1.5)
            << "\n";
        out << targetLine(QStringLiteral("Second keystroke, against the floor's"), second("editor-key"),
                          second("floor-key"), 1.5)
            << "\n";
        out << targetLine(QStringLiteral("  spelling off, first keystroke, against the floor's"),
                          first("editor-key-unchecked"), first("floor-key"), 1.5)
            << "\n";
        out << targetLine(QStringLiteral("  spelling off, second keystroke, against the floor's"),
                          second("editor-key-unchecked"), second("floor-key"), 1.5)
            << "\n";
    }

    out << "\nIn a text of short and wrapped lines (" << QFile(wrappedFile).size() / (1024 * 1024)
        << " MB):\n";
    const auto wrappedLine = [&](const QString &what, bool undo, const char *editor,
                                 const char *floor = "floor-wrapped") {
        const auto time = [&](const char *role) { return undo ? second(role) : first(role); };
        const auto cpu = [&](const char *role) {
            return undo ? values(role, &Step::secondCpuMs) : values(role, &Step::firstCpuMs);
        };
        out << targetLine(what + QStringLiteral(", against the floor's"), time(editor), time(floor), 1.5) << "\n";
        out << targetLine(QStringLiteral("  its CPU time"), cpu(editor), cpu(floor), 1.5) << "\n";
        memoryLine(QStringLiteral("  resident memory growth"),
                   undo ? values(editor, &Step::secondGrowthKb, 1024) : values(editor, &Step::growthKb, 1024),
                   editor);
    };
    wrappedLine(QStringLiteral("200 characters typed"), false, "editor-wrapped");
    wrappedLine(QStringLiteral("  then the first Undo"), true, "editor-wrapped");
    wrappedLine(QStringLiteral("  spelling off, typed"), false, "editor-wrapped-unchecked");
    wrappedLine(QStringLiteral("  spelling off, Undo"), true, "editor-wrapped-unchecked");
    out << "\nThe first keys after the open, typed as soon as the text takes them:\n";
    wrappedLine(QStringLiteral("200 characters typed"), false, "editor-wrapped-first", "floor-wrapped-first");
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
