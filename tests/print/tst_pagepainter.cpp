#include "pagepainter.h"
#include "pdfreader.h"
#include "testregistry.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QtTest>

#include <limits>

// The page painter on its own, printing to PDF files that poppler-utils read
// back: what lands on which page, and where.
class TestPagePainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerCountsPages();
    void placeholdersAreCaseSensitive();
    void footerBelowBodyBelowHeader();
    void emptyDocumentPrintsOnePage();
    void gutterWidensAtTenParagraphs();
    void wrappedParagraphNumberedOnce();
    void numbersFollowTheirParagraphs_data();
    void numbersFollowTheirParagraphs();
    void marginsPutTextInPlace_data();
    void marginsPutTextInPlace();
    void noRoomForALinePrintsNothing_data();
    void noRoomForALinePrintsNothing();
    void pageRangeDoesNotDropPages();
    void unwrappedTextStillWraps();
    void unwritableFileReportsFailure();
    void piecesPrintAsOneLayout_data();
    void piecesPrintAsOneLayout();
    void everyLineOfALongText();
    void copiesWhenThePrinterMakesNone_data();
    void copiesWhenThePrinterMakesNone();
    void cancelledRunLeavesNoFile_data();
    void cancelledRunLeavesNoFile();

private:
    struct Job
    {
        QString text;
        QString header;
        QString footer;
        bool lineNumbers = false;
        QMarginsF margins{36, 36, 36, 36};
        int unit = 1; // point
        bool noMarginAboveAndBelow = false; // of the document, inside the page margins
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
        int pagesPerPiece = 0; // the painter's own choice
        int copies = 1;
        bool collate = true;
        int resolution = 0; // the printer's high resolution
        PagePainter::Progress progress;
    };
    QString print(const Job &job, const QString &name = QStringLiteral("out.pdf"));
    static QString lines(int count, const QString &stem = QStringLiteral("line"));

    QTemporaryDir folder;
    bool lastCancelled = false;
    bool lastNoRoom = false;
    const QFont textFont{QStringLiteral("DejaVu Sans Mono"), 12};
};

Q_DECLARE_METATYPE(QMarginsF)

namespace {
constexpr qreal pointsPerPixel = 72.0 / 1200.0; // high-resolution PDF
constexpr qreal a4Height = 841.89; // points
// The text document's own margin inside the page margins.
constexpr qreal documentMargin = 48 * pointsPerPixel;
} // namespace

void TestPagePainter::initTestCase()
{
    QVERIFY(folder.isValid());
}

QString TestPagePainter::lines(int count, const QString &stem)
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << stem + QString::number(i);
    return all.join(QLatin1Char('\n'));
}

QString TestPagePainter::print(const Job &job, const QString &name)
{
    const QString path = folder.filePath(name);
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (job.resolution > 0)
        printer.setResolution(job.resolution);
    QTextDocument text;
    text.setDefaultFont(textFont);
    QTextOption option = text.defaultTextOption();
    option.setWrapMode(job.wrap);
    text.setDefaultTextOption(option);
    text.setPlainText(job.text);
    // Set after the text, which makes the root frame anew.
    if (job.noMarginAboveAndBelow) {
        QTextFrameFormat frame = text.rootFrame()->frameFormat();
        frame.setTopMargin(0);
        frame.setBottomMargin(0);
        text.rootFrame()->setFrameFormat(frame);
    }
    QTextDocument header;
    header.setPlainText(job.header);
    QTextDocument footer;
    footer.setPlainText(job.footer);
    PagePainter painter(&printer);
    painter.setMargins(job.margins, job.unit);
    painter.setHeader(job.header.isEmpty() ? nullptr : &header);
    painter.setFooter(job.footer.isEmpty() ? nullptr : &footer);
    painter.setLineNumbers(job.lineNumbers);
    if (job.pagesPerPiece > 0)
        painter.setPagesPerPiece(job.pagesPerPiece);
    printer.setCopyCount(job.copies);
    printer.setCollateCopies(job.collate);
    painter.setProgress(job.progress);
    const bool painted = painter.paint(&text);
    lastCancelled = painter.cancelled();
    lastNoRoom = painter.noRoom();
    if (!painted)
        return QString();
    // The templates keep their placeholders.
    if (header.toPlainText() != job.header || footer.toPlainText() != job.footer)
        return QString();
    return path;
}

