#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "windowfixture.h"
#include "testregistry.h"

#include "../tools/editingtoolsprobe.h"

#include "highlightdialog.h"
#include "queuedevents.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The long commands that let Qt process events while they work on the
// document (Check Spelling, the paste word walk, Replace All, Highlight,
// printing and the print preview). Whatever the user tries
// meanwhile, even after trying to close the progress window, nothing
// replaces, closes or edits the document under them: each run ends with the
// result it would have had alone. Closing a print's progress window cancels
// the print; the commands tried then still wait.
class TestLongRuns : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingRunsUnderneath_data();
    void nothingRunsUnderneath();
    void undoAndRedoLetNothingThrough_data();
    void undoAndRedoLetNothingThrough();

private:
    void startRun(const QString &run);
    void tryCommand(const QString &command);
    void print(const QString &path);
    void preview();

    QTemporaryDir files;
    QString openedPath;
    bool tried = false;
    bool progressUpWhenTried = false;
    // What the print runs leave: the file's text as pdftotext reads it, or
    // the number of pages the preview shows.
    QString printedText;
    int previewPages = -1;
    bool previewOpen = false;
};

namespace {

const int lineCount = 3000;

QString lines(const QString &line)
{
    return line.repeated(lineCount);
}

// The text each run starts from and the text it leaves, with the number of
// marks it leaves.
struct RunResult
{
    QString before;
    QString after;
    int marks;
};

RunResult expectedResult(const QString &run)
{
    const QString plain = lines(QStringLiteral("teh cat sat\n"));
    if (run == QLatin1String("paste"))
        return {QString(), plain, lineCount};
    if (run == QLatin1String("replace all"))
        return {plain, lines(QStringLiteral("teh dog sat\n")), 0};
    if (run.startsWith(QLatin1String("print")))
        return {plain, plain, 0};
    if (run == QLatin1String("check spelling of a selection"))
        return {plain, plain, lineCount - 1};
    return {plain, plain, lineCount};
}

// The visible progress window of a run, if one is up.
QProgressBar *progressWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *bar = qobject_cast<QProgressBar *>(top);
        if (bar && bar->isVisible())
            return bar;
    }
    return nullptr;
}

} // namespace

void TestLongRuns::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
    QVERIFY(files.isValid());
    openedPath = writeFixture(files.filePath(QStringLiteral("other.txt")), "another file\n");
}

void TestLongRuns::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    SpellProbe(*window).openFileNameChooser() = [this](QWidget *, const QString &, const QString &,
                                                       const QString &) { return openedPath; };
    tried = false;
    progressUpWhenTried = false;
    printedText.clear();
    previewPages = -1;
    previewOpen = false;
}

void TestLongRuns::cleanup()
{
    closeWindow();
}

void TestLongRuns::nothingRunsUnderneath_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("command");

    const QStringList runs = {"check spelling", "check spelling of a selection", "paste",
                              "replace all", "highlight", "print", "print preview"};
    // "closed, then ..." first asks the progress window to close, as its
    // title bar's button would.
    const QStringList commands = {"new", "open", "exit", "close the window", "typing",
                                  "paste key", "closed, then new", "closed, then open",
                                  "closed, then exit", "closed, then typing"};
    for (const QString &run : runs) {
        for (const QString &command : commands)
            QTest::addRow("%s: %s", qPrintable(run), qPrintable(command)) << run << command;
    }
}

void TestLongRuns::nothingRunsUnderneath()
{
    QFETCH(QString, run);
    QFETCH(QString, command);

    SpellProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    const RunResult expected = expectedResult(run);
    editor->setPlainText(expected.before);
    // The text loaded is checked first, shown whole, and its marks go: what
    // follows marks only what the run changes.
    showWholeText(editor);
    QVERIFY(!probe.realTimeSpelling()->hasQueued());
    editor->setMarkSelections({});
    editor->document()->setModified(false);
    EditingToolsProbe(*window).documentModified() = false;
    QApplication::clipboard()->setText(expected.after);

    // Tries the command the first time the run lets events through.
    QTimer attempt;
    attempt.setInterval(0);
    connect(&attempt, &QTimer::timeout, this, [&] {
        if (!progressWindow())
            return;
        attempt.stop();
        tryCommand(command);
    });
    attempt.start();
    startRun(run);
    attempt.stop();

    QVERIFY2(tried, "the run let no events through");
    QVERIFY(progressUpWhenTried);
    QVERIFY(window->isVisible());
    QCOMPARE(editor->toPlainText(), expected.after);
    QVERIFY(!progressWindow());
    // What the run changed off screen is checked as it comes on screen.
    showWholeText(editor);
    QCOMPARE(editor->markSelections().size(), expected.marks);
    QVERIFY(editor->textInteractionFlags() & Qt::TextEditable);

    // A print whose progress window was asked to close is cancelled: no
    // file, and the preview closes. Otherwise every line is printed.
    const bool cancelled = command.startsWith(QLatin1String("closed"));
    if (run == QLatin1String("print")) {
        if (cancelled)
            QVERIFY(printedText.isNull());
        else
            QCOMPARE(printedText.count(QStringLiteral("teh cat sat")), lineCount);
    } else if (run == QLatin1String("print preview")) {
        QCOMPARE(previewOpen, !cancelled);
        if (!cancelled)
            QVERIFY2(previewPages > 40, qPrintable(QString::number(previewPages)));
    }
}

