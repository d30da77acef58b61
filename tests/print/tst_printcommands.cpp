/*
 * Tests the main window's Print, Print Preview, Print Options, Header/Footer and Font commands by
 * driving them through the probe's print setup and reading back what they leave. Each test gets a
 * fresh window from init and closes it in cleanup. The print setup's dialogRunner is set to a
 * lambda that answers the print or preview dialog in place of its modal run. It is reset to
 * nullptr right after the command, so the lambda's by-reference captures never outlive the test.
 * Message boxes and the options dialog are answered by a ModalDriver and checked with
 * expectAnswered. Output goes to PDF files in the fixture's folder, where PdfReader reads back
 * pages, text, fonts, word boxes and rendered images.
 */
#include "../app/windowfixture.h"
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "filesizelimit.h"
#include "header_footerdialogbox.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "pdfreader.h"
#include "qarnbasictextedit.h"
#include "smalldisk.h"
#include "testregistry.h"
#include "unprivileged.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <sys/resource.h>

// Print, print preview and the print options as the main window runs them.
// The print dialog and the preview go through the window's stand-in runner,
// so no test waits on their modal loops; the options dialog is answered by
// a ModalDriver.
class TestPrintCommands : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printThroughDialog();
    void cancelledPrintPaintsNothing();
    void unwritableFileReported();
    void fileCutShortReported_data();
    void fileCutShortReported();
    void failedPrintKeepsTheOldFile_data();
    void failedPrintKeepsTheOldFile();
    void unwritableTargetReported_data();
    void unwritableTargetReported();
    void noRoomOnThePageReported_data();
    void noRoomOnThePageReported();
    void previewShowsPagesAndLimitsItsPrintDialog();
    void previewWithoutRoomNeverOpens_data();
    void previewWithoutRoomNeverOpens();
    void optionsHeaderPrintsPageNumbers();
    void optionsCancelKeepsHeader();
    void optionsReadBackMarginsOfTheUnitsKind_data();
    void optionsReadBackMarginsOfTheUnitsKind();
    void printingLeavesStoredMarginsAlone();
    void fontCommandRestylesHeaderAndFooter();
    void headerKeepsItsCharacterFormats_data();
    void headerKeepsItsCharacterFormats();
    void eachPartPrintsByItsOwnSwitch_data();
    void eachPartPrintsByItsOwnSwitch();
    void newAndOpenSwitchHeaderAndFooterOff_data();
    void newAndOpenSwitchHeaderAndFooterOff();

private:
    // Returns the written file's path, or an empty string when the command did not end in exactly
    // one dialog and an existing file.
    QString printToPdf(const QString &name = QStringLiteral("print.pdf"));
    void setHeader(const QString &text);
    bool loadMargins(const QByteArray &settings);
    // Queues one OK answer that collects the message texts when `refused` is set; otherwise it
    // demands that no modal window appears.
    static void expectRefusal(ModalDriver &driver, QStringList *shown, bool refused);
    void setEditorFont(const QFont &font);
    // Joins "line1" through "lineN" with newlines.
    static QString lines(int count);

};

namespace {
// Whether the dialog lets the user pick a page range: by its option, or by
// a "Pages from" choice that shows once its options are expanded.
bool offersRange(QPrintDialog *dialog)
{
    // With the option set, the range is offered without looking at any widget.
    if (dialog->testOption(QAbstractPrintDialog::PrintPageRange))
        return true;
    // Removing '&' drops the mnemonic marker, so "&Options >>" also matches. Clicking expands the
    // section that holds the "Pages from" choice.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("Options >>"))
            button->click();
    }
    for (QRadioButton *choice : dialog->findChildren<QRadioButton *>()) {
        if (choice->text() != QLatin1String("Pages from") || !choice->isEnabled())
            continue;
        // isHidden only reports widgets hidden on their own. isVisible would be false for every
        // child because the dialog itself is never shown here. So each widget up to the dialog
        // must not have been hidden.
        bool shown = true;
        for (QWidget *widget = choice; widget != dialog; widget = widget->parentWidget())
            shown = shown && !widget->isHidden();
        if (shown)
            return true;
    }
    // No enabled, unhidden "Pages from" choice was found, so no range is offered.
    return false;
}

// Stands in for the print dialog: it chooses PDF written to `path`, on A4
// paper where asked, and prints; any other dialog is let go.
std::function<int(QDialog &)> printingToPdf(const QString &path, bool a4 = false)
{
    // Captures by value, because the lambda is stored in dialogRunner and must outlive the
    // caller's arguments.
    return [path, a4](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        // Any other dialog gets 0, the value of QDialog::Rejected.
        if (!printDialog)
            return 0;
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        // With a4 false the page size stays as the printer had it.
        if (a4)
            printDialog->printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    };
}
} // namespace

void TestPrintCommands::initTestCase()
{
    useProgramSettings();
}

void TestPrintCommands::init()
{
    QVERIFY(openWindow());
    // A fixed editor font keeps page counts and embedded font names the same from test to test.
    // headerKeepsItsCharacterFormats expects DejaVuSansMono because of it.
    setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
}

// As the Font command and the settings do: the editor's style sheet names
// the family.
void TestPrintCommands::setEditorFont(const QFont &font)
{
    // Sets both the widget font and a style sheet naming the family, so the code under test sees
    // the font either way.
    editor()->setFont(font);
    editor()->setStyleSheet(QStringLiteral("font-family: \"") + font.family()
                            + QStringLiteral("\";"));
}

void TestPrintCommands::cleanup()
{
    closeWindow();
}

QString TestPrintCommands::lines(int count)
{
    QStringList all;
    // For example, lines(3) gives "line1\nline2\nline3", with no trailing newline; a count of 0
    // gives an empty string.
    for (int i = 1; i <= count; ++i)
        all << QStringLiteral("line%1").arg(i);
    return all.join(QLatin1Char('\n'));
}