// About 50 lines fit on an A4 page at 12 pt: 120 lines make three pages.
void TestPagePainter::headerCountsPages()
{
    Job job;
    job.text = lines(120);
    job.header = QStringLiteral("Page __n__ of __N__");
    const QString pdf = print(job);
    QCOMPARE(PdfReader::pageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfReader::text(pdf, page);
        QVERIFY2(text.contains(QStringLiteral("Page %1 of 3").arg(page)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("__")));
    }
    // Every line printed once, in order.
    const QString all = PdfReader::text(pdf);
    const QRegularExpression line(QStringLiteral("\\bline(\\d+)\\b"));
    int expected = 1;
    for (auto it = line.globalMatch(all); it.hasNext(); ++expected)
        QCOMPARE(it.next().captured(1).toInt(), expected);
    QCOMPARE(expected, 121);
}

void TestPagePainter::placeholdersAreCaseSensitive()
{
    Job job;
    job.text = lines(3);
    job.footer = QStringLiteral("__n__/__N__ __ n__ __N_ __nn__ __N____n__");
    const QString text = PdfReader::text(print(job));
    QVERIFY2(text.contains(QStringLiteral("1/1 __ n__ __N_ __nn__ 11")), qPrintable(text));
}

void TestPagePainter::footerBelowBodyBelowHeader()
{
    Job job;
    job.text = lines(70);
    job.header = QStringLiteral("HEAD");
    job.footer = QStringLiteral("FOOT");
    job.lineNumbers = true;
    const QString pdf = print(job);
    QCOMPARE(PdfReader::pageCount(pdf), 2);
    const QList<PdfReader::Word> words = PdfReader::words(pdf);
    for (int page = 1; page <= 2; ++page) {
        const QRectF head = PdfReader::find(words, page, QStringLiteral("HEAD")).box;
        const QRectF foot = PdfReader::find(words, page, QStringLiteral("FOOT")).box;
        QVERIFY(!head.isNull() && !foot.isNull());
        QVERIFY(qAbs(head.top() - 36 - documentMargin) < 1.5);
        // Header and footer take the full width: not shifted by the gutter.
        QVERIFY(qAbs(head.left() - 36 - documentMargin) < 1);
        QVERIFY(qAbs(foot.left() - 36 - documentMargin) < 1);
        for (const PdfReader::Word &word : words) {
            if (word.page != page || word.text == "HEAD" || word.text == "FOOT")
                continue;
            QVERIFY2(word.box.top() >= head.bottom() && word.box.bottom() <= foot.top(),
                     qPrintable(word.text));
        }
    }
    // The body leaves the footer its room: the footer ends inside the bottom
    // margin of an A4 page (842 points).
    for (int page = 1; page <= 2; ++page) {
        const QRectF foot = PdfReader::find(words, page, "FOOT").box;
        QVERIFY2(foot.bottom() <= 841.89 - 36, qPrintable(QString::number(foot.bottom())));
    }
    // The footer sits at the bottom of the last page too, not after its text.
    QCOMPARE(PdfReader::find(words, 2, "FOOT").box.top(), PdfReader::find(words, 1, "FOOT").box.top());
}

void TestPagePainter::emptyDocumentPrintsOnePage()
{
    Job job;
    job.lineNumbers = true;
    const QString pdf = print(job);
    QCOMPARE(PdfReader::pageCount(pdf), 1);
    QCOMPARE(PdfReader::text(pdf).simplified(), QStringLiteral("1:"));
}

// The gutter holds the largest number and two colons' width.
void TestPagePainter::gutterWidensAtTenParagraphs()
{
    Job job;
    job.lineNumbers = true;
    job.text = lines(9, QStringLiteral("word"));
    const QList<PdfReader::Word> nine = PdfReader::words(print(job, "nine.pdf"));
    job.text = lines(10, QStringLiteral("word"));
    const QList<PdfReader::Word> ten = PdfReader::words(print(job, "ten.pdf"));

    const qreal textNine = PdfReader::find(nine, 1, "word1").box.left();
    const qreal textTen = PdfReader::find(ten, 1, "word1").box.left();
    const QRectF numberNine = PdfReader::find(nine, 1, "9:").box;
    const QRectF numberTen = PdfReader::find(ten, 1, "10:").box;
    QVERIFY(!numberNine.isNull() && !numberTen.isNull());
    // One more digit, about a third of 12 pt wider; numbers right-aligned.
    QVERIFY2(textTen - textNine > 5 && textTen - textNine < 9,
             qPrintable(QString::number(textTen - textNine)));
    QVERIFY(numberNine.left() >= 36 - 0.5 && numberTen.left() >= 36 - 0.5);
    QVERIFY(numberTen.right() < textTen && numberNine.right() < textNine);
    QVERIFY(qAbs(PdfReader::find(ten, 1, "1:").box.right() - numberTen.right()) < 0.5);
}

