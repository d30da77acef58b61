#ifndef PDFREADER_H
#define PDFREADER_H

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// Reads a printed PDF back through poppler-utils, an oracle independent of
// Qt, which wrote it. Positions are in points from the page's top
// left corner.
namespace PdfReader {

struct Word
{
    int page; // 1-based
    QString text;
    QRectF box;
};

int pageCount(const QString &path);
// pdftotext -layout of one page (1-based), or of every page for 0.
QString text(const QString &path, int page = 0);
QList<Word> words(const QString &path);
// The first word on `page` whose text is `text`; a null box when none.
Word find(const QList<Word> &words, int page, const QString &text);
// Names of the fonts the PDF uses (pdffonts).
QStringList fonts(const QString &path);
// One page (1-based) as pdftoppm renders it at `dotsPerPoint` pixels to the
// point; a null image when it cannot.
QImage image(const QString &path, int page, int dotsPerPoint);

} // namespace PdfReader

#endif // PDFREADER_H
