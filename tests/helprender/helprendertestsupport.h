#ifndef HELPRENDERTESTSUPPORT_H
#define HELPRENDERTESTSUPPORT_H

#include "../helpviewer/helpviewertestaccess.h"
#include "testbudget.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTextTable>

// Builds pages the way the help window does: the page's style sheet on the
// document, then the page.
namespace HelpRenderTest {

inline void render(TessoraHelpViewer &viewer, const QString &page, const QString &css = QString())
{
    viewer.document()->setDefaultStyleSheet(css);
    viewer.setHtmlPage(page);
}

// The text of each block the reader sees, in order; the list markers
// (the first column of a list's table) left out. A table inside an item
// carries its list's key too, but not the list's name.
inline QStringList readerBlocks(TessoraHelpViewer &viewer)
{
    HelpViewerTestAccess access(viewer);
    QStringList blocks;
    for (QTextBlock block = viewer.document()->firstBlock(); block.isValid(); block = block.next()) {
        QTextTable *table = QTextCursor(block).currentTable();
        const QString tag = table ? viewer.frameTagName(table->format()) : QString();
        if (table && access.listData().contains(viewer.listDataKey(table->format()))
            && (tag == QLatin1String("ul") || tag == QLatin1String("ol"))
            && table->cellAt(block.position()).column() == 0)
            continue;
        blocks.append(block.text());
    }
    return blocks;
}

// A page whose body holds the given markup.
inline void renderBody(TessoraHelpViewer &viewer, const QString &body, const QString &css = QString())
{
    render(viewer, QStringLiteral("<html><head><title>T</title></head><body>") + body
                       + QStringLiteral("</body></html>"),
           css);
}

// The first block whose text contains the given text.
inline QTextBlock blockWith(const QTextDocument *document, const QString &text)
{
    for (QTextBlock b = document->firstBlock(); b.isValid(); b = b.next()) {
        if (b.text().contains(text))
            return b;
    }
    return {};
}

// The character format at the first character of the given text.
inline QTextCharFormat formatOf(const QTextDocument *document, const QString &text)
{
    const QTextCursor found = document->find(text);
    if (found.isNull())
        return {};
    QTextCursor at(const_cast<QTextDocument *>(document));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// The table that holds the given text, the innermost one.
inline QTextTable *tableWith(const QTextDocument *document, const QString &text)
{
    const QTextCursor found = document->find(text);
    return found.isNull() ? nullptr : found.currentTable();
}

// The innermost frame holding the text: the frame or table of a box, or
// the root frame outside any box.
inline QTextFrame *frameWith(const QTextDocument *document, const QString &text)
{
    const QTextCursor found = document->find(text);
    return found.isNull() ? nullptr : found.currentFrame();
}

// Each line of text on the page as it is laid out now, with the rectangle
// its words take; lines of nothing but spaces left out.
inline QList<QPair<QString, QRectF>> laidOutLines(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->documentSize();
    QList<QPair<QString, QRectF>> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().remove(QChar(0x200B));
        if (text.trimmed().isEmpty())
            continue;
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines.append({text.mid(line.textStart(), line.textLength()),
                          line.naturalTextRect().translated(origin)});
        }
    }
    return lines;
}

// The sheet the manual's pages are shown with.
inline QString manualSheet()
{
    QFile sheet(QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR"))
                + QStringLiteral("/resources/helpmanual/StyleSheet.txt"));
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

// The document laid out at `width` pixels and painted on white.
inline QImage paintedPage(QTextDocument *document, qreal width)
{
    document->setTextWidth(width);
    const QSize size = document->documentLayout()->documentSize().toSize() + QSize(0, 20);
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document->drawContents(&painter);
    return page;
}

// Where the given colour shows when the document is laid out at `width`
// pixels and painted.
inline QRect paintedIn(QTextDocument *document, qreal width, QRgb colour)
{
    const QImage page = paintedPage(document, width);
    QRect painted;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) == colour)
                painted |= QRect(x, y, 1, 1);
        }
    }
    return painted;
}

// Where a rule's grey ("#cccccc") shows.
inline QRect paintedRule(QTextDocument *document, qreal width)
{
    return paintedIn(document, width, qRgb(0xcc, 0xcc, 0xcc));
}

// The document's text as a reader sees it: without the frame marks and the
// invisible marks of empty blocks and anchors, blocks on lines of their own.
inline QString visibleText(const QTextDocument *document)
{
    QString text = document->toRawText();
    for (const QChar c : {QChar(0x200B), QChar(0x2060), QChar(0xFDD0), QChar(0xFDD1)})
        text.remove(c);
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Makes an HTML page well-formed with tidy, as the help pages are written;
// an error text when that failed.
inline QString tidyPage(const QString &page, const QString &xhtml)
{
    if (!QFileInfo::exists(page))
        return page + QStringLiteral(" is not installed (scripts/install-deps.sh test)");
    QProcess tidy;
    tidy.setStandardOutputFile(xhtml);
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-asxhtml"),
                                       QStringLiteral("-numeric"), QStringLiteral("-utf8"), page});
    if (!tidy.waitForFinished(TestBudget::milliseconds()))
        return QStringLiteral("tidy is not installed or hung");
    if (tidy.exitCode() >= 2)
        return QStringLiteral("tidy failed on ") + page;
    return QString();
}

// Python's reading of `page` by one of the scripts beside these tests
// (page_words.py, visible_text.py): what it printed, or an error text in
// `error`.
inline QString pythonReading(const QString &script, const QString &page, QString *error)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.xhtml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write ") + file.fileName();
        return QString();
    }
    file.close();
    QProcess oracle;
    oracle.start(QStringLiteral("python3"),
                 {QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR")) + QStringLiteral("/tests/helprender/")
                      + script,
                  file.fileName()});
    if (!oracle.waitForFinished(TestBudget::milliseconds()) || oracle.exitCode() != 0) {
        *error = script + QStringLiteral(" failed: ") + QString::fromUtf8(oracle.readAllStandardError());
        return QString();
    }
    error->clear();
    return QString::fromUtf8(oracle.readAllStandardOutput());
}

inline QString zwsp()
{
    return QString(QChar(0x200B));
}

} // namespace HelpRenderTest

#endif // HELPRENDERTESTSUPPORT_H