void TestPagePainter::wrappedParagraphNumberedOnce()
{
    Job job;
    job.lineNumbers = true;
    job.text = QStringLiteral("alpha ").repeated(60) + QStringLiteral("\n\nomega");
    const QString text = PdfReader::text(print(job));
    QVERIFY(text.count(QStringLiteral("alpha")) == 60);
    QStringList numbers;
    const QRegularExpression number(QStringLiteral("\\b(\\d+):"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1);
    QCOMPARE(numbers, QStringList({"1", "2", "3"}));
}

void TestPagePainter::numbersFollowTheirParagraphs_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("flush"); // no document margin above and below the text
    QStringList longOnes;
    for (int i = 1; i <= 12; ++i)
        longOnes << QStringLiteral("p%1 ").arg(i) + QStringLiteral("filler ").repeated(9 * i);
    QStringList shortOnes;
    for (int i = 1; i <= 130; ++i)
        shortOnes << QStringLiteral("p%1").arg(i);
    QTest::newRow("long paragraphs over page breaks") << longOnes << QString() << QString() << false;
    QTest::newRow("lines with header") << shortOnes << QStringLiteral("HEAD") << QString() << false;
    QTest::newRow("lines with header and footer") << shortOnes << QStringLiteral("HEAD")
                                                  << QStringLiteral("FOOT\nFOOT") << false;
    // The first line takes a fallback font's taller glyphs: the lines after
    // it are lower, yet each still fits a page.
    QStringList tallFirst = shortOnes;
    tallFirst.first() += QStringLiteral(" \u4e2d\u6587");
    QTest::newRow("lines lower than the first") << tallFirst << QString() << QString() << false;
    // Each page's first line then starts exactly where the body of the page
    // before ends.
    QTest::newRow("paragraphs starting at the body's bottom") << shortOnes << QString() << QString() << true;
}

// Each number stands level with the first line of its paragraph, on the
// page where that line is, and only there; also for a paragraph that a page
// break pushed to the next page.
void TestPagePainter::numbersFollowTheirParagraphs()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(bool, flush);
    Job job;
    job.lineNumbers = true;
    job.text = paragraphs.join(QLatin1Char('\n'));
    job.header = header;
    job.footer = footer;
    job.noMarginAboveAndBelow = flush;
    const QString pdf = print(job);
    QVERIFY(PdfReader::pageCount(pdf) >= 2);
    const QList<PdfReader::Word> words = PdfReader::words(pdf);
    // A line just below a page's body is also in that page's file, cut off
    // by the clip but still read by pdftotext: below the page margin.
    const qreal bodyEnd = a4Height - job.margins.bottom();
    for (int i = 1; i <= paragraphs.size(); ++i) {
        const QString marker = QStringLiteral("p%1").arg(i);
        const QString number = QStringLiteral("%1:").arg(i);
        const auto first = std::find_if(words.begin(), words.end(), [&](const PdfReader::Word &word) {
            return word.text == marker && word.box.top() < bodyEnd;
        });
        QVERIFY2(first != words.end(), qPrintable(marker));
        const PdfReader::Word numbered = PdfReader::find(words, first->page, number);
        QVERIFY2(!numbered.box.isNull(), qPrintable(number));
        QVERIFY2(qAbs(numbered.box.top() - first->box.top()) < 2, qPrintable(number));
        QCOMPARE(std::count_if(words.begin(), words.end(),
                               [&](const PdfReader::Word &word) { return word.text == number; }),
                 1);
    }
}

