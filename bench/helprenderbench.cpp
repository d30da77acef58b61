// Measures the help page walk on Qt's largest documentation page against
// QTextDocument::setHtml of the same page in the same run. The page is made
// well-formed with tidy (-q -asxhtml -numeric -utf8) for the walk; setHtml
// reads the original. Both build into a document that is not laid out; the
// layout of each at a width of 800 pixels is timed apart. The two run in
// turns; the figures are the median and the minimum of each, as ratios of
// the walk against setHtml; the target is a walk no slower than three times
// setHtml. The walk's document is also copied as its bare structure (its
// frames, tables and text, no other format) and laid out: the layout's
// ratio splits into what the walk's formats add to the structure and what
// the structure, lists and boxes drawn as tables, costs beyond setHtml's.
// With --paragraphs N, --rows N, --blockquotes N, --lists N, --divs N or
// --attributes N the page is made instead: N paragraphs, a table of N rows
// of two cells, N blockquotes, N lists or N bordered divs nested in one
// another, each level with a line of its own, or one paragraph with N
// attributes. It is XHTML already, so both read the same text. Such pages
// show how the build and the layout grow with the size of a page and with
// the depth of its boxes, and what a page past the walk's limits costs. A
// member list of Qt's documentation, such as qtcore/qstring-members.html,
// is read as any other named page.
//
//   tessora-helprender-bench [--runs N] [--paragraphs N] [--rows N]
//                            [--blockquotes N] [--lists N] [--divs N]
//                            [--attributes N] [page.html]
#include "benchoptions.h"
#include "benchprocess.h"
#include "systempaths.h"
#include "tessorahelpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>
#include <functional>


namespace {

QString largestDocPage()
{
    QString largest;
    QDirIterator it(SystemPaths::qtDocs(), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        if (largest.isEmpty() || QFileInfo(page).size() > QFileInfo(largest).size())
            largest = page;
    }
    return largest;
}

QString tidied(const QString &page)
{
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-asxhtml"),
                                       QStringLiteral("-numeric"), QStringLiteral("-utf8"), page});
    tidy.waitForFinished(60000);
    return QString::fromUtf8(tidy.readAllStandardOutput());
}

// What a made page holds; each count may be 0.
struct MadeCounts
{
    int paragraphs = 0;
    int rows = 0;
    int blockquotes = 0;
    int lists = 0;
    int divs = 0;
    int attributes = 0;

    bool any() const
    {
        return paragraphs > 0 || rows > 0 || blockquotes > 0 || lists > 0 || divs > 0 || attributes > 0;
    }
    QString text() const
    {
        return QStringLiteral("made: %1 paragraphs, %2 rows, %3 nested blockquotes, %4 nested lists, "
                              "%5 nested bordered divs, a paragraph of %6 attributes")
            .arg(paragraphs)
            .arg(rows)
            .arg(blockquotes)
            .arg(lists)
            .arg(divs)
            .arg(attributes);
    }
};

QString madePage(const MadeCounts &counts)
{
    QString body;
    for (int i = 0; i < counts.paragraphs; ++i)
        body += QStringLiteral("<p>Paragraph %1 of the page, with a few words in it.</p>\n").arg(i);
    if (counts.rows > 0) {
        body += QStringLiteral("<table>\n");
        for (int i = 0; i < counts.rows; ++i)
            body += QStringLiteral("<tr><td>Row %1</td><td>a few words in it</td></tr>\n").arg(i);
        body += QStringLiteral("</table>\n");
    }
    for (int i = 0; i < counts.blockquotes; ++i)
        body += QStringLiteral("<blockquote><p>Quote level %1, with a few words in it.</p>\n").arg(i);
    body += QStringLiteral("</blockquote>").repeated(counts.blockquotes);
    for (int i = 0; i < counts.lists; ++i)
        body += QStringLiteral("<ul><li>Item level %1, with a few words in it.\n").arg(i);
    body += QStringLiteral("</li></ul>").repeated(counts.lists);
    for (int i = 0; i < counts.divs; ++i)
        body += QStringLiteral("<div style=\"border: 1px solid #808080\">Box level %1\n").arg(i);
    body += QStringLiteral("</div>").repeated(counts.divs);
    if (counts.attributes > 0) {
        body += QStringLiteral("<p");
        for (int i = 0; i < counts.attributes; ++i)
            body += QStringLiteral(" a%1=\"v\"").arg(i);
        body += QStringLiteral(">x</p>\n");
    }
    return QStringLiteral("<html><head><title>made</title></head><body>\n") + body
           + QStringLiteral("</body></html>\n");
}

