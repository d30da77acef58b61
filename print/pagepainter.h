#ifndef PAGEPAINTER_H
#define PAGEPAINTER_H

#include <QFont>
#include <QMarginsF>
#include <QRect>
#include <QSize>
#include <QTextBlock>
#include <QTextOption>

#include <functional>
#include <memory>
#include <vector>

class PdfStandIn;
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
//
// Qt keeps a layout's positions in fixed point, which runs out at
// about 33 million device pixels: some 2,600 pages at the printer's high
// resolution. So the text is laid out in pieces of at most a few hundred
// pages, each cut where a paragraph's first line starts a page; a page that
// starts that way is laid out alike whatever stands before it, so the pages
// come out as one layout of the whole text would give them.
class PagePainter
{
public:
    // Told how far the run has come, in thousandths, after every piece laid
    // out and every page painted; returns false to cancel the run.
    using Progress = std::function<bool(int permille)>;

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
    void setProgress(const Progress &progress);
    // About how many pages are laid out at a time.
    void setPagesPerPiece(int pages);

    // Lays `text` out for the printer and paints all of its pages, whatever
    // page range the printer holds, as many times as the printer's copies
    // ask when the printer does not make the copies itself. False when the
    // printer cannot be painted on (an output file that cannot be written,
    // for one), when an output file did not come out whole, when a page has
    // no room for a line (noRoom()) and when the run was cancelled; an
    // output file is then left as it was before the run. The text is only
    // read.
    bool paint(const QTextDocument *text);
    bool cancelled() const { return wasCancelled; }
    // After a run that left its output file unwritten: why, in the words the
    // user is shown (as a save names a failed write's cause); empty when it
    // is not known.
    QString failureCause() const { return failure; }
    // After a run that was refused because a page had no room for a line of
    // the text: the margins, header and footer left the body empty or lower
    // or narrower than one line. Nothing was printed.
    bool noRoom() const { return hadNoRoom; }

    // Whether the margins, header and footer leave room on the printer's page
    // for a line of `text`, as paint() would find it, without painting. The
    // margins are set on the printer as paint() sets them.
    bool leavesRoom(const QTextDocument *text);

    // Whether margins in a QPrinter::Unit, as setMargins takes them, leave
    // any of the page of `printer` between them.
    static bool marginsLeaveRoom(const QPrinter &printer, const QMarginsF &margins, int unit);

private:
    struct Part
    {
        const QTextDocument *source = nullptr;
        std::unique_ptr<QTextDocument> page;
        int height = 0;
        int width = 0;
    };

    // A run of whole paragraphs laid out on its own. Its pages from
    // `pages` on are laid out again at the start of the next piece.
    struct Piece
    {
        std::unique_ptr<QTextDocument> text;
        int firstBlock = 0; // the number of its first paragraph in the text
        int pages = 0; // pages painted from it
        int contentBottom = 0;
    };

    void prepare(const QTextDocument *text);
    QSize bodySize(const QTextDocument *text);
    void applyMargins();
    void measure(Part &part) const;
    void preparePage(Part &part, int pageNumber, int pageCount) const;
    int gutterWidth(const QTextDocument *text) const;
    bool holdsALine(const QTextDocument *text, const QSize &body) const;
    bool layOut(const QTextDocument *text, const QSize &body);
    std::unique_ptr<QTextDocument> copyPiece(const QTextDocument *text, const QTextBlock &from,
                                             int blocks, const QSize &body) const;
    QTextBlock pieceEnd(const QTextBlock &from, qreal budget, qreal charWidth,
                        qreal bodyWidth) const;
    int cutPage(const QTextDocument *piece, int height, QTextBlock *cut) const;
    bool paintPages(QPainter &painter, const QSize &body);
    void paintPage(QPainter &painter, const Piece &piece, const QRect &body);
    void paintLineNumbers(QPainter &painter, const QRect &body, const Piece &piece);
    bool report(int permille);
    bool finishFile(bool painted, PdfStandIn &standIn);

    QPrinter *printer;
    QMarginsF margins{0.5, 0.5, 0.5, 0.5};
    int marginUnit = 2; // inch
    bool lineNumbers = false;
    Progress progress;
    int pagesPerPiece = 100;
    bool wasCancelled = false;
    bool hadNoRoom = false;
    QString failure;
    Part header;
    Part footer;
    QFont lineNumberFont;
    QTextOption textOption;
    int pageWidth = 0;
    int pageHeight = 0;
    int gutter = 0;
    std::vector<Piece> pieces;
    int pageCount = 0;
    int blockCount = 0;
    // The first paragraph, by its number in the text, that has not got its
    // number yet, and where it is in the piece being painted.
    int nextNumbered = 0;
    QTextBlock currentParagraph;
};

#endif // PAGEPAINTER_H