void TestPagePainter::marginsPutTextInPlace_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QPointF>("points");
    QTest::newRow("point") << 1 << QMarginsF(36, 36, 36, 36) << QPointF(36, 36);
    QTest::newRow("inch") << 2 << QMarginsF(0.5, 1, 0.5, 0.5) << QPointF(36, 72);
    QTest::newRow("millimetre") << 0 << QMarginsF(25.4, 12.7, 10, 10) << QPointF(72, 36);
    QTest::newRow("pica") << 3 << QMarginsF(3, 6, 3, 3) << QPointF(36, 72);
    QTest::newRow("print pixel") << 6 << QMarginsF(600, 1200, 600, 600) << QPointF(36, 72);
    QTest::newRow("no margins") << 1 << QMarginsF(0, 0, 0, 0) << QPointF(0, 0);
    QTest::newRow("negative is none") << 1 << QMarginsF(-20, -1, 0, 0) << QPointF(0, 0);
}

// The printer places the painter's origin at the margins; nothing moves the
// text a second time.
void TestPagePainter::marginsPutTextInPlace()
{
    QFETCH(int, unit);
    QFETCH(QMarginsF, margins);
    QFETCH(QPointF, points);
    Job job;
    job.text = QStringLiteral("first\nsecond");
    job.unit = unit;
    job.margins = margins;
    const QList<PdfReader::Word> words = PdfReader::words(print(job));
    const QRectF first = PdfReader::find(words, 1, "first").box;
    QVERIFY(!first.isNull());
    QVERIFY2(qAbs(first.left() - points.x() - documentMargin) < 1,
             qPrintable(QString::number(first.left())));
    // The top of a word's box is its font's ascent above the baseline.
    QVERIFY2(first.top() - points.y() - documentMargin >= 0
                 && first.top() - points.y() - documentMargin < 4,
             qPrintable(QString::number(first.top())));

    // With line numbers, the text moves right by the gutter and the numbers
    // start at the margin.
    job.lineNumbers = true;
    const QList<PdfReader::Word> numbered = PdfReader::words(print(job, "numbered.pdf"));
    const QRectF number = PdfReader::find(numbered, 1, "1:").box;
    const QRectF shifted = PdfReader::find(numbered, 1, "first").box;
    QVERIFY(number.left() >= points.x() - 0.5);
    QVERIFY(number.right() < shifted.left());
    QVERIFY(shifted.left() - first.left() > 5 && shifted.left() - first.left() < 20);
}

void TestPagePainter::noRoomForALinePrintsNothing_data()
{
    const qreal infinity = std::numeric_limits<qreal>::infinity();
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("room");
    // A4 is 595 by 842 points; the text is 12 pt with a document margin of
    // about 3 points above and below.
    QTest::newRow("left and right wider than the page") << QMarginsF(400, 36, 400, 36) << 1 << "" << ""
                                                        << false;
    QTest::newRow("beyond the page") << QMarginsF(36, 5000, 36, 36) << 1 << "" << "" << false;
    QTest::newRow("infinite") << QMarginsF(36, infinity, 36, 36) << 1 << "" << "" << false;
    QTest::newRow("1e308 inches") << QMarginsF(1e308, 0.5, 0.5, 0.5) << 2 << "" << "" << false;
    QTest::newRow("99.99 inches typed") << QMarginsF(0.5, 0.5, 0.5, 99.99) << 2 << "" << "" << false;
    QTest::newRow("header taller than the page") << QMarginsF(36, 36, 36, 36) << 1
                                                 << QStringLiteral("head\n").repeated(80) << "" << false;
    QTest::newRow("a body lower than a line") << QMarginsF(36, 415, 36, 415) << 1 << "" << "" << false;
    QTest::newRow("header and footer fill the page") << QMarginsF(36, 36, 36, 36) << 1
                                                     << QStringLiteral("head\n").repeated(40)
                                                     << QStringLiteral("foot\n").repeated(40) << false;
    QTest::newRow("a body narrower than a character") << QMarginsF(294, 36, 294, 36) << 1 << "" << ""
                                                      << false;
    QTest::newRow("a body of a line or two") << QMarginsF(36, 395, 36, 395) << 1 << "" << "" << true;
    QTest::newRow("NaN is the least margin") << QMarginsF(qQNaN(), qQNaN(), qQNaN(), qQNaN()) << 2
                                             << "" << "" << true;
}

