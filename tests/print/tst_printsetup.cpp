/*
 * Tests PrintSetup on a bare QPlainTextEdit: it copies stored options into a
 * Header_FooterDialogBox, takes them back, restyles the stored header and footer with a font, and
 * prints the editor's text. Each test builds a new window, editor and setup in init, and cleanup
 * deletes them by deleting the window. Printing goes through the setup's replaceable dialogRunner,
 * so no modal dialog blocks. The runner sends the output to a PDF, and PdfReader reads it back as
 * text and as positioned words.
 */
#include "header_footerdialogbox.h"
#include "pdfreader.h"
#include "printsetup.h"
#include "testregistry.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// The print setup on its own, on a bare editor: what the options dialog is
// given and what it gives back, the stored header and footer restyled, and
// the pages printed with what is stored (read back with poppler-utils).
class TestPrintSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogShowsWhatIsStored();
    void dialogGivesBackItsChoice_data();
    void dialogGivesBackItsChoice();
    void restyleGivesTheFont();
    void printsWithWhatIsStored_data();
    void printsWithWhatIsStored();

private:
    QWidget *window = nullptr;
    QPlainTextEdit *editor = nullptr;
    PrintSetup *setup = nullptr;
};

namespace {

// Returns a new parentless document holding the given text; the test never deletes it and hands it
// straight to the setup.
QTextDocument *documentWith(const QString &text)
{
    auto *document = new QTextDocument;
    document->setPlainText(text);
    return document;
}

} // namespace

void TestPrintSetup::init()
{
    window = new QWidget;
    editor = new QPlainTextEdit(window);
    setup = new PrintSetup(editor, window);
}

void TestPrintSetup::cleanup()
{
    // The editor was built with the window as parent, so it goes with it; the pointer is reset so
    // a stale one is never reused.
    delete window;
    window = nullptr;
}

// A part that is off is shown unchecked and loses its stored text; a part
// that is on is shown with its text.
void TestPrintSetup::dialogShowsWhatIsStored()
{
    setup->setHeaderDocument(documentWith(QStringLiteral("Page __n__")));
    setup->setHeaderEnabled(true);
    setup->setFooterDocument(documentWith(QStringLiteral("old footer")));
    setup->setFooterEnabled(false);
    setup->setLineNumbers(false);
    // Both the fractional and the integer left margin get distinct values, so each can be told
    // apart in what the dialog shows.
    setup->margins().unit = 0;
    setup->margins().leftF = 12.5f;
    setup->margins().left = 9;

    Header_FooterDialogBox dialog;
    setup->loadOptions(dialog, editor->font());
    QVERIFY(dialog.isHeaderChecked());
    QCOMPARE(dialog.headerDocument()->toPlainText(), QStringLiteral("Page __n__"));
    QVERIFY(!dialog.isFooterChecked());
    QVERIFY(!dialog.printLineNumbers());
    QCOMPARE(dialog.marginUnit(), 0);
    QCOMPARE(dialog.leftMarginF(), 12.5f);
    QCOMPARE(dialog.leftMargin(), 9);
    // Checked on the setup, not the dialog: loading the options is what drops the footer that is
    // off.
    QVERIFY(!setup->footerDocument());
    QCOMPARE(setup->headerDocument()->toPlainText(), QStringLiteral("Page __n__"));
}

// Only the margins of the chosen unit's kind come back; what is stored is a
// copy, which later edits in the dialog leave alone.
void TestPrintSetup::dialogGivesBackItsChoice_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<bool>("lineNumbers");
    QTest::newRow("millimetre, header") << 0 << true << false << true;
    QTest::newRow("point, footer") << 1 << false << true << false;
    QTest::newRow("inch, both, no numbers") << 2 << true << true << false;
    QTest::newRow("cicero, neither") << 5 << false << false << true;
}