// Runs the Print command, accepting its dialog with a PDF file as target.
QString TestPrintCommands::printToPdf(const QString &name)
{
    const QString path = folder->filePath(name);
    int dialogs = 0;
    // Captures `dialogs` and `path` by reference, so the runner must be cleared before this
    // function returns.
    probe().printSetup().dialogRunner() = [&](QDialog &dialog) {
        ++dialogs;
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        // Only the dialog on the window's own printer is accepted. Any other dialog is counted but
        // rejected, which makes the result empty, because exactly one dialog is required.
        if (!printDialog || printDialog->printer() != probe().printSetup().printer())
            return 0;
        probe().printSetup().printer()->setOutputFormat(QPrinter::PdfFormat);
        probe().printSetup().printer()->setOutputFileName(path);
        // A4 keeps page counts fixed across machines: 120 lines make 3 pages in the tests below.
        probe().printSetup().printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    };
    window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    probe().printSetup().dialogRunner() = nullptr;
    // An empty result covers three cases: no dialog, more than one dialog, or a dialog accepted
    // without a file appearing. Tests can therefore treat empty as "nothing printed".
    return dialogs == 1 && QFile::exists(path) ? path : QString();
}

// A printer that cannot start says so instead of leaving the user to think
// the document was printed.
void TestPrintCommands::unwritableFileReported()
{
    editor()->setPlainText(lines(5));
    // The folder in this path is never created, so the PDF writer cannot open the file.
    const QString path = folder->filePath(QStringLiteral("no such folder/print.pdf"));
    probe().printSetup().dialogRunner() = printingToPdf(path);
    QString shown;
    ModalDriver driver;
    driver.handle([&](QWidget *box) {
        shown = ModalDriver::textsOf(box);
        // The message box is answered OK and its texts are kept for the checks below.
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    });
    window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    probe().printSetup().dialogRunner() = nullptr;
    expectAnswered(driver);
    QVERIFY2(shown.contains(QStringLiteral("could not be written")) && shown.contains(QStringLiteral("Nothing was printed"))
                 && shown.contains(QStringLiteral("folder does not exist")),
             qPrintable(shown));
    // The failed print leaves no file at the missing path.
    QVERIFY(!QFile::exists(path));
}

void TestPrintCommands::fileCutShortReported_data()
{
    // The file size limit is the whole file's size minus `room` bytes. For example, with a
    // 40000-byte file, "cut in the trailer" allows 39992 bytes, so only the last 8 bytes fail to
    // be written.
    QTest::addColumn<int>("room"); // bytes less than the whole file; 0: room enough
    QTest::newRow("room enough") << 0;
    QTest::newRow("cut in the text") << 30000;
    QTest::newRow("cut in the trailer") << 8;
    QTest::newRow("last byte missing") << 1;
}

// Qt's PDF writer fails silently on a full disk; the file it leaves
// is cut short. The print says so and leaves no broken file behind.
void TestPrintCommands::fileCutShortReported()
{
    QFETCH(int, room);
    // 300 lines span more than one page, checked on the next line, so a cut can fall inside the
    // text.
    editor()->setPlainText(lines(300));
    const QString whole = printToPdf(QStringLiteral("whole.pdf"));
    QVERIFY(PdfReader::pageCount(whole) > 1);
    // Size of the same text printed with no limit. cut.pdf would reach exactly this size, so `size
    // - room` cuts it `room` bytes short.
    const qint64 size = QFileInfo(whole).size();

    QString shown;
    ModalDriver driver;
    // With room enough no message is expected, so no answer is queued.
    if (room > 0) {
        driver.handle([&](QWidget *box) {
            shown = ModalDriver::textsOf(box);
            ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
        });
    }
    const QString path = folder->filePath(QStringLiteral("cut.pdf"));
    {
        // The limit lives only in this block, so it is lifted before the checks read files.
        const FileSizeLimit limit(rlim_t(size - room));
        // The print reports failure, through an empty path, exactly when the file is cut.
        QCOMPARE(printToPdf(QStringLiteral("cut.pdf")).isEmpty(), room > 0);
    }
    expectAnswered(driver);
    if (room == 0) {
        // A print that fits yields as many pages as the unlimited one.
        QCOMPARE(PdfReader::pageCount(path), PdfReader::pageCount(whole));
        return;
    }
    QVERIFY2(shown.contains(QStringLiteral("could not be written"))
                 && shown.contains(QStringLiteral("Nothing was printed"))
                 && shown.contains(path) && shown.contains(QStringLiteral("file size limit")),
             qPrintable(shown));
    // The cut file must be removed, not left half written.
    QVERIFY(!QFile::exists(path));
}

void TestPrintCommands::failedPrintKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("cause"); // as the message names it
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("file size limit") << QStringLiteral("size limit") << QStringLiteral("file size limit");
    QTest::newRow("full disk") << QStringLiteral("full disk") << QStringLiteral("not enough free disk space");
}

