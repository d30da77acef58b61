#ifndef PAGEPAINTER_H
#define PAGEPAINTER_H

#include <QFont>
#include <QMarginsF>
#include <QRect>
#include <QTextBlock>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// Paints a text onto the pages of a printer: the text in its own font inside
// the page margins, an optional rich-text header and footer on every page in
// which "__n__" becomes the page number and "__N__" the page count, and
// optional paragraph numbers in a grey column to the left of the text.
//
// Every length is in the printer's device pixels: the text, the header and
// the footer are all laid out with the printer as their paint device.
class PagePainter
{
public:
    explicit PagePainter(QPrinter *printer);
    ~PagePainter();

    // Margins in a QPrinter::Unit: 0 millimetre to 5 cicero, 6 the printer's
    // device pixel. Margins the printer cannot take are brought within its
    // limits.
    void setMargins(const QMarginsF &margins, int unit);
    // Templates with their placeholders; null leaves the part out. They are
    // only read: each page gets its own copy.
    void setHeader(const QTextDocument *header);
    void setFooter(const QTextDocument *footer);
    void setLineNumbers(bool on);

    // Lays `text` out for the printer and paints all of its pages, whatever
    // page range the printer holds. False when the printer cannot be painted
    // on (an output file that cannot be written, for one).
    bool paint(QTextDocument *text);

private:
    struct Part
    {
        const QTextDocument *source = nullptr;
        std::unique_ptr<QTextDocument> page;
        int height = 0;
        int width = 0;
    };

    void applyMargins();
    void measure(Part &part) const;
    void preparePage(Part &part, int pageNumber, int pageCount) const;
    int gutterWidth(const QTextDocument *text) const;
    int lineHeight(const QTextDocument *text) const;
    void paintPage(QPainter &painter, QTextDocument *text, const QRect &body);
    void paintLineNumbers(QPainter &painter, const QRect &body);

    QPrinter *printer;
    QMarginsF margins{0.5, 0.5, 0.5, 0.5};
    int marginUnit = 2; // inch
    bool lineNumbers = false;
    Part header;
    Part footer;
    QFont lineNumberFont;
    int pageWidth = 0;
    int pageHeight = 0;
    int gutter = 0;
    int minimumLineHeight = 0;
    int contentBottom = 0;
    QTextBlock currentParagraph;
};

#endif // PAGEPAINTER_H