// Margins, a header and a footer that leave no room for a line print
// nothing rather than blank pages or lines cut off, and say why: the PDF a
// run refuses is not left behind. Where a line fits, every line prints.
void TestPagePainter::noRoomForALinePrintsNothing()
{
    QFETCH(QMarginsF, margins);
    QFETCH(int, unit);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(bool, room);
    Job job;
    job.text = lines(3);
    job.margins = margins;
    job.unit = unit;
    job.header = header;
    job.footer = footer;
    const QString pdf = print(job);
    QCOMPARE(lastNoRoom, !room);
    QVERIFY(!lastCancelled);
    if (!room) {
        QVERIFY(pdf.isEmpty());
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.pdf"))));
        return;
    }
    QVERIFY(!pdf.isEmpty());
    const QString printed = PdfReader::text(pdf).simplified();
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(printed.contains(QStringLiteral("line%1").arg(i)), qPrintable(printed));
}

// A range chosen somewhere must not drop pages: every page is painted.
void TestPagePainter::pageRangeDoesNotDropPages()
{
    const QString path = folder.filePath(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    QTextDocument text;
    text.setDefaultFont(textFont);
    text.setPlainText(lines(120));
    PagePainter painter(&printer);
    painter.setMargins(QMarginsF(36, 36, 36, 36), 1);
    QVERIFY(painter.paint(&text));
    QCOMPARE(PdfReader::pageCount(path), 3);
    QVERIFY(PdfReader::text(path, 1).contains(QStringLiteral("line1\n")));
}

void TestPagePainter::unwrappedTextStillWraps()
{
    Job job;
    job.wrap = QTextOption::NoWrap;
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("w%1").arg(i);
    job.text = words.join(QLatin1Char(' '));
    const QString text = PdfReader::text(print(job));
    for (const QString &word : words)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))),
                 qPrintable(word));
}

void TestPagePainter::unwritableFileReportsFailure()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("missing/folder/out.pdf")));
    QTextDocument text;
    text.setPlainText(QStringLiteral("text"));
    PagePainter painter(&printer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!painter.paint(&text));
}

void TestPagePainter::piecesPrintAsOneLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wrap");
    QStringList mixed;
    for (int i = 1; i <= 60; ++i) {
        // Now and then a paragraph of one to four pages.
        mixed << (i % 7 == 3 ? QStringLiteral("p%1 ").arg(i)
                                   + QStringLiteral("filler ").repeated(400 * (i % 4 + 1))
                             : QStringLiteral("p%1").arg(i));
    }
    QStringList tabbed;
    for (int i = 1; i <= 300; ++i)
        tabbed << (i % 5 == 0 ? QString() : QStringLiteral("t%1\t\tcolumn\t").arg(i).repeated(i % 9));
    QTest::newRow("lines") << lines(400) << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTest::newRow("paragraphs over pages") << mixed.join(QLatin1Char('\n'))
                                           << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTest::newRow("tabs and empty lines") << tabbed.join(QLatin1Char('\n'))
                                          << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTest::newRow("unwrapped") << mixed.join(QLatin1Char('\n')) << int(QTextOption::NoWrap);
}

// Laid out a page or so at a time, the text comes out word for word where
// one layout of the whole text puts it: the same pages, the same places,
// the same numbers beside the same lines.
void TestPagePainter::piecesPrintAsOneLayout()
{
    QFETCH(QString, text);
    QFETCH(int, wrap);
    Job job;
    job.text = text;
    job.wrap = QTextOption::WrapMode(wrap);
    job.header = QStringLiteral("__n__ of __N__");
    job.footer = QStringLiteral("FOOT");
    job.lineNumbers = true;
    job.pagesPerPiece = 1000000;
    const QString whole = print(job, "whole.pdf");
    job.pagesPerPiece = 1;
    const QString pieces = print(job, "pieces.pdf");
    QVERIFY(!whole.isEmpty() && !pieces.isEmpty());
    QVERIFY(PdfReader::pageCount(whole) >= 5);
    QCOMPARE(PdfReader::pageCount(pieces), PdfReader::pageCount(whole));
    const QList<PdfReader::Word> expected = PdfReader::words(whole);
    const QList<PdfReader::Word> words = PdfReader::words(pieces);
    QCOMPARE(words.size(), expected.size());
    for (int i = 0; i < words.size(); ++i) {
        const PdfReader::Word &word = words.at(i);
        const PdfReader::Word &want = expected.at(i);
        QVERIFY2(word.page == want.page && word.text == want.text
                     && qAbs(word.box.top() - want.box.top()) < 0.01
                     && qAbs(word.box.left() - want.box.left()) < 0.01,
                 qPrintable(QStringLiteral("%1 on page %2 at %3, not %4 on page %5 at %6")
                                .arg(word.text).arg(word.page).arg(word.box.top())
                                .arg(want.text).arg(want.page).arg(want.box.top())));
    }
}