// The PDF writer empties its file as it starts; a print that then fails must
// not cost the user the file that was there.
void TestPrintCommands::failedPrintKeepsTheOldFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, cause);
    const bool fullDisk = failure == QLatin1String("full disk");
    if (fullDisk)
        TESSORA_RUN_WITH_SMALL_DISK();
    editor()->setPlainText(lines(300));
    const QString whole = printToPdf(QStringLiteral("whole.pdf"));
    QVERIFY(PdfReader::pageCount(whole) > 1);

    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    if (fullDisk) {
        // Mounts a small file system of 64 * 1024 bytes at the temporary folder. An empty result
        // means success; otherwise the returned text is shown as the failure.
        const QString mounted = SmallDisk::mount(disk.path(), 64 * 1024);
        QVERIFY2(mounted.isEmpty(), qPrintable(mounted));
    }
    // QVERIFY returns from the test on failure, so the guard unmounts on every exit path.
    const auto unmount = qScopeGuard([&] {
        if (fullDisk)
            SmallDisk::unmount(disk.path());
    });
    const QString path = disk.filePath(QStringLiteral("out.pdf"));
    // The old file is written before the disk is filled, so it fits; afterwards nothing is left
    // for the new print.
    const QByteArray oldBytes = "%PDF-1.4 the file printed last week\n";
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(oldBytes) == oldBytes.size());
    }
    if (fullDisk)
        QVERIFY(SmallDisk::fill(disk.path()));

    QString shown;
    ModalDriver driver;
    if (!failure.isEmpty()) {
        driver.handle([&](QWidget *box) {
            shown = ModalDriver::textsOf(box);
            ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
        });
    }
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (failure == QLatin1String("size limit"))
            limit = std::make_unique<FileSizeLimit>(rlim_t(QFileInfo(whole).size() / 2));
        // A4 makes the output comparable in pages with whole.pdf, which printToPdf printed on A4.
        probe().printSetup().dialogRunner() = printingToPdf(path, true);
        window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
        // The limit still holds here and ends with the block, before the old file is read back.
        probe().printSetup().dialogRunner() = nullptr;
    }
    expectAnswered(driver);
    if (failure.isEmpty()) {
        QCOMPARE(PdfReader::pageCount(path), PdfReader::pageCount(whole));
        return;
    }
    QVERIFY2(shown.contains(QStringLiteral("could not be written")) && shown.contains(path)
                 && shown.contains(cause),
             qPrintable(shown));
    // The old file must still be there, byte for byte.
    QFile kept(path);
    QVERIFY2(kept.open(QIODevice::ReadOnly), "the old file is gone");
    QCOMPARE(kept.readAll(), oldBytes);
    // No stand-in file is left in the folder either.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("pdf")),
             QStringList{QStringLiteral("out.pdf")});
}

void TestPrintCommands::unwritableTargetReported_data()
{
    // "permissions" uses mode bits as an unprivileged user; "immutable" uses the chattr flag,
    // which needs root.
    QTest::addColumn<QString>("lock"); // what keeps the file from being written
    QTest::addColumn<bool>("fileThere"); // a file printed before is in its place
    QTest::newRow("read-only folder and file") << "permissions" << true;
    QTest::newRow("read-only folder, no file yet") << "permissions" << false;
    QTest::newRow("immutable folder and file") << "immutable" << true;
}

// A print whose file cannot be written, whether the print dialog saw that
// or not, says so, naming the file and why; the file there stays as it was.
void TestPrintCommands::unwritableTargetReported()
{
    QFETCH(QString, lock);
    QFETCH(bool, fileThere);
    const bool immutable = lock == QLatin1String("immutable");
    if (!immutable)
        TESSORA_RUN_UNPRIVILEGED();
    editor()->setPlainText(lines(5));
    const QString locked = folder->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString path = locked + QStringLiteral("/out.pdf");
    const QByteArray oldBytes = "%PDF-1.4 the file printed last week\n";
    if (fileThere)
        writeFixture(path, oldBytes);
    // Restores write access whatever the outcome, so the fixture's folder can be removed later.
    const auto unlock = qScopeGuard([&] {
        if (immutable) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path, locked});
        } else {
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    });
    if (immutable) {
        // Setting the immutable flag takes root, so the row is skipped for other users.
        if (::geteuid() != 0)
            QSKIP("only root may make a file immutable");
        QStringList arguments{QStringLiteral("+i")};
        // The file is passed to chattr only when it exists; chattr fails on a missing path.
        if (fileThere)
            arguments << path;
        if (QProcess::execute(QStringLiteral("chattr"), arguments << locked) != 0)
            QSKIP("the file system of the temporary folder keeps no immutable flag");
    } else {
        // The file becomes read-only and the folder loses write permission, so the print can
        // neither replace the file nor create one.
        if (fileThere)
            QFile::setPermissions(path, QFile::ReadOwner);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    }

    QString shown;
    ModalDriver driver;
    driver.handle([&](QWidget *box) {
        shown = ModalDriver::textsOf(box);
        // The message is closed rather than answered with a button; the checks only need its text.
        box->close();
    });
    probe().printSetup().dialogRunner() = printingToPdf(path);
    window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    probe().printSetup().dialogRunner() = nullptr;
    expectAnswered(driver);
    QVERIFY2(shown.contains(path) && shown.contains(QStringLiteral("Nothing was printed"))
                 && shown.contains(QStringLiteral("Permission to write it was not granted")),
             qPrintable(shown));
    // The file's bytes must be unchanged. With no file before, the comparison is against the value
    // fileBytes gives for an absent file.
    QCOMPARE(fileBytes(path), fileThere ? oldBytes : QByteArray("<missing>"));
}

void TestPrintCommands::noRoomOnThePageReported_data()
{
    // Each row writes these keys under [General] through loadMargins. marginUnit 2 is inches and 1
    // is points, as optionsReadBackMarginsOfTheUnitsKind_data names them.
    QTest::addColumn<QByteArray>("settings"); // the print options' keys as a settings file holds them
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("room");
    QTest::newRow("inch margins of 99.99") << QByteArray("marginUnit=2\nmarginBottomF=99.99\n") << QString()
                                           << false;
    QTest::newRow("an infinite margin") << QByteArray("marginUnit=2\nmarginTopF=inf\n") << QString() << false;
    QTest::newRow("a margin of 1e308") << QByteArray("marginUnit=2\nmarginLeftF=1e308\n") << QString()
                                       << false;
    // 400 + 400 points is wider than an A4 page, which is about 595 points wide.
    QTest::newRow("whole-number margins beyond the page")
        << QByteArray("marginUnit=1\nmarginLeft=400\nmarginRight=400\n") << QString() << false;
    // 120 header lines leave no room for a body line.
    QTest::newRow("a header that fills the page") << QByteArray("marginUnit=2\n")
                                                  << QStringLiteral("head\n").repeated(120) << false;
    // NaN margins must still leave room: this row expects every line printed.
    QTest::newRow("margins NaN") << QByteArray("marginUnit=2\nmarginLeftF=nan\nmarginTopF=nan\n")
                                 << QString() << true;
    QTest::newRow("ordinary margins") << QByteArray("marginUnit=2\nmarginLeftF=1\n") << QString() << true;
}

