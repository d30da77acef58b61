// Measures the help page walk on Qt's largest documentation page against
// QTextDocument::setHtml of the same page in the same run. The page is made
// well-formed with tidy (-q -asxhtml -numeric -utf8) for the walk; setHtml
// reads the original. Both build into a document that is not laid out; the
// layout of each at a width of 800 pixels is timed apart. The figures are
// those of the fastest of several runs; the target is a walk no slower than
// three times setHtml.
//
//
// With --paragraphs N or --rows N the page is made instead: N paragraphs,
// or a table of N rows of two cells. It is XHTML already, so both read the
// same text. Such pages show how the build grows with the size of a page.
//
//   tessora-helprender-bench [--runs N] [--paragraphs N | --rows N] [page.html]
#include "tessorahelpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>

#include <cstdio>

namespace {

QString largestDocPage()
{
    QString largest;
    QDirIterator it(QStringLiteral("/usr/share/qt5/doc"), {QStringLiteral("*.html")}, QDir::Files,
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

QString madePage(int paragraphs, int rows)
{
    QString body;
    for (int i = 0; i < paragraphs; ++i)
        body += QStringLiteral("<p>Paragraph %1 of the page, with a few words in it.</p>\n").arg(i);
    if (rows > 0) {
        body += QStringLiteral("<table>\n");
        for (int i = 0; i < rows; ++i)
            body += QStringLiteral("<tr><td>Row %1</td><td>a few words in it</td></tr>\n").arg(i);
        body += QStringLiteral("</table>\n");
    }
    return QStringLiteral("<html><head><title>made</title></head><body>\n") + body
           + QStringLiteral("</body></html>\n");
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runs = 5;
    int paragraphs = 0;
    int rows = 0;
    QString page;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--paragraphs") && i + 1 < args.size())
            paragraphs = qMax(0, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--rows") && i + 1 < args.size())
            rows = qMax(0, args.at(++i).toInt());
        else
            page = args.at(i);
    }
    QString original;
    QString xhtml;
    if (paragraphs > 0 || rows > 0) {
        xhtml = original = madePage(paragraphs, rows);
        page = QStringLiteral("made: %1 paragraphs, %2 rows").arg(paragraphs).arg(rows);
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

    double walkBest = 1e300;
    double htmlBest = 1e300;
    double walkLayout = 0;
    double htmlLayout = 0;
    int blocks = 0;
    for (int i = 0; i < runs; ++i) {
        {
            TessoraHelpViewer viewer;
            QElapsedTimer timer;
            timer.start();
            viewer.setHtmlPage(xhtml);
            walkBest = qMin(walkBest, timer.nsecsElapsed() / 1e6);
            blocks = viewer.document()->blockCount();
            if (i == 0)
                walkLayout = layoutTime(viewer.document());
        }
        {
            QTextDocument document;
            QElapsedTimer timer;
            timer.start();
            document.setHtml(original);
            htmlBest = qMin(htmlBest, timer.nsecsElapsed() / 1e6);
            if (i == 0)
                htmlLayout = layoutTime(&document);
        }
    }

    std::printf("page: %s (%lld bytes, %lld tidied; %d blocks built)\n", qPrintable(page),
                static_cast<long long>(original.toUtf8().size()), static_cast<long long>(xhtml.toUtf8().size()),
                blocks);
    std::printf("setHtmlPage (tidied):        %8.1f ms\n", walkBest);
    std::printf("QTextDocument::setHtml:      %8.1f ms\n", htmlBest);
    std::printf("ratio:                       %8.2f x (target 3)\n", walkBest / htmlBest);
    std::printf("layout at 800 px, walk:      %8.1f ms\n", walkLayout);
    std::printf("layout at 800 px, setHtml:   %8.1f ms\n", htmlLayout);
    return 0;
}