// The view lays its document out again at its own width whenever a scroll
// bar comes or goes; with them off, the walk's document is laid out once at
// 800 px, as setHtml's is.
void keepScrollBarsOff(TessoraHelpViewer &viewer)
{
    viewer.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewer.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The bare structure of a built page: its frames and tables (rows,
// columns, border, cell padding and spacing), its blocks and their text,
// built with QTextCursor into a document of its own without any other
// format. What the page costs beyond it is what its formats add; what the
// structure costs beyond setHtml's is the walk's way of drawing lists and
// boxes as tables, which stays.
void copyFrameContent(QTextFrame::iterator it, QTextFrame::iterator end, QTextCursor &to);

void copyFrame(QTextFrame *frame, QTextCursor &to)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        QTextTableFormat format;
        format.setBorder(table->format().border());
        format.setCellPadding(table->format().cellPadding());
        format.setCellSpacing(table->format().cellSpacing());
        QTextTable *copy = to.insertTable(table->rows(), table->columns(), format);
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;
                QTextCursor inside = copy->cellAt(row, column).firstCursorPosition();
                copyFrameContent(cell.begin(), cell.end(), inside);
            }
        }
        to = copy->lastCursorPosition();
    } else {
        QTextFrame *copy = to.insertFrame(QTextFrameFormat());
        QTextCursor inside = copy->firstCursorPosition();
        copyFrameContent(frame->begin(), frame->end(), inside);
        to = copy->lastCursorPosition();
    }
    to.movePosition(QTextCursor::NextBlock);
}

void copyFrameContent(QTextFrame::iterator it, QTextFrame::iterator end, QTextCursor &to)
{
    bool first = true;
    for (; it != end; ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            copyFrame(child, to);
        } else {
            if (!first)
                to.insertBlock();
            to.insertText(it.currentBlock().text());
        }
        first = false;
    }
}

double layoutTime(QTextDocument *document);

// Builds the bare structure of `page` into `bare`; the time it took in ms.
double bareStructure(QTextDocument *page, QTextDocument *bare)
{
    QElapsedTimer timer;
    timer.start();
    QTextCursor to(bare);
    copyFrameContent(page->rootFrame()->begin(), page->rootFrame()->end(), to);
    return timer.nsecsElapsed() / 1e6;
}

double layoutTime(QTextDocument *document)
{
    QElapsedTimer timer;
    timer.start();
    document->setTextWidth(800);
    document->documentLayout()->documentSize();
    document->pageCount();
    return timer.nsecsElapsed() / 1e6;
}

// The reading set: real documentation pages of qtbase5-doc-html and
// qt5-doc-html, the largest among them. Each is built and laid out at
// 800 px by the walk (the tidied page) and by setHtml (the original), both
// documents with the same style sheet; each page's figures are medians of
// the runs, and the ratios are the walk's build and layout against
// setHtml's, of the medians and of the minimums. Target: 3 for every page.
//
//   tessora-helprender-bench --set [--runs N] [--sheet StyleSheet.txt] [page.html...]
const char *const readingSet[] = {
    "qtdoc/functions.html",        "qtcore/qt.html",
    "qtcore/qstring.html",         "qtwidgets/qwidget.html",
    "qtgui/qpainter.html",         "qtcore/qobject.html",
    "qtdoc/classes.html",          "qtgui/qtextdocument.html",
    "qtwidgets/qtextedit.html",    "qtdoc/qmltypes.html",
    "qtsql/qsqlquery.html",        "qtcore/containers.html",
    "qtcore/qtcore-module.html",   "qtwidgets/qtwidgets-tutorials-notepad-example.html",
    "qtdoc/obsoleteclasses.html",  "qtnetwork/qtnetwork-index.html",
};

// Each run's build and layout time of one side, in ms.
struct SetFigures
{
    QVector<double> build;
    QVector<double> layout;
    QVector<double> total;