// Margins and a header that leave no room for a line used to print a blank
// page as if the text were printed. The print says so and leaves no file;
// a page with room prints every line and says nothing.
void TestPrintCommands::noRoomOnThePageReported()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, header);
    QFETCH(bool, room);
    // Margins are loaded before printing, so the print reads them from the print setup.
    QVERIFY(loadMargins(settings));
    if (!header.isEmpty())
        setHeader(header);
    editor()->setPlainText(lines(3));

    QStringList shown;
    ModalDriver driver;
    // A message is expected only when the page has no room.
    expectRefusal(driver, &shown, !room);
    const QString pdf = printToPdf();
    expectAnswered(driver);
    if (room) {
        QVERIFY(!pdf.isEmpty());
        const QString printed = PdfReader::text(pdf);
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(printed.contains(QStringLiteral("line%1").arg(i)), qPrintable(printed));
        return;
    }
    QVERIFY(pdf.isEmpty());
    // Exactly one message is shown, not one per page or per attempt.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("leave no room on the page for a line of text"))
                 && shown.first().contains(QStringLiteral("Nothing was printed")),
             qPrintable(shown.first()));
}

void TestPrintCommands::setHeader(const QString &text)
{
    // The current header document is deleted before a new one is set in its place.
    delete probe().printSetup().headerDocument();
    probe().printSetup().setHeaderDocument(new QTextDocument);
    probe().printSetup().headerDocument()->setPlainText(text);
    // Setting a header also switches it on; tests that need it off switch it off afterwards.
    probe().printSetup().setHeaderEnabled(true);
}

// The window's margins as stored settings (keys of the General group) give
// them.
bool TestPrintCommands::loadMargins(const QByteArray &settings)
{
    const QString stored = folder->filePath(QStringLiteral("options.conf"));
    QFile file(stored);
    // QFile::write returns -1 on failure, so a negative result means the settings were not
    // written.
    if (!file.open(QIODevice::WriteOnly) || file.write("[General]\n" + settings) < 0)
        return false;
    file.close();
    // load() reads the keys from an INI file holding the [General] group written above.
    probe().printSetup().margins().load(QSettings(stored, QSettings::IniFormat));
    return true;
}

// A refusal is a message answered OK, its texts kept in `shown`; where none
// is due, any modal window fails the test.
void TestPrintCommands::expectRefusal(ModalDriver &driver, QStringList *shown, bool refused)
{
    if (!refused) {
        // No message is due, so any modal window that appears fails the test.
        TestRegistry::expectNoModalWindows();
        return;
    }
    // `shown` is captured by pointer, and each message appends its texts. Callers then check that
    // the count is 1.
    driver.handle([shown](QWidget *box) {
        *shown << ModalDriver::textsOf(box);
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    });
}

void TestPrintCommands::printThroughDialog()
{
    // 120 lines print on 3 A4 pages.
    editor()->setPlainText(lines(120));
    // The print turns the placeholders into the page number and the page count, so page 2 reads "2
    // of 3".
    setHeader(QStringLiteral("__n__ of __N__"));
    bool rangeOffered = true;
    // This runner does not set PdfFormat. QPrinter writes PDF for an output name ending in ".pdf".
    probe().printSetup().dialogRunner() = [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        if (!printDialog)
            return 0;
        // Records what the dialog offers; the check below expects no page range.
        rangeOffered = offersRange(printDialog);
        printDialog->printer()->setOutputFileName(folder->filePath("first.pdf"));
        printDialog->printer()->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    };
    window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    QVERIFY(!rangeOffered);
    // After the command, the print setup keeps neither its printer nor its print document.
    QVERIFY(!probe().printSetup().printer());
    QVERIFY(!probe().printSetup().printDocument());

    // A second run makes its own printer and leaves none behind either.
    const QString pdf = printToPdf();
    QVERIFY(!probe().printSetup().printer());
    QCOMPARE(PdfReader::pageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(PdfReader::text(pdf, page).contains(QStringLiteral("%1 of 3").arg(page)));
    // The first run, through the dialog's own printer, also printed 3 pages.
    QCOMPARE(PdfReader::pageCount(folder->filePath("first.pdf")), 3);
    // The stored header keeps its placeholders for the next run.
    QCOMPARE(probe().printSetup().headerDocument()->toPlainText(), QStringLiteral("__n__ of __N__"));
}

void TestPrintCommands::cancelledPrintPaintsNothing()
{
    editor()->setPlainText(QStringLiteral("text"));
    const QString path = folder->filePath(QStringLiteral("never.pdf"));
    probe().printSetup().dialogRunner() = [&](QDialog &dialog) {
        // The cast assumes the only dialog run here is the print dialog. The file name is set to
        // show that a rejected dialog still writes nothing.
        static_cast<QPrintDialog &>(dialog).printer()->setOutputFileName(path);
        return int(QDialog::Rejected);
    };
    window->findChild<QAction *>(QStringLiteral("actionPrint"))->trigger();
    QVERIFY(!QFile::exists(path));
    QVERIFY(!probe().printSetup().printer());
}

void TestPrintCommands::previewShowsPagesAndLimitsItsPrintDialog()
{
    editor()->setPlainText(lines(120));
    // Two runs check that a second preview works after the first released its printer.
    for (int run = 0; run < 2; ++run) {
        int pages = -1;
        QStringList problems;
        probe().printSetup().dialogRunner() = [&](QDialog &dialog) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
            // The preview must be of the print setup's own printer, not a printer of its own.
            if (!preview || preview->printer() != probe().printSetup().printer()) {
                problems << "not the preview of the window's printer";
                return 0;
            }
            preview->printer()->setPageSize(QPageSize(QPageSize::A4));
            // Shown so the preview widget lays out and paints its pages. qWaitFor polls until
            // there are pages or the time budget runs out.
            preview->show();
            auto *widget = preview->findChild<QPrintPreviewWidget *>();
            if (!widget
                || !QTest::qWaitFor([&] { return widget->pageCount() > 0; }, TestBudget::milliseconds()))
                problems << "no pages";
            // pages stays -1 when there is no preview widget.
            pages = widget ? widget->pageCount() : -1;

            // The preview's own Print button runs a dialog without a range.
            ModalDriver driver;
            // This driver answers the print dialog opened by the preview's Print action while the
            // preview is still open.
            driver.handle([&](QWidget *shown) {
                auto *printDialog = qobject_cast<QPrintDialog *>(shown);
                if (!printDialog)
                    problems << "no print dialog";
                else if (offersRange(printDialog))
                    problems << "page range offered";
                // Closing the print dialog rejects it, so nothing is printed from the preview.
                shown->close();
            });
            QAction *print = nullptr;
            // The last action with the text "Print" is taken.
            for (QAction *action : preview->findChildren<QAction *>()) {
                if (action->text() == QLatin1String("Print"))
                    print = action;
            }
            if (print)
                print->trigger();
            else
                problems << "no Print action";
            // A queued answer left unused, or a window it did not expect, means the preview's
            // print dialog did not come up as planned.
            if (!driver.unanswered().isEmpty() || !driver.unexpected().isEmpty())
                problems << "print dialog not seen";
            preview->close();
            // The preview's result is not used by the window, so 0 is returned.
            return 0;
        };
        window->findChild<QAction *>(QStringLiteral("actionPrint_Preview"))->trigger();
        probe().printSetup().dialogRunner() = nullptr;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
        QCOMPARE(pages, 3);
        QVERIFY(!probe().printSetup().printer());
        QVERIFY(!probe().printSetup().printDocument());
    }
}