// Undo and Redo run with input live and no progress window, so they let no
// event through at all: a command in between would change the text under
// them. What they changed off screen is checked as it comes on screen.
void TestLongRuns::undoAndRedoLetNothingThrough_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("command");
    for (const char *run : {"undo of a deletion", "redo of a paste"}) {
        for (const char *command : {"new", "typing"})
            QTest::addRow("%s: %s", run, command)
                << QString::fromLatin1(run) << QString::fromLatin1(command);
    }
}

void TestLongRuns::undoAndRedoLetNothingThrough()
{
    QFETCH(QString, run);
    QFETCH(QString, command);

    SpellProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    const QString plain = lines(QStringLiteral("teh cat sat\n"));
    QApplication::clipboard()->setText(plain);
    probe.action("actionPaste")->trigger();
    QCOMPARE(editor->toPlainText(), plain);
    if (run.startsWith(QLatin1String("undo"))) {
        probe.action("actionSelect_All")->trigger();
        probe.action("actionDelete")->trigger();
        QVERIFY(editor->toPlainText().isEmpty());
    } else {
        probe.action("actionUndo")->trigger();
        QVERIFY(editor->toPlainText().isEmpty());
    }
    editor->setMarkSelections({});
    editor->document()->setModified(false);
    EditingToolsProbe(*window).documentModified() = false;

    QTimer attempt;
    attempt.setInterval(0);
    connect(&attempt, &QTimer::timeout, this, [&] {
        attempt.stop();
        tryCommand(command);
    });
    attempt.start();
    probe.action(run.startsWith(QLatin1String("undo")) ? "actionUndo" : "actionRedo")->trigger();
    attempt.stop();

    QVERIFY(!tried);
    QCOMPARE(editor->toPlainText(), plain);
    showWholeText(editor);
    QCOMPARE(editor->markSelections().size(), lineCount);
}

void TestLongRuns::startRun(const QString &run)
{
    SpellProbe probe(*window);
    if (run == QLatin1String("check spelling of a selection")) {
        // From inside the second line to inside the last one.
        selectText(probe.editor(), 14, probe.editor()->document()->characterCount() - 8);
        probe.action("actionCheck_Spelling")->trigger();
    } else if (run == QLatin1String("check spelling")) {
        probe.action("actionCheck_Spelling")->trigger();
    } else if (run == QLatin1String("paste")) {
        probe.action("actionPaste")->trigger();
    } else if (run == QLatin1String("replace all")) {
        EditingToolsProbe(*window).replaceAll(QStringLiteral("cat"), QStringLiteral("dog"), false, false);
    } else if (run == QLatin1String("highlight")) {
        ModalDriver driver;
        driver.handle([](QWidget *dialog) {
            child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("cat"));
            child<QPushButton>(dialog, "pushButton")->click();
        });
        probe.action("actionHighlight")->trigger();
        expectAnswered(driver);
    } else if (run == QLatin1String("print")) {
        print(files.filePath(QStringLiteral("print.pdf")));
    } else if (run == QLatin1String("print preview")) {
        preview();
    }
}

// Print to a PDF file through the print dialog's stand-in; printedText
// holds what the file shows, or stays null when there is no file.
void TestLongRuns::print(const QString &path)
{
    QFile::remove(path);
    MainWindowProbe probe(*window);
    probe.printSetup().dialogRunner() = [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        if (!printDialog)
            return 0;
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        printDialog->printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    };
    probe.action("actionPrint")->trigger();
    probe.printSetup().dialogRunner() = nullptr;
    if (!QFile::exists(path))
        return;
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(TestBudget::milliseconds()));
    printedText = QString::fromUtf8(reader.readAllStandardOutput());
}

// Opens the preview through its stand-in and lets it paint its pages; a
// cancelled preview closes itself by a queued reject.
void TestLongRuns::preview()
{
    MainWindowProbe probe(*window);
    probe.printSetup().dialogRunner() = [&](QDialog &dialog) {
        auto *previewDialog = qobject_cast<QPrintPreviewDialog *>(&dialog);
        if (!previewDialog)
            return 0;
        previewDialog->printer()->setPageSize(QPageSize(QPageSize::A4));
        previewDialog->show();
        // A cancelled preview's queued reject closes it.
        handleQueuedEvents();
        previewPages = previewDialog->findChild<QPrintPreviewWidget *>()->pageCount();
        previewOpen = previewDialog->isVisible();
        previewDialog->close();
        return 0;
    };
    probe.action("actionPrint_Preview")->trigger();
    probe.printSetup().dialogRunner() = nullptr;
}

// Tries a command as the user would: the main window is clicked first, then
// the command's keys are pressed or its window closed.
void TestLongRuns::tryCommand(const QString &command)
{
    tried = true;
    QProgressBar *progress = progressWindow();
    progressUpWhenTried = progress != nullptr;
    QString what = command;
    if (what.startsWith(QLatin1String("closed, then "))) {
        progress->close();
        what = what.mid(13);
    }
    window->activateWindow();
    QarnBasicTextEdit *editor = SpellProbe(*window).editor();
    if (what == QLatin1String("new"))
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    else if (what == QLatin1String("open"))
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    else if (what == QLatin1String("exit"))
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    else if (what == QLatin1String("close the window"))
        window->close();
    else if (what == QLatin1String("typing"))
        QTest::keyClicks(editor, QStringLiteral("zz"));
    else if (what == QLatin1String("paste key"))
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

TESSORA_TEST(TestLongRuns)
#include "tst_longruns.moc"