    void add(double buildMs, double layoutMs)
    {
        build << buildMs;
        layout << layoutMs;
        total << buildMs + layoutMs;
    }
};

int runSet(const BenchOptions &options)
{
    const int runs = options.number("--runs", 2, 1);
    const QString sheet = options.text("--sheet");
    QStringList pages = options.plain();
    QString css;
    if (!sheet.isEmpty()) {
        QFile file(sheet);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the sheet %s\n", qPrintable(sheet));
            return 1;
        }
        css = QString::fromUtf8(file.readAll());
    }
    if (pages.isEmpty()) {
        for (const char *name : readingSet)
            pages << SystemPaths::qtDocs(QLatin1String(name));
    }
    std::printf("%-52s %9s %9s %9s %9s %7s %7s %s\n", "page", "walk", "layout", "setHtml", "layout",
                "median", "minimum", "target 3");
    double worst = 0;
    for (const QString &page : qAsConst(pages)) {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("%-52s missing\n", qPrintable(page));
            continue;
        }
        const QString original = QString::fromUtf8(file.readAll());
        const QString xhtml = tidied(page);
        SetFigures walk;
        SetFigures html;
        for (int i = 0; i < runs; ++i) {
            {
                TessoraHelpViewer viewer;
                keepScrollBarsOff(viewer);
                viewer.document()->setDefaultStyleSheet(css);
                QElapsedTimer timer;
                timer.start();
                viewer.setHtmlPage(xhtml);
                const double build = timer.nsecsElapsed() / 1e6;
                walk.add(build, layoutTime(viewer.document()));
            }
            {
                QTextDocument document;
                document.setDefaultStyleSheet(css);
                QElapsedTimer timer;
                timer.start();
                document.setHtml(original);
                const double build = timer.nsecsElapsed() / 1e6;
                html.add(build, layoutTime(&document));
            }
        }
        using BenchProcess::median;
        using BenchProcess::minimum;
        const double ratio = median(walk.total) / median(html.total);
        worst = qMax(worst, ratio);
        std::printf("%-52s %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f %s\n",
                    qPrintable(page.section(QLatin1Char('/'), -2)), median(walk.build),
                    median(walk.layout), median(html.build), median(html.layout), ratio,
                    minimum(walk.total) / minimum(html.total), ratio <= 3 ? "met" : "MISSED");
        std::fflush(stdout);
    }
    std::printf("worst median ratio: %.2f x, %s; times in ms, medians of %d runs\n", worst,
                qPrintable(BenchProcess::verdict(worst, 3)), runs);
    return 0;
}

// Big tables, many anchors and text in nested boxes, each page built and
// laid out at 800 px by the walk and by setHtml, each run of each side in a
// process of its own, so that the memory is what a user's process holds: the
// peak resident size of that process (VmHWM), and its growth over the
// resident size the process had before the page (the program and the page's
// text, alike for both sides). Targets: a table or a page of anchors within
// 3 times setHtml's time and memory growth at every size, its time per cell
// (per anchor) at the largest size within 1.5 times that at the smallest
// (linear growth); text in boxes within 3 times setHtml's time plus 50 ms at
// every depth the walk draws as frames; text in 1 to 6 nested lists, and the
// member list of QString (tidied, read by both sides), within 3 times
// setHtml's time, each level of lists adding at most a constant (no step
// from one depth to the next over half the walk's time at depth 1). With
// --sheet FILE both sides read the pages with that style sheet.
//
// --scale makes the tables and anchor pages smaller; --case TEXT measures
// only the pages whose name holds the text, --side walk or --side html only
// one side. A profiler runs one side of one page on its own with
// --growth-child INDEX walk|html (INDEX as --list-cases numbers them).
//
//   tessora-helprender-bench --growth [--runs N] [--scale PERCENT] [--case TEXT]
//                            [--side walk|html] [--sheet FILE] [--list-cases]
struct GrowthCase
{
    QString label;
    // Made only in the child that measures it: the text of every page, some
    // of them megabytes, would be in each process's memory before its page,
    // and the heap their making leaves would serve the page's own
    // allocations.
    std::function<QString()> page;
    QString series;      // pages of one shape in growing sizes; empty for boxes
    int cells = 0;       // a table's cells or a page's anchors; 0 for boxes
    bool memory = false; // whether memory has a target
};

