#include "printsetup.h"

#include "header_footerdialogbox.h"
#include "messagebox.h"
#include "pagepainter.h"
#include "printdialogsetup.h"
#include "progresswindow.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

// About forty pages and more: long enough to be worth a progress window.
bool isLongPrint(const QTextDocument *text)
{
    return text->blockCount() > 2000 || text->characterCount() > 150000;
}

// A printer that cannot start (a PDF file in a folder that cannot be written,
// a printer gone away) would otherwise leave the user thinking it printed.
// A file that was not written is named, with the cause where it is known.
void showPrintFailure(const QPrinter *printer, const QString &cause)
{
    QString text = PrintSetup::tr("Printing could not start.\nNothing was printed.");
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        QString failed = PrintSetup::tr("The file %1\ncould not be written.")
                             .arg(printer->outputFileName().toHtmlEscaped());
        if (!cause.isEmpty())
            failed += QLatin1Char('\n') + cause.toHtmlEscaped();
        text = failed + PrintSetup::tr("\nNothing was printed.");
    }
    tellUser(MessageIcon::Warning, messageParagraph(text));
}

// Margins from a damaged settings store, or a header and footer that fill the
// page, would otherwise print blank pages.
void showNoRoom()
{
    tellUser(MessageIcon::Warning, messageParagraph(PrintSetup::tr("The margins, header and footer leave no room "
                                                                   "on the page for a line of text.\n"
                                                                   "Nothing was printed.")));
}

} // namespace

PrintSetup::PrintSetup(QPlainTextEdit *editor, QWidget *window)
    : QObject(window), editor(editor), window(window)
{
}

PrintSetup::~PrintSetup()
{
    delete activePrinter;
    delete header.document;
    delete footer.document;
}

void PrintSetup::setHeaderDocument(QTextDocument *document)
{
    if (document != header.document)
        delete header.document;
    header.document = document;
}

void PrintSetup::setFooterDocument(QTextDocument *document)
{
    if (document != footer.document)
        delete footer.document;
    footer.document = document;
}

int PrintSetup::runPrintDialog(QDialog &dialog)
{
    return printDialogRunner ? printDialogRunner(dialog) : dialog.exec();
}

void PrintSetup::print()
{
    delete activePrinter;
    activePrinter = new QPrinter(QPrinter::HighResolution);
    {
        QPrintDialog dialog(activePrinter, window);
        limitPrintDialog(&dialog);
        if (runPrintDialog(dialog) == QDialog::Accepted)
            paint(activePrinter);
    }
    delete activePrinter;
    activePrinter = nullptr;
}

// The preview asks for its pages whenever it needs them, and prints through
// the same painter when the user prints from it. Options that leave no room
// for the text are refused before it opens: it would only show a blank page.
void PrintSetup::preview()
{
    delete activePrinter;
    activePrinter = new QPrinter(QPrinter::HighResolution);
    PagePainter painter(activePrinter);
    setUpPagePainter(painter);
    if (!painter.leavesRoom(editor->document())) {
        showNoRoom();
    } else {
        QPrintPreviewDialog preview(activePrinter, window);
        limitPreviewPrinting(&preview);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this, &preview](QPrinter *target) { paint(target, &preview); });
        runPrintDialog(preview);
    }
    delete activePrinter;
    activePrinter = nullptr;
}

void PrintSetup::setUpPagePainter(PagePainter &painter) const
{
    painter.setMargins(printMargins.inUse(), printMargins.unit);
    painter.setHeader(header.enabled ? header.document : nullptr);
    painter.setFooter(footer.enabled ? footer.document : nullptr);
    painter.setLineNumbers(printLineNumbers);
}

void PrintSetup::runOptionsDialog(const QFont &font)
{
    Header_FooterDialogBox dialog;
    loadOptions(dialog, font);
    if (dialog.exec() == 1)
        takeOptions(dialog);
}

// The header and footer pass through an options dialog that is accepted
// without being shown.
void PrintSetup::restyleHeaderFooter(const QFont &font)
{
    Header_FooterDialogBox dialog;
    loadOptions(dialog, font);
    dialog.accept();
    takeOptions(dialog);
}

// The font comes first, so that a part switched on below takes it. A part
// that is off loses its stored text, which printing ignores anyway.
void PrintSetup::loadOptions(Header_FooterDialogBox &dialog, const QFont &font)
{
    dialog.setHeaderFooterFont(font);
    dialog.setPrintLineNumbers(printLineNumbers);
    printMargins.loadInto(dialog);

    if (header.enabled && header.document) {
        dialog.setHeaderChecked(true);
        dialog.loadHeaderDocument(header.document);
        dialog.setHeaderFooterFont(font);
    } else {
        dialog.setHeaderChecked(false);
        setHeaderDocument(nullptr);
    }
    if (footer.enabled && footer.document) {
        dialog.setFooterChecked(true);
        dialog.loadFooterDocument(footer.document);
    } else {
        dialog.setFooterChecked(false);
        setFooterDocument(nullptr);
    }
}

// Only the margins of the chosen unit's kind are taken; the other kind keeps
// its values for a later switch back.
void PrintSetup::takeOptions(const Header_FooterDialogBox &dialog)
{
    header.enabled = dialog.isHeaderChecked();
    if (header.enabled)
        setHeaderDocument(dialog.headerDocument()->clone());
    footer.enabled = dialog.isFooterChecked();
    if (footer.enabled)
        setFooterDocument(dialog.footerDocument()->clone());
    printLineNumbers = dialog.printLineNumbers();
    printMargins.takeFrom(dialog);
}

// Paints the editor's text on the printer's pages. The margins of the unit's
// kind are handed over as they are: the stored margins of the other kind are
// left alone, so that what the settings keep is what the user entered.
//
// A long text shows its progress in a window that keeps the document from
// being edited, replaced or closed meanwhile, and can cancel the run: a
// cancelled print leaves no file, a cancelled preview closes. So the pages
// are painted from the editor's own document: a short print lets no event
// through, and a copy of a long text would cost a good part of the run.
void PrintSetup::paint(QPrinter *target, QPrintPreviewDialog *asking)
{
    // The window keeps the preview from asking again while its pages are
    // painted; should it ask all the same, the run under way goes on alone.
    if (paintedDocument)
        return;
    paintedDocument = editor->document();

    PagePainter painter(target);
    setUpPagePainter(painter);
    std::unique_ptr<ProgressWindow> progress;
    if (isLongPrint(paintedDocument)) {
        progress = std::make_unique<ProgressWindow>(tr("Printing"), 1000, editor);
        progress->addCancelButton(tr("Cancel"));
        progress->showCentredOver(window);
        painter.setProgress([&progress](int permille) {
            progress->advance(permille);
            return !progress->cancelled();
        });
    }
    const bool printed = painter.paint(paintedDocument);
    progress.reset();

    paintedDocument = nullptr;
    if (painter.cancelled()) {
        if (asking)
            QMetaObject::invokeMethod(asking, &QDialog::reject, Qt::QueuedConnection);
    } else if (painter.noRoom()) {
        showNoRoom();
    } else if (!printed) {
        showPrintFailure(target, painter.failureCause());
    }
}