// Beyond Qt's fixed-point limit of one layout, some 33 million
// device pixels: every line on its page, numbered, and the page count
// right. At eight times the printer's high resolution the limit lies at
// about 330 pages instead of 2,600.
void TestPagePainter::everyLineOfALongText()
{
    const int count = 25000;
    Job job;
    job.resolution = 9600;
    job.text = lines(count);
    job.header = QStringLiteral("page __n__ of __N__");
    job.lineNumbers = true;
    const QString pdf = print(job);
    QVERIFY(!pdf.isEmpty());
    const QString all = PdfReader::text(pdf);
    const QRegularExpression numbered(QStringLiteral("^ *(\\d+): line(\\d+)$"),
                                      QRegularExpression::MultilineOption);
    int expected = 1;
    for (auto it = numbered.globalMatch(all); it.hasNext(); ++expected) {
        const QRegularExpressionMatch match = it.next();
        QCOMPARE(match.captured(1).toInt(), expected);
        QCOMPARE(match.captured(2).toInt(), expected);
    }
    QCOMPARE(expected, count + 1);

    const QStringList firstPage = PdfReader::text(pdf, 1).split(QLatin1Char('\n')).filter(numbered);
    QVERIFY(firstPage.size() > 40);
    const int pages = (count + firstPage.size() - 1) / firstPage.size();
    QVERIFY(pages > 400);
    QCOMPARE(PdfReader::pageCount(pdf), pages);
    QVERIFY(PdfReader::text(pdf, pages).contains(QStringLiteral("page %1 of %1").arg(pages)));
}

void TestPagePainter::copiesWhenThePrinterMakesNone_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("one") << 1 << true << QList<int>{1, 2, 3};
    QTest::newRow("two collated") << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
    QTest::newRow("three uncollated") << 3 << false << QList<int>{1, 1, 1, 2, 2, 2, 3, 3, 3};
}

// A PDF file takes no copy count: the painter paints the copies, each page
// as it is in one copy.
void TestPagePainter::copiesWhenThePrinterMakesNone()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, order);
    Job job;
    job.text = lines(120);
    job.header = QStringLiteral("__n__ of __N__");
    job.lineNumbers = true;
    const QString single = print(job, "single.pdf");
    QCOMPARE(PdfReader::pageCount(single), 3);
    job.copies = copies;
    job.collate = collate;
    const QString pdf = print(job, "copies.pdf");
    QCOMPARE(PdfReader::pageCount(pdf), order.size());
    for (int page = 1; page <= order.size(); ++page)
        QCOMPARE(PdfReader::text(pdf, page), PdfReader::text(single, order.at(page - 1)));
}

void TestPagePainter::cancelledRunLeavesNoFile_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("never") << -1;
    QTest::newRow("while laying out") << 1;
    QTest::newRow("while painting") << 30;
    QTest::newRow("at the last page") << 1000;
}

// The progress climbs to the end of the run; a run cancelled on the way
// removes its file.
void TestPagePainter::cancelledRunLeavesNoFile()
{
    QFETCH(int, cancelAt);
    QList<int> reported;
    Job job;
    job.text = lines(2000);
    job.pagesPerPiece = 5;
    job.progress = [&](int permille) {
        reported << permille;
        return cancelAt < 0 || (cancelAt == 1000 ? permille < 1000 : reported.size() < cancelAt);
    };
    const QString pdf = print(job, "cancelled.pdf");
    QVERIFY(!reported.isEmpty());
    QVERIFY(std::is_sorted(reported.begin(), reported.end()));
    if (cancelAt < 0) {
        QVERIFY(!lastCancelled);
        QCOMPARE(reported.last(), 1000);
        QVERIFY(PdfReader::pageCount(pdf) > 30);
        return;
    }
    QVERIFY(lastCancelled);
    QVERIFY(pdf.isEmpty());
    QCOMPARE(reported.size(), cancelAt == 1000 ? reported.size() : cancelAt);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("cancelled.pdf"))));
}

TESSORA_TEST(TestPagePainter)
#include "tst_pagepainter.moc"