// A table of `rows` rows of `columns` cells, each cell a few words.
QString tablePage(int rows, int columns)
{
    QString body;
    body.reserve(rows * columns * 24);
    body += QStringLiteral("<table>\n");
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            body += QStringLiteral("<td>cell %1 %2</td>").arg(r).arg(c);
        body += QStringLiteral("</tr>\n");
    }
    body += QStringLiteral("</table>\n");
    return QStringLiteral("<html><head><title>table</title></head><body>\n") + body
           + QStringLiteral("</body></html>\n");
}

// `count` paragraphs, each opening with an anchor named by id, or by name
// and id together as tidy writes them.
QString anchorPage(int count, bool withName)
{
    QString body;
    body.reserve(count * 48);
    for (int i = 0; i < count; ++i) {
        const QString names = withName ? QStringLiteral("name=\"i%1\" id=\"i%1\"").arg(i)
                                       : QStringLiteral("id=\"i%1\"").arg(i);
        body += QStringLiteral("<p><a %1>a%2</a> text</p>\n").arg(names).arg(i);
    }
    return QStringLiteral("<html><head><title>anchors</title></head><body>\n") + body
           + QStringLiteral("</body></html>\n");
}

// 1,000 paragraphs inside `depth` nested boxes: bordered divs, or items
// of lists.
QString boxedPage(int depth, bool lists)
{
    QString paragraphs;
    for (int i = 0; i < 1000; ++i)
        paragraphs += QStringLiteral("<p>Paragraph %1 of the page, with a few words in it.</p>\n").arg(i);
    const QString open = lists ? QStringLiteral("<ul><li>")
                               : QStringLiteral("<div style=\"border: 1px solid #808080; padding: 2px\">");
    const QString close = lists ? QStringLiteral("</li></ul>") : QStringLiteral("</div>");
    return QStringLiteral("<html><head><title>boxes</title></head><body>\n") + open.repeated(depth)
           + paragraphs + close.repeated(depth) + QStringLiteral("</body></html>\n");
}

QVector<GrowthCase> growthCases(int scale)
{
    const auto scaled = [scale](int count) { return qMax(1, count * scale / 100); };
    QVector<GrowthCase> cases;
    const QString oneRow = QStringLiteral("1 row");
    for (int cells : {10000, 30000, 100000}) {
        const int n = scaled(cells);
        cases.append({QStringLiteral("1 row of %1 cells").arg(n), [n] { return tablePage(1, n); }, oneRow, n, true});
    }
    const QString rows2 = QStringLiteral("rows of 2 cells");
    for (int rows : {1000, 10000, 30000, 100000}) {
        const int n = scaled(rows);
        cases.append({QStringLiteral("%1 rows of 2 cells").arg(n), [n] { return tablePage(n, 2); }, rows2, 2 * n,
                      true});
    }
    for (const bool withName : {false, true}) {
        const QString series = withName ? QStringLiteral("anchors, name and id") : QStringLiteral("anchors, id");
        for (int count : {2000, 8000}) {
            const int n = scaled(count);
            cases.append({QStringLiteral("%1 %2").arg(n).arg(series), [n, withName] { return anchorPage(n, withName); },
                          series, n, true});
        }
    }
    for (int depth = 0; depth < 7; ++depth)
        cases.append({QStringLiteral("1000 paragraphs in %1 bordered divs").arg(depth),
                      [depth] { return boxedPage(depth, false); }, QString(), 0, false});
    for (int depth = 1; depth < 7; ++depth)
        cases.append({QStringLiteral("1000 paragraphs in %1 nested lists").arg(depth),
                      [depth] { return boxedPage(depth, true); }, QString(), 0, false});
    cases.append({QStringLiteral("member list qstring-members (tidied)"),
                  [] { return tidied(SystemPaths::qtDocs(QStringLiteral("qtcore/qstring-members.html"))); }, QString(),
                  0, false});
    return cases;
}

// Build and layout times of one side in ms; the process's resident size
// before the page and its peak, in KiB.
struct GrowthRun
{
    double build = 0;
    double layout = 0;
    qint64 startKb = 0;
    qint64 peakKb = 0;

