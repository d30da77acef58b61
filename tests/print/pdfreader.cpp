/*
 * Runs poppler-utils programs on a PDF and parses what they print: pdfinfo for the page count,
 * pdftotext for layout text or word boxes, pdffonts for font names and pdftoppm for a page image.
 * Every call goes through run, which waits at most the test budget and returns an empty string on
 * a timeout or a nonzero exit. Each reader then gives its empty or not-found value: -1, empty text
 * or list, or a null image. find searches the list that words returns.
 */
#include "pdfreader.h"

#include "testbudget.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QDebug>

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(TestBudget::milliseconds()) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program),
                 process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // Replacing "&amp;" last keeps an escaped entity such as "&amp;lt;" as the literal "&lt;"
    // instead of turning it into "<".
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}
} // namespace

int PdfReader::pageCount(const QString &path)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfReader::text(const QString &path, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    // A page of 0 or below adds no -f/-l range, so every page is read; the trailing "-" sends the
    // output to standard output, where run collects it.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

QList<PdfReader::Word> PdfReader::words(const QString &path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path,
                                                            QStringLiteral("-")});
    // The "<page " alternative has no capture groups, so an empty first capture marks the start of
    // a new page rather than a word.
    const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    // The count starts at 0 and rises at each page tag, so the first page's words get page 1.
    int page = 0;
    for (QRegularExpressionMatchIterator it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words << Word{page, unescape(match.captured(5)), QRectF(topLeft, bottomRight)};
    }
    return words;
}

PdfReader::Word PdfReader::find(const QList<Word> &words, int page, const QString &text)
{
    for (const Word &word : words) {
        if (word.page == page && word.text == text)
            return word;
    }
    return Word{page, text, QRectF()};
}

QStringList PdfReader::fonts(const QString &path)
{
    QStringList names;
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    // Two heading lines, then one font per line, its name first.
    for (int i = 2; i < lines.size(); ++i) {
        // Taking the text up to the first space gives the name; the empty line after the final
        // newline gives an empty name and is skipped.
        const QString name = lines.at(i).section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QImage PdfReader::image(const QString &path, int page, int dotsPerPoint)
{
    // The folder and its file are removed when this function returns, but only after the returned
    // image has been loaded from it.
    QTemporaryDir folder;
    const QString stem = folder.filePath(QStringLiteral("page"));
    // -r is in dots per inch and a point is 1/72 inch, so a dotsPerPoint of 2 asks for 144.
    // -singlefile writes stem.png with no page-number suffix.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(72 * dotsPerPoint), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), QStringLiteral("-png"), path, stem});
    return QImage(stem + QStringLiteral(".png"));
}
