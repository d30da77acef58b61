// Printing: print, print preview and the print options.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "header_footerdialogbox.h"
#include "messagebox.h"
#include "pagepainter.h"
#include "printdialogsetup.h"
#include "progresswindow.h"

#include <QMarginsF>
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
    QString text = MainWindow::tr("Printing could not start.\nNothing was printed.");
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        QString failed = MainWindow::tr("The file %1\ncould not be written.")
                             .arg(printer->outputFileName().toHtmlEscaped());
        if (!cause.isEmpty())
            failed += QLatin1Char('\n') + cause.toHtmlEscaped();
        text = failed + MainWindow::tr("\nNothing was printed.");
    }
    tellUser(MessageIcon::Warning, messageParagraph(text));
}

// Margins from a damaged settings store, or a header and footer that fill the
// page, would otherwise print blank pages.
void showNoRoom()
{
    tellUser(MessageIcon::Warning, messageParagraph(MainWindow::tr("The margins, header and footer leave no room "
                                                                   "on the page for a line of text.\n"
                                                                   "Nothing was printed.")));
}

} // namespace

int MainWindow::runPrintDialog(QDialog &dialog)
{
    return printDialogRunner ? printDialogRunner(dialog) : dialog.exec();
}

void MainWindow::on_actionPrint_triggered()
{
    loadWholeText();
    delete printer;
    printer = new QPrinter(QPrinter::HighResolution);
    {
        QPrintDialog dialog(printer, this);
        limitPrintDialog(&dialog);
        if (runPrintDialog(dialog) == QDialog::Accepted)
            qarnPrint(printer);
    }
    delete printer;
    printer = nullptr;
}

// The preview asks for its pages whenever it needs them, and prints through
// the same painter when the user prints from it. Options that leave no room
// for the text are refused before it opens: it would only show a blank page.
void MainWindow::on_actionPrint_Preview_triggered()
{
    loadWholeText();
    delete printer;
    printer = new QPrinter(QPrinter::HighResolution);
    PagePainter painter(printer);
    setUpPagePainter(painter);
    if (!painter.leavesRoom(ui->qarnPlainTextEdit->document())) {
        showNoRoom();
    } else {
        QPrintPreviewDialog preview(printer, this);
        limitPreviewPrinting(&preview);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, &MainWindow::qarnPrint);
        runPrintDialog(preview);
    }
    delete printer;
    printer = nullptr;
}

void MainWindow::setUpPagePainter(PagePainter &painter) const
{
    painter.setMargins(printMargins.inUse(), printMargins.unit);
    painter.setHeader(headerEnabled ? headerDocument : nullptr);
    painter.setFooter(footerEnabled ? footerDocument : nullptr);
    painter.setLineNumbers(printLineNumbers);
}

void MainWindow::on_actionPrint_Options_triggered()
{
    on_actionHeader_Footer_triggered();
}

void MainWindow::on_actionHeader_Footer_triggered()
{
    Header_FooterDialogBox dialog;
    loadPrintOptions(dialog, ui->qarnPlainTextEdit->font());
    if (dialog.exec() == 1)
        takePrintOptions(dialog);
}

// The font comes first, so that a part switched on below takes it. A part
// that is off loses its stored text, which printing ignores anyway.
void MainWindow::loadPrintOptions(Header_FooterDialogBox &dialog, const QFont &font)
{
    dialog.setHeaderFooterFont(font);
    dialog.setPrintLineNumbers(printLineNumbers);
    printMargins.loadInto(dialog);

    if (headerEnabled && headerDocument) {
        dialog.setHeaderChecked(true);
        dialog.loadHeaderDocument(headerDocument);
        dialog.setHeaderFooterFont(font);
    } else {
        dialog.setHeaderChecked(false);
        delete headerDocument;
        headerDocument = nullptr;
    }
    if (footerEnabled && footerDocument) {
        dialog.setFooterChecked(true);
        dialog.loadFooterDocument(footerDocument);
    } else {
        dialog.setFooterChecked(false);
        delete footerDocument;
        footerDocument = nullptr;
    }
}

// Only the margins of the chosen unit's kind are taken; the other kind keeps
// its values for a later switch back.
void MainWindow::takePrintOptions(const Header_FooterDialogBox &dialog)
{
    headerEnabled = dialog.isHeaderChecked();
    if (headerEnabled) {
        delete headerDocument;
        headerDocument = dialog.headerDocument()->clone();
    }
    footerEnabled = dialog.isFooterChecked();
    if (footerEnabled) {
        delete footerDocument;
        footerDocument = dialog.footerDocument()->clone();
    }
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
void MainWindow::qarnPrint(QPrinter *target)
{
    // The window keeps the preview from asking again while its pages are
    // painted; should it ask all the same, the run under way goes on alone.
    if (printDocument)
        return;
    printDocument = ui->qarnPlainTextEdit->document();

    PagePainter painter(target);
    setUpPagePainter(painter);
    std::unique_ptr<ProgressWindow> progress;
    if (isLongPrint(printDocument)) {
        progress = std::make_unique<ProgressWindow>(tr("Printing"), 1000, ui->qarnPlainTextEdit);
        progress->addCancelButton(tr("Cancel"));
        progress->showCentredOver(this);
        painter.setProgress([&progress](int permille) {
            progress->advance(permille);
            return !progress->cancelled();
        });
    }
    const bool printed = painter.paint(printDocument);
    progress.reset();

    printDocument = nullptr;
    if (painter.cancelled()) {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(sender()))
            QMetaObject::invokeMethod(preview, &QDialog::reject, Qt::QueuedConnection);
    } else if (painter.noRoom()) {
        showNoRoom();
    } else if (!printed) {
        showPrintFailure(target, painter.failureCause());
    }
}