    double growthMb() const { return (peakKb - startKb) / 1024.0; }
};

// One side of one page, in this process (a child of runGrowth).
GrowthRun measureSide(const QString &page, bool walk, const QString &css)
{
    GrowthRun run;
    run.startKb = BenchProcess::statusKb("VmRSS:");
    QElapsedTimer timer;
    if (walk) {
        TessoraHelpViewer viewer;
        keepScrollBarsOff(viewer);
        viewer.document()->setDefaultStyleSheet(css);
        timer.start();
        viewer.setHtmlPage(page);
        run.build = timer.nsecsElapsed() / 1e6;
        run.layout = layoutTime(viewer.document());
    } else {
        QTextDocument document;
        document.setDefaultStyleSheet(css);
        timer.start();
        document.setHtml(page);
        run.build = timer.nsecsElapsed() / 1e6;
        run.layout = layoutTime(&document);
    }
    run.peakKb = BenchProcess::statusKb("VmHWM:");
    return run;
}

// The child: measures one side of one page and prints its figures.
// "--growth-child INDEX SIDE": the side is the first plain argument.
int runGrowthChild(const BenchOptions &options, int scale)
{
    const QString side = options.plain().value(0);
    if (side.isEmpty())
        return 2;
    const QVector<GrowthCase> cases = growthCases(scale);
    const int index = options.number("--growth-child", -1);
    if (index < 0 || index >= cases.size())
        return 2;
    QString css;
    if (options.has("--sheet")) {
        QFile sheet(options.text("--sheet"));
        if (sheet.open(QIODevice::ReadOnly))
            css = QString::fromUtf8(sheet.readAll());
    }
    const GrowthRun run = measureSide(cases.at(index).page(), side == QLatin1String("walk"), css);
    std::printf("%f %f %lld %lld\n", run.build, run.layout, static_cast<long long>(run.startKb),
                static_cast<long long>(run.peakKb));
    return 0;
}

GrowthRun measureInChild(int index, const QString &side, int scale, const QString &sheet)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments = {QStringLiteral("--growth-child"), QString::number(index), side,
                             QStringLiteral("--scale"),        QString::number(scale), QStringLiteral("-platform"),
                             QStringLiteral("offscreen")};
    if (!sheet.isEmpty())
        arguments << QStringLiteral("--sheet") << sheet;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    GrowthRun run;
    if (figures.size() == 4) {
        run.build = figures.at(0).toDouble();
        run.layout = figures.at(1).toDouble();
        run.startKb = figures.at(2).toLongLong();
        run.peakKb = figures.at(3).trimmed().toLongLong();
    }
    return run;
}

int growthScale(const BenchOptions &options)
{
    return qBound(1, options.number("--scale", 100), 100);
}