void TestPrintCommands::previewWithoutRoomNeverOpens_data()
{
    QTest::addColumn<QByteArray>("settings"); // the print options' keys as a settings file holds them
    // The header and the footer each get this many lines; with 8 lines and wide margins there is
    // still no room, while 8 lines with no margins leave room.
    QTest::addColumn<int>("partLines"); // lines of the header and of the footer; 0 leaves both off
    QTest::addColumn<bool>("room");
    QTest::newRow("margins, header and footer")
        << QByteArray("marginUnit=2\nmarginLeftF=4\nmarginRightF=4\nmarginTopF=5\nmarginBottomF=5.5\n") << 8
        << false;
    QTest::newRow("margins alone") << QByteArray("marginUnit=2\nmarginBottomF=99.99\n") << 0 << false;
    QTest::newRow("header and footer alone") << QByteArray("marginUnit=2\n") << 60 << false;
    QTest::newRow("room for the text") << QByteArray("marginUnit=2\n") << 8 << true;
}

// A preview the options leave no room for says so, and then shows nothing:
// it used to open on a blank page after the message.
void TestPrintCommands::previewWithoutRoomNeverOpens()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, partLines);
    QFETCH(bool, room);
    QVERIFY(loadMargins(settings));
    if (partLines > 0) {
        // Both parts get the same number of lines.
        setHeader(QStringLiteral("head\n").repeated(partLines));
        probe().printSetup().setFooterDocument(new QTextDocument);
        probe().printSetup().footerDocument()->setPlainText(QStringLiteral("foot\n").repeated(partLines));
        probe().printSetup().setFooterEnabled(true);
    }
    editor()->setPlainText(lines(3));

    int previews = 0;
    int pages = -1;
    probe().printSetup().dialogRunner() = [&](QDialog &dialog) {
        ++previews;
        // As the preview's own modal run would: shown, its pages painted.
        dialog.show();
        if (auto *widget = dialog.findChild<QPrintPreviewWidget *>()) {
            const bool painted =
                QTest::qWaitFor([&] { return widget->pageCount() > 0; }, TestBudget::milliseconds());
            // A preview that does not paint in time counts as 0 pages.
            pages = painted ? widget->pageCount() : 0;
        }
        dialog.close();
        return 0;
    };
    QStringList shown;
    ModalDriver driver;
    expectRefusal(driver, &shown, !room);
    window->findChild<QAction *>(QStringLiteral("actionPrint_Preview"))->trigger();
    probe().printSetup().dialogRunner() = nullptr;
    expectAnswered(driver);
    QVERIFY(!probe().printSetup().printer());
    if (room) {
        QCOMPARE(previews, 1);
        QVERIFY(pages > 0);
        return;
    }
    // With no room the runner must never run, so the preview never opens.
    QCOMPARE(previews, 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("leave no room on the page for a line of text"))
                 && shown.first().contains(QStringLiteral("Nothing was printed")),
             qPrintable(shown.first()));
}

