#ifndef PRINTSETUP_H
#define PRINTSETUP_H

#include "printmargins.h"

#include <QObject>

#include <functional>

class Header_FooterDialogBox;
class PagePainter;
class QDialog;
class QFont;
class QPlainTextEdit;
class QPrinter;
class QPrintPreviewDialog;
class QTextDocument;
class QWidget;

// What the editor's text is printed with (margins, header, footer, line
// numbers), the print options dialog that edits it, and the print and
// preview runs that paint the editor's text with it.
class PrintSetup : public QObject
{
    Q_OBJECT

public:
    // The editor's document is printed; the window is the one the dialogs
    // and the progress window belong to.
    PrintSetup(QPlainTextEdit *editor, QWidget *window);
    ~PrintSetup() override;

    PrintMargins &margins() { return printMargins; }
    const PrintMargins &margins() const { return printMargins; }

    bool headerEnabled() const { return header.enabled; }
    void setHeaderEnabled(bool enabled) { header.enabled = enabled; }
    QTextDocument *headerDocument() const { return header.document; }
    // Takes the document over.
    void setHeaderDocument(QTextDocument *document);
    bool footerEnabled() const { return footer.enabled; }
    void setFooterEnabled(bool enabled) { footer.enabled = enabled; }
    QTextDocument *footerDocument() const { return footer.document; }
    // Takes the document over.
    void setFooterDocument(QTextDocument *document);
    bool lineNumbers() const { return printLineNumbers; }
    void setLineNumbers(bool on) { printLineNumbers = on; }

    // The printer and the document being printed, while a print or a
    // preview runs; null otherwise.
    QPrinter *printer() const { return activePrinter; }
    QTextDocument *printDocument() const { return paintedDocument; }

    // Stand-in for running the print dialog and the print preview modally;
    // when empty, they are run with exec().
    std::function<int(QDialog &)> &dialogRunner() { return printDialogRunner; }

    void print();
    void preview();
    void runOptionsDialog(const QFont &font);
    // The stored header and footer take the font.
    void restyleHeaderFooter(const QFont &font);

    void loadOptions(Header_FooterDialogBox &dialog, const QFont &font);
    void takeOptions(const Header_FooterDialogBox &dialog);
    void setUpPagePainter(PagePainter &painter) const;

    // Paints the editor's text on the target's pages; a preview asking for
    // its pages is closed when the user cancels a long run.
    void paint(QPrinter *target, QPrintPreviewDialog *asking = nullptr);

private:
    struct Part
    {
        bool enabled = false;
        QTextDocument *document = nullptr;
    };

    int runPrintDialog(QDialog &dialog);

    QPlainTextEdit *editor;
    QWidget *window;
    PrintMargins printMargins;
    Part header;
    Part footer;
    bool printLineNumbers = true;
    QPrinter *activePrinter = nullptr;
    QTextDocument *paintedDocument = nullptr;
    std::function<int(QDialog &)> printDialogRunner;
};

#endif // PRINTSETUP_H