int runGrowth(const BenchOptions &options)
{
    const int runs = options.number("--runs", 3, 1);
    const QString only = options.text("--case");
    const QString side = options.text("--side");
    const QString sheet = options.text("--sheet");
    const int scale = growthScale(options);
    const QVector<GrowthCase> cases = growthCases(scale);
    if (options.has("--list-cases")) {
        for (int i = 0; i < cases.size(); ++i)
            std::printf("%d %s\n", i, qPrintable(cases.at(i).label));
        return 0;
    }

    std::printf("%-36s %8s %8s %7s %7s %8s %8s %7s %7s %6s %6s %7s\n", "page", "walk", "layout", "peak",
                "growth", "setHtml", "layout", "peak", "growth", "time", "memory", "target");
    bool allMet = true;
    // Time per cell of the smallest and the largest page of each series.
    QHash<QString, QPair<double, double>> perCell;
    // The same of setHtml, shown beside it: Qt's layout of a big table
    // grows faster than its size on either side.
    QHash<QString, QPair<double, double>> htmlPerCell;
    QStringList seriesOrder;
    // The walk's time at each depth of nested lists, 1 to 6.
    QVector<double> listTotals;
    for (int index = 0; index < cases.size(); ++index) {
        const GrowthCase &growth = cases.at(index);
        if (!growth.label.contains(only))
            continue;
        QVector<double> walkTotal, htmlTotal, walkBuild, walkLayout, htmlBuild, htmlLayout;
        QVector<double> walkPeak, htmlPeak, walkGrowth, htmlGrowth;
        for (int i = 0; i < runs; ++i) {
            const GrowthRun walk = side == QLatin1String("html") ? GrowthRun()
                                                                 : measureInChild(index, QStringLiteral("walk"), scale, sheet);
            const GrowthRun html = side == QLatin1String("walk") ? GrowthRun()
                                                                 : measureInChild(index, QStringLiteral("html"), scale, sheet);
            walkBuild << walk.build;
            walkLayout << walk.layout;
            walkTotal << walk.build + walk.layout;
            walkPeak << walk.peakKb / 1024.0;
            walkGrowth << walk.growthMb();
            htmlBuild << html.build;
            htmlLayout << html.layout;
            htmlTotal << html.build + html.layout;
            htmlPeak << html.peakKb / 1024.0;
            htmlGrowth << html.growthMb();
        }
        using BenchProcess::median;
        const double timeRatio = median(walkTotal) / median(htmlTotal);
        const double memoryRatio = median(walkGrowth) / qMax(1.0, median(htmlGrowth));
        bool met = false;
        QString target;
        if (growth.cells > 0) {
            met = timeRatio <= 3 && memoryRatio <= 3;
            target = QStringLiteral("3, 3");
            const double cellTime = median(walkTotal) / growth.cells;
            const double htmlCellTime = median(htmlTotal) / growth.cells;
            if (!htmlPerCell.contains(growth.series))
                htmlPerCell.insert(growth.series, {htmlCellTime, htmlCellTime});
            htmlPerCell[growth.series].second = htmlCellTime;
            if (!perCell.contains(growth.series)) {
                seriesOrder << growth.series;
                perCell.insert(growth.series, {cellTime, cellTime});
            }
            perCell[growth.series].second = cellTime;
        } else if (growth.label.contains(QLatin1String("nested lists"))
                   || growth.label.startsWith(QLatin1String("member list"))) {
            met = timeRatio <= 3;
            target = QStringLiteral("3");
            if (growth.label.contains(QLatin1String("nested lists")))
                listTotals.append(median(walkTotal));
        } else {
            met = median(walkTotal) <= 3 * median(htmlTotal) + 50;
            target = QStringLiteral("3 + 50 ms");
        }
        allMet = allMet && met;
        std::printf("%-36s %8.1f %8.1f %7.1f %7.1f %8.1f %8.1f %7.1f %7.1f %6.2f %6.2f %7s %s\n",
                    qPrintable(growth.label), median(walkBuild), median(walkLayout), median(walkPeak),
                    median(walkGrowth), median(htmlBuild), median(htmlLayout), median(htmlPeak),
                    median(htmlGrowth), timeRatio, growth.memory ? memoryRatio : 0.0, qPrintable(target),
                    met ? "met" : "MISSED");
        std::fflush(stdout);
    }
    // Linear growth: the time per cell of the largest page of a series
    // against its smallest.
    for (const QString &series : qAsConst(seriesOrder)) {
        const double growthRatio = perCell.value(series).second / perCell.value(series).first;
        const bool met = growthRatio <= 1.5;
        allMet = allMet && met;
        const double htmlGrowthRatio = htmlPerCell.value(series).second / htmlPerCell.value(series).first;
        std::printf("%s: time per cell at the largest size against the smallest: %.2f (target 1.5) %s; "
                    "setHtml's: %.2f\n",
                    qPrintable(series), growthRatio, met ? "met" : "MISSED", htmlGrowthRatio);
    }
    // Each level of nested lists adds at most a constant: no step from one
    // depth to the next costs more than half the page with one list.
    if (listTotals.size() == 6) {
        double worst = 0;
        for (int i = 1; i < listTotals.size(); ++i)
            worst = qMax(worst, (listTotals.at(i) - listTotals.at(i - 1)) / listTotals.at(0));
        const bool met = worst <= 0.5;
        allMet = allMet && met;
        std::printf("nested lists: the largest step from one depth to the next against the walk's time at "
                    "depth 1: %.2f (target 0.5) %s\n",
                    worst, met ? "met" : "MISSED");
    }
    std::printf("times in ms, memory in MiB (the peak resident size of each side's own process, and its "
                "growth over the process before the page; the memory ratio is of the growths), medians of "
                "%d runs; ratios walk against setHtml: %s\n",
                runs, allMet ? "all met" : "some MISSED");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BenchOptions options({QStringLiteral("--set"), QStringLiteral("--growth"), QStringLiteral("--list-cases")});
    if (options.has("--set"))
        return runSet(options);
    if (options.has("--growth-child"))
        return runGrowthChild(options, growthScale(options));
    if (options.has("--growth"))
        return runGrowth(options);
    const int runs = options.number("--runs", 5, 1);
    MadeCounts counts;
    counts.paragraphs = options.number("--paragraphs", counts.paragraphs, 0);
    counts.rows = options.number("--rows", counts.rows, 0);
    counts.blockquotes = options.number("--blockquotes", counts.blockquotes, 0);
    counts.lists = options.number("--lists", counts.lists, 0);
    counts.divs = options.number("--divs", counts.divs, 0);
    counts.attributes = options.number("--attributes", counts.attributes, 0);
    QString page = options.plain().value(options.plain().size() - 1);
    QString original;
    QString xhtml;
    if (counts.any()) {
        xhtml = original = madePage(counts);
        page = counts.text();
    } else {
        if (page.isEmpty())
            page = largestDocPage();
        QFile file(page);
        if (page.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no page to read (install qtbase5-doc-html or name one)\n");
            return 1;
        }
        original = QString::fromUtf8(file.readAll());
        xhtml = tidied(page);
        if (xhtml.isEmpty()) {
            std::fprintf(stderr, "tidy gave nothing for %s\n", qPrintable(page));
            return 1;
        }
    }

    SetFigures walk;
    SetFigures html;
    SetFigures bare;
    int blocks = 0;
    for (int i = 0; i < runs; ++i) {
        {
            TessoraHelpViewer viewer;
            keepScrollBarsOff(viewer);
            QElapsedTimer timer;
            timer.start();
            viewer.setHtmlPage(xhtml);
            const double build = timer.nsecsElapsed() / 1e6;
            blocks = viewer.document()->blockCount();
            walk.add(build, layoutTime(viewer.document()));
            QTextDocument structure;
            structure.setDefaultFont(viewer.document()->defaultFont());
            const double structureBuild = bareStructure(viewer.document(), &structure);
            bare.add(structureBuild, layoutTime(&structure));
        }
        {
            QTextDocument document;
            QElapsedTimer timer;
            timer.start();
            document.setHtml(original);
            const double build = timer.nsecsElapsed() / 1e6;
            html.add(build, layoutTime(&document));
        }
    }

    using BenchProcess::targetLine;
    std::printf("page: %s (%lld bytes, %lld tidied; %d blocks built), %d runs\n", qPrintable(page),
                static_cast<long long>(original.toUtf8().size()), static_cast<long long>(xhtml.toUtf8().size()),
                blocks, runs);
    std::printf("%s\n", qPrintable(targetLine(QStringLiteral("setHtmlPage (tidied), against QTextDocument::setHtml"),
                                              walk.build, html.build, 3, QStringLiteral("ms"))));
    std::printf("%s\n", qPrintable(targetLine(QStringLiteral("layout at 800 px, walk against setHtml"),
                                              walk.layout, html.layout, 3, QStringLiteral("ms"))));
    std::printf("%s\n", qPrintable(targetLine(QStringLiteral("build and layout, walk against setHtml"),
                                              walk.total, html.total, 3, QStringLiteral("ms"))));
    // What cannot go: the page's own frames and tables, laid out bare. No
    // target: the figures say how much of the layout's ratio is the
    // structure's and how much the formats'.
    using BenchProcess::ratioLine;
    std::printf("%s\n", qPrintable(ratioLine(QStringLiteral("layout at 800 px, walk against its bare structure"),
                                             walk.layout, bare.layout)));
    std::printf("%s\n", qPrintable(ratioLine(QStringLiteral("layout at 800 px, the bare structure against setHtml"),
                                             bare.layout, html.layout)));
    std::printf("the bare structure: the walk's frames, tables (rows, columns, border, cell padding and "
                "spacing) and text, built with QTextCursor in %.1f ms (median) with no other format\n",
                BenchProcess::median(bare.build));
    return 0;
}