void TestPrintCommands::optionsHeaderPrintsPageNumbers()
{
    editor()->setPlainText(lines(120));
    ModalDriver driver;
    // The lambda returns bool in both branches: close() returns bool. Any dialog other than the
    // options dialog is closed.
    driver.handle([](QWidget *shown) {
        auto *dialog = qobject_cast<Header_FooterDialogBox *>(shown);
        if (!dialog)
            return shown->close();
        // Switches the header on, inserts the page-number text, then confirms.
        dialog->findChild<QCheckBox *>(QStringLiteral("headerCheckBox"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("headPageNumberPushButton"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("OkPushButton"))->click();
        return true;
    });
    window->findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();
    expectAnswered(driver);
    QVERIFY(probe().printSetup().headerEnabled());
    // The page-number button writes "__n__ of __N__", which prints as "1 of 3" and so on.
    QCOMPARE(probe().printSetup().headerDocument()->toPlainText(), QStringLiteral("__n__ of __N__"));
    QVERIFY(!probe().printSetup().footerEnabled());

    const QString pdf = printToPdf();
    QCOMPARE(PdfReader::pageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(PdfReader::text(pdf, page).contains(QStringLiteral("%1 of 3").arg(page)));

    // Opened again, the dialog shows that header in the editor's font,
    // aligned "Left".
    QString shownText;
    QFont shownFont;
    int alignment = -1;
    driver.handle([&](QWidget *shown) {
        auto *edit = shown->findChild<QTextEdit *>(QStringLiteral("headerTextEdit"));
        shownText = edit->toPlainText();
        // A cursor at position 0 reports the format before the first character, so the cursor is
        // moved one character on to read the first character's own format. That second read
        // replaces this one.
        shownFont = QTextCursor(edit->document()).charFormat().font();
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        shownFont = cursor.charFormat().font();
        // Index 0 of the alignment box is "Left".
        alignment = shown->findChild<QComboBox *>(QStringLiteral("headAlignComboBox"))->currentIndex();
        ModalDriver::clickButtonIn(shown, QStringLiteral("Cancel"));
    });
    window->findChild<QAction *>(QStringLiteral("actionHeader_Footer"))->trigger();
    expectAnswered(driver);
    QCOMPARE(shownText, QStringLiteral("__n__ of __N__"));
    QCOMPARE(shownFont.family(), editor()->font().family());
    QCOMPARE(shownFont.pointSize(), editor()->font().pointSize());
    QCOMPARE(alignment, 0);
}

void TestPrintCommands::optionsCancelKeepsHeader()
{
    setHeader(QStringLiteral("Kept header"));
    QTextDocument *stored = probe().printSetup().headerDocument();
    // Inches (unit 2) with a left margin of 0.75, which Cancel must leave alone.
    probe().printSetup().margins().unit = 2;
    probe().printSetup().margins().leftF = 0.75f;
    ModalDriver driver;
    driver.handle([](QWidget *shown) {
        shown->findChild<QCheckBox *>(QStringLiteral("headerCheckBox"))->click();
        // Changes the unit and the left margin in the dialog, so Cancel has something to discard.
        shown->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        shown->findChild<QDoubleSpinBox *>(QStringLiteral("leftMarginDoubleSpinBox"))->setValue(3);
        ModalDriver::clickButtonIn(shown, QStringLiteral("Cancel"));
    });
    window->findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();
    expectAnswered(driver);
    QVERIFY(probe().printSetup().headerEnabled());
    // Cancel keeps the very same document object, not a copy of it.
    QCOMPARE(probe().printSetup().headerDocument(), stored);
    QCOMPARE(stored->toPlainText(), QStringLiteral("Kept header"));
    QCOMPARE(probe().printSetup().margins().unit, 2);
    QCOMPARE(probe().printSetup().margins().leftF, 0.75f);
}

void TestPrintCommands::optionsReadBackMarginsOfTheUnitsKind_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("fractional");
    // Points and print pixels store whole-number margins; inches and millimetres store the
    // fractional ones.
    QTest::newRow("point") << 1 << false;
    QTest::newRow("print pixel") << 6 << false;
    QTest::newRow("inch") << 2 << true;
    QTest::newRow("millimetre") << 0 << true;
}

void TestPrintCommands::optionsReadBackMarginsOfTheUnitsKind()
{
    QFETCH(int, unit);
    QFETCH(bool, fractional);
    PrintMargins &margins = probe().printSetup().margins();
    // Distinct whole (10) and fractional (0.5) values show which of the two sets the dialog wrote.
    margins.unit = 2;
    margins.left = margins.right = margins.top = margins.bottom = 10;
    margins.leftF = margins.rightF = margins.topF = margins.bottomF = 0.5f;
    probe().printSetup().setLineNumbers(true);
    ModalDriver driver;
    driver.handle([unit](QWidget *shown) {
        shown->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(unit);
        int value = 20;
        // Sides get 20, 21, 22, 23 in the spin boxes and 2.0, 2.1, 2.2, 2.3 in the double spin
        // boxes.
        for (const char *side : {"left", "right", "top", "bottom"}) {
            const QString stem = QLatin1String(side) + QStringLiteral("Margin");
            shown->findChild<QSpinBox *>(stem + QStringLiteral("SpinBox"))->setValue(value);
            shown->findChild<QDoubleSpinBox *>(stem + QStringLiteral("DoubleSpinBox"))
                ->setValue(value / 10.0);
            ++value;
        }
        // Line numbers were switched on above, so this click switches them off.
        shown->findChild<QCheckBox *>(QStringLiteral("printLineNumberCheckbox"))->click();
        ModalDriver::clickButtonIn(shown, QStringLiteral("Ok"));
    });
    window->findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();
    expectAnswered(driver);
    QCOMPARE(margins.unit, unit);
    QVERIFY(!probe().printSetup().lineNumbers());
    const QList<int> whole{margins.left, margins.right, margins.top, margins.bottom};
    const QList<float> parts{margins.leftF, margins.rightF, margins.topF, margins.bottomF};
    // A fractional unit writes only the F fields and leaves the whole ones at 10. A whole unit
    // writes only the int fields and leaves the F fields at 0.5.
    if (fractional) {
        QCOMPARE(whole, QList<int>({10, 10, 10, 10}));
        QCOMPARE(parts, QList<float>({2.0f, 2.1f, 2.2f, 2.3f}));
    } else {
        QCOMPARE(whole, QList<int>({20, 21, 22, 23}));
        QCOMPARE(parts, QList<float>({0.5f, 0.5f, 0.5f, 0.5f}));
    }
}

// Printing in points used to copy the whole-number margins into the inch
// margins, which the settings then kept: 36 pt became 36 inches.
void TestPrintCommands::printingLeavesStoredMarginsAlone()
{
    editor()->setPlainText(QStringLiteral("alpha\nbeta"));
    probe().printSetup().setLineNumbers(false);
    PrintMargins &margins = probe().printSetup().margins();
    // Unit 1 is points, so each margin is 36 points.
    margins.unit = 1;
    margins.left = margins.right = margins.top = margins.bottom = 36;
    margins.leftF = margins.rightF = margins.topF = margins.bottomF = 0.5f;
    const QString pdf = printToPdf();
    QCOMPARE(margins.leftF, 0.5f);
    QCOMPARE(margins.rightF, 0.5f);
    QCOMPARE(margins.topF, 0.5f);
    QCOMPARE(margins.bottomF, 0.5f);
    const QRectF first = PdfReader::find(PdfReader::words(pdf), 1, "alpha").box;
    // PDF coordinates are in points, so a 36-point left margin puts the first word's left edge
    // just past 36.
    QVERIFY2(first.left() > 36 && first.left() < 40, qPrintable(QString::number(first.left())));

    // Switched to inches, the dialog shows the inch margins as they were.
    float shown = -1;
    ModalDriver driver;
    driver.handle([&](QWidget *dialog) {
        // Index 2 switches the dialog to inches, where it shows the stored inch margins.
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(2);
        shown = float(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("leftMarginDoubleSpinBox"))
                          ->value());
        ModalDriver::clickButtonIn(dialog, QStringLiteral("Cancel"));
    });
    window->findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();
    expectAnswered(driver);
    // The inch margin read back is still 0.5, untouched by printing in points.
    QCOMPARE(shown, 0.5f);
}

// The Font command passes the stored header and footer through a dialog
// that it never shows; they print in the new font afterwards.
void TestPrintCommands::fontCommandRestylesHeaderAndFooter()
{
    editor()->setPlainText(QStringLiteral("body"));
    setHeader(QStringLiteral("HEAD"));
    probe().printSetup().setFooterDocument(new QTextDocument);
    // A right-aligned footer shows that restyling keeps the block format.
    probe().printSetup().footerDocument()->setHtml(QStringLiteral("<p align=\"right\">FOOT</p>"));
    probe().printSetup().setFooterEnabled(true);
    setEditorFont(QFont(QStringLiteral("DejaVu Serif"), 14));

    ModalDriver driver;
    // Escape cancels the font dialog, which then keeps the editor's DejaVu Serif 14.
    driver.pressEscape(); // the font dialog: cancelled, it keeps the editor's font
    window->findChild<QAction *>(QStringLiteral("actionFont"))->trigger();
    expectAnswered(driver);

    for (QTextDocument *document : {probe().printSetup().headerDocument(), probe().printSetup().footerDocument()}) {
        QTextCursor cursor(document);
        // Reads the first character's format, as in optionsHeaderPrintsPageNumbers.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(cursor.charFormat().font().pointSize(), 14);
    }
    // The footer's right alignment survives the restyling.
    QVERIFY(probe().printSetup().footerDocument()->firstBlock().blockFormat().alignment() & Qt::AlignRight);

    probe().printSetup().setLineNumbers(false);
    const QString pdf = printToPdf();
    const QStringList fonts = PdfReader::fonts(pdf);
    // DejaVu Serif must be embedded. filter() matches substrings, so the empty "DejaVuSans" match
    // also rules out DejaVuSansMono.
    QVERIFY2(fonts.filter(QStringLiteral("DejaVuSerif")).size() >= 1, qPrintable(fonts.join(' ')));
    QVERIFY2(fonts.filter(QStringLiteral("DejaVuSans")).isEmpty(), qPrintable(fonts.join(' ')));
}

namespace {
bool isRed(QRgb pixel)
{
    // Strong red with little green and blue; the thresholds leave room for antialiasing.
    return qRed(pixel) > 180 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Pixels of the word's box (in points) that are red.
int redPixels(const QImage &page, const QRectF &box, int scale)
{
    int count = 0;
    // The box is in points and the image has `scale` pixels per point. For example, a box from 10
    // to 20 points at scale 4 covers rows 40 to 79.
    for (int y = int(box.top() * scale); y < int(box.bottom() * scale); ++y) {
        for (int x = int(box.left() * scale); x < int(box.right() * scale); ++x)
            count += isRed(page.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// A dark row across nearly the whole word, below its middle: a line under
// it. Capitals without descenders leave gaps between their letters there.
bool underlined(const QImage &page, const QRectF &box, int scale)
{
    // One pixel is dropped at each end of the word.
    const int left = int(box.left() * scale) + 1;
    const int right = int(box.right() * scale) - 1;
    // Scans rows from the word's middle to 3 points below its box.
    for (int y = int(box.center().y() * scale); y < int((box.bottom() + 3) * scale); ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        // A row counts when at least 90% of it is dark: for a span of 100 pixels, 90 dark pixels.
        if (dark >= (right - left) * 9 / 10)
            return true;
    }
    return false;
}
} // namespace

void TestPrintCommands::headerKeepsItsCharacterFormats_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("family"); // as the PDF names it
    // The PDF names the font without spaces; Mono comes from the font init sets.
    QTest::newRow("print options, Ok") << "options" << "DejaVuSansMono";
    QTest::newRow("print options, Ok twice") << "options twice" << "DejaVuSansMono";
    QTest::newRow("font dialog cancelled") << "font cancelled" << "DejaVuSansMono";
}

// Each run of the header keeps its own character format whenever the
// header passes through the options dialog: it takes the editor font's
// family and size, nothing else.
void TestPrintCommands::headerKeepsItsCharacterFormats()
{
    QFETCH(QString, command);
    QFETCH(QString, family);
    editor()->setPlainText(QStringLiteral("body"));
    probe().printSetup().setLineNumbers(false);
    delete probe().printSetup().headerDocument();
    probe().printSetup().setHeaderDocument(new QTextDocument);
    // Each run carries one character format, plus a plain run to compare against.
    probe().printSetup().headerDocument()->setHtml(QStringLiteral(
        "<p><b>BOLD</b> <i>ITALIC</i> <span style=\"color:#ff0000\">RED</span> <u>UNDER</u> "
        "PLAIN</p>"));
    probe().printSetup().setHeaderEnabled(true);

    ModalDriver driver;
    if (command.startsWith(QLatin1String("options"))) {
        // The "options twice" row opens the dialog twice, queuing one Ok answer before each
        // trigger.
        for (int run = command == QLatin1String("options twice") ? 2 : 1; run > 0; --run) {
            driver.clickButton(QStringLiteral("Ok"));
            window->findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();
        }
    } else {
        // Escape cancels the font dialog, which keeps the editor's font.
        driver.pressEscape();
        window->findChild<QAction *>(QStringLiteral("actionFont"))->trigger();
    }
    expectAnswered(driver);
    QVERIFY(probe().printSetup().headerEnabled());

    const QString pdf = printToPdf();
    const QStringList fonts = PdfReader::fonts(pdf);
    const QString all = fonts.join(QLatin1Char(' '));
    // Bold and italic must still appear as their own faces of the editor's family.
    QVERIFY2(!fonts.filter(family + QStringLiteral("-Bold")).isEmpty(), qPrintable(all));
    QVERIFY2(!fonts.filter(QRegularExpression(family + QStringLiteral("-(Oblique|Italic)")))
                  .isEmpty(),
             qPrintable(all));
    // The page is rendered at 4 pixels per point, matching the scale redPixels and underlined use.
    const int scale = 4;
    const QImage page = PdfReader::image(pdf, 1, scale);
    QVERIFY(!page.isNull());
    const QList<PdfReader::Word> words = PdfReader::words(pdf);
    const QRectF red = PdfReader::find(words, 1, QStringLiteral("RED")).box;
    const QRectF under = PdfReader::find(words, 1, QStringLiteral("UNDER")).box;
    const QRectF plain = PdfReader::find(words, 1, QStringLiteral("PLAIN")).box;
    QVERIFY(!red.isNull() && !under.isNull() && !plain.isNull());
    // The red word keeps its colour, while the plain word has no red pixels.
    QVERIFY(redPixels(page, red, scale) > 20);
    QCOMPARE(redPixels(page, plain, scale), 0);
    // Only the underlined word has a line under it.
    QVERIFY(underlined(page, under, scale));
    QVERIFY(!underlined(page, plain, scale));
}

void TestPrintCommands::eachPartPrintsByItsOwnSwitch_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    QTest::newRow("neither") << false << false;
    QTest::newRow("header") << true << false;
    QTest::newRow("footer") << false << true;
    QTest::newRow("both") << true << true;
}

void TestPrintCommands::eachPartPrintsByItsOwnSwitch()
{
    QFETCH(bool, header);
    QFETCH(bool, footer);
    editor()->setPlainText(QStringLiteral("body"));
    setHeader(QStringLiteral("HEAD"));
    // setHeader switches the header on; this sets the row's own value.
    probe().printSetup().setHeaderEnabled(header);
    probe().printSetup().setFooterDocument(new QTextDocument);
    probe().printSetup().footerDocument()->setPlainText(QStringLiteral("FOOT"));
    probe().printSetup().setFooterEnabled(footer);
    // One print per row shows whether each part is printed by its own switch alone.
    const QString text = PdfReader::text(printToPdf());
    QVERIFY(text.contains(QStringLiteral("body")));
    QCOMPARE(text.contains(QStringLiteral("HEAD")), header);
    QCOMPARE(text.contains(QStringLiteral("FOOT")), footer);
}

void TestPrintCommands::newAndOpenSwitchHeaderAndFooterOff_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("command line") << "command line";
}

void TestPrintCommands::newAndOpenSwitchHeaderAndFooterOff()
{
    QFETCH(QString, command);
    setHeader(QStringLiteral("HEAD"));
    probe().printSetup().setFooterEnabled(true);
    probe().printSetup().setFooterDocument(new QTextDocument);
    // Line numbers are set off here, so the check below can tell that the command left them as
    // they were.
    probe().printSetup().setLineNumbers(false);
    const QString path = writeFixture(folder->filePath(QStringLiteral("doc.txt")), "text\n");
    if (command == QLatin1String("new")) {
        probe().newDocument();
    } else if (command == QLatin1String("open")) {
        // The encoding reminder is turned off and the file chooser returns the fixture file, so
        // open runs with no dialog.
        probe().showEncodingReminder() = false;
        probe().openFileNameChooser() = [&](QWidget *, const QString &, const QString &,
                                          const QString &) { return path; };
        probe().open();
        QCOMPARE(editor()->toPlainText(), QStringLiteral("text\n"));
    } else {
        // Opens the file directly, as a path given on the command line would.
        window->openFile(path);
        QCOMPARE(editor()->toPlainText(), QStringLiteral("text\n"));
    }
    QVERIFY(!probe().printSetup().headerEnabled());
    QVERIFY(!probe().printSetup().footerEnabled());
    // Only the switches: the line-number choice stays.
    QVERIFY(!probe().printSetup().lineNumbers());
}

TESSORA_TEST(TestPrintCommands)
#include "tst_printcommands.moc"