void TestPrintSetup::dialogGivesBackItsChoice()
{
    QFETCH(int, unit);
    QFETCH(bool, header);
    QFETCH(bool, footer);
    QFETCH(bool, lineNumbers);
    // Snapshot taken before the dialog, so the margin of the kind the unit does not use can be
    // shown unchanged.
    const PrintMargins before = setup->margins();

    Header_FooterDialogBox dialog;
    setup->loadOptions(dialog, editor->font());
    dialog.setHeaderChecked(header);
    dialog.setFooterChecked(footer);
    if (header)
        dialog.headerDocument()->setPlainText(QStringLiteral("head"));
    if (footer)
        dialog.footerDocument()->setPlainText(QStringLiteral("foot"));
    dialog.setPrintLineNumbers(lineNumbers);
    dialog.setMarginUnit(unit);
    // Both kinds of margin are set to different values. With a fractional unit, leftF comes back
    // as 1.75 and left keeps its old value; otherwise left becomes 21 and leftF is unchanged.
    dialog.setLeftMargin(21);
    dialog.setLeftMarginF(1.75f);
    setup->takeOptions(dialog);

    QCOMPARE(setup->headerEnabled(), header);
    QCOMPARE(setup->footerEnabled(), footer);
    QCOMPARE(setup->lineNumbers(), lineNumbers);
    QCOMPARE(setup->margins().unit, unit);
    const bool fractional = Header_FooterDialogBox::usesFractionalMargins(unit);
    QCOMPARE(setup->margins().leftF, fractional ? 1.75f : before.leftF);
    QCOMPARE(setup->margins().left, fractional ? before.left : 21);
    if (header) {
        // Editing the dialog's documents after takeOptions must not reach the setup, which proves
        // it stored a copy.
        dialog.headerDocument()->setPlainText(QStringLiteral("edited later"));
        QCOMPARE(setup->headerDocument()->toPlainText(), QStringLiteral("head"));
    }
    if (footer) {
        dialog.footerDocument()->setPlainText(QStringLiteral("edited later"));
        QCOMPARE(setup->footerDocument()->toPlainText(), QStringLiteral("foot"));
    }
}

// Restyling sets the header's default font to the given family and point size and keeps its text
// with the placeholders. It must not create a footer that was never set.
void TestPrintSetup::restyleGivesTheFont()
{
    setup->setHeaderDocument(documentWith(QStringLiteral("Page __n__ of __N__")));
    setup->setHeaderEnabled(true);
    QFont font(QStringLiteral("DejaVu Serif"), 17);
    setup->restyleHeaderFooter(font);
    QVERIFY(setup->headerEnabled());
    QCOMPARE(setup->headerDocument()->toPlainText(), QStringLiteral("Page __n__ of __N__"));
    // Compared with font.family() rather than the literal, so the test checks what the setup
    // received.
    QCOMPARE(setup->headerDocument()->defaultFont().family(), font.family());
    QCOMPARE(setup->headerDocument()->defaultFont().pointSize(), 17);
    QVERIFY(!setup->footerEnabled());
    QVERIFY(!setup->footerDocument());
}

// Print runs its dialog on a printer of its own and paints the editor's text
// with the stored header, footer and line numbers; a part that is off is not
// printed even though its text is kept.
void TestPrintSetup::printsWithWhatIsStored_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<bool>("lineNumbers");
    QTest::newRow("header and numbers") << true << false << true;
    QTest::newRow("footer only") << false << true << false;
    QTest::newRow("both") << true << true << false;
}

void TestPrintSetup::printsWithWhatIsStored()
{
    QFETCH(bool, header);
    QFETCH(bool, footer);
    QFETCH(bool, lineNumbers);
    // The folder, and the PDF in it, are removed when the test returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    editor->setPlainText(QStringLiteral("alpha\nbravo"));
    setup->setHeaderDocument(documentWith(QStringLiteral("Head __n__ of __N__")));
    setup->setHeaderEnabled(header);
    setup->setFooterDocument(documentWith(QStringLiteral("Foot")));
    setup->setFooterEnabled(footer);
    setup->setLineNumbers(lineNumbers);

    bool printerLent = false;
    // The runner stands in for exec. Any dialog other than the print dialog gets 0 (rejected). For
    // the print dialog, it records whether the dialog holds the setup's own printer while no print
    // document exists yet. It then sends the output to a PDF file and accepts.
    setup->dialogRunner() = [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        if (!printDialog)
            return 0;
        printerLent = printDialog->printer() == setup->printer() && !setup->printDocument();
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
    setup->print();
    // After printing, the setup has released both the printer and the print document.
    QVERIFY(printerLent);
    QVERIFY(!setup->printer());
    QVERIFY(!setup->printDocument());

    const QString text = PdfReader::text(path);
    QVERIFY2(text.contains(QStringLiteral("alpha")) && text.contains(QStringLiteral("bravo")), qPrintable(text));
    // Two short lines fit on one page, so "Head __n__ of __N__" must print as "Head 1 of 1", with
    // the page number and page count filled in.
    QCOMPARE(text.contains(QStringLiteral("Head 1 of 1")), header);
    QCOMPARE(text.contains(QStringLiteral("Foot")), footer);
    const QList<PdfReader::Word> words = PdfReader::words(path);
    // Looks for "2:", the margin number of the second line; a null box means it was not found,
    // which is right only when line numbers are off.
    QCOMPARE(!PdfReader::find(words, 1, QStringLiteral("2:")).box.isNull(), lineNumbers);
}

TESSORA_TEST(TestPrintSetup)
#include "tst_printsetup.moc"
