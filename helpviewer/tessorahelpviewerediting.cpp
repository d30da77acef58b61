/*
 * Editing support for the viewer's document: single-step caret moves clamped to the document, CSS
 * length parsing, HTML and entity conversion through TessoraRTFUtils, checks for table frames
 * around the cursor or inside a selection, string edits of a tag's style attribute, and a yes/no
 * confirmation before table operations. The style helpers work on raw tag text by searching for
 * "style=", property names, colons, semicolons and quotes, so their results depend on the tag
 * being written in that simple form.
 */
#include "tessorahelpviewer.h"

#include "tessorartfutils.h"

#include <QMessageBox>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFrame>

// Helpers for editing page markup, tables and the caret. Showing help pages
// needs none of them.

void TessoraHelpViewer::moveCaret(QTextCursor::MoveOperation op, QTextCursor::MoveMode mode)
{
    // Left and Right step one character position directly rather than through movePosition,
    // clamped to 0 and last; every other operation is passed to movePosition once, with the given
    // mode.
    QTextCursor c = textCursor();
    // The count includes the document's closing paragraph separator, which the cursor cannot pass,
    // hence minus one.
    const int last = document()->characterCount() - 1;
    if (op == QTextCursor::Left)
        c.setPosition(qMax(0, c.position() - 1), mode);
    else if (op == QTextCursor::Right)
        c.setPosition(qMin(last, c.position() + 1), mode);
    else
        c.movePosition(op, mode, 1);
    setTextCursor(c);
}

int TessoraHelpViewer::lengthToPixels(QString text)
{
    text = text.trimmed();
    qreal pixels = 0;
    // Only "px" and "pt" suffixes, in any case, are read: "12px" gives 12 and "9pt" gives 9 × 4 /
    // 3 = 12. Any other unit, a bare number or unparsable digits gives 0; the result is bounded by
    // boundedLength and then truncated to int.
    if (text.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        pixels = text.chopped(2).toDouble();
    else if (text.endsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        pixels = text.chopped(2).toDouble() * 4 / 3;
    return int(boundedLength(pixels));
}

QString TessoraHelpViewer::toXml(QString html)
{
    return TessoraRTFUtils::htmlToXml(html);
}

QString TessoraHelpViewer::decodeText(QString text)
{
    return TessoraRTFUtils::decodeEntities(text);
}

int TessoraHelpViewer::tableFrameParity(const QTextCursor &cursor) const
{
    QTextFrame *frame = cursor.currentFrame();
    // Returns 2 when the cursor's frame is not a table. The cursor must have a current frame,
    // since it is dereferenced at once.
    if (frameTagName(frame->frameFormat()) != QLatin1String("table"))
        return 2;
    int count = 0;
    // Counts the unbroken chain of table frames from the cursor's frame upward, stopping at the
    // first ancestor that is not a table; an even count returns 1 and an odd one 0, so a table
    // directly inside another table gives 1.
    for (; frame && frameTagName(frame->frameFormat()) == QLatin1String("table");
         frame = frame->parentFrame())
        ++count;
    return count % 2 == 0 ? 1 : 0;
}

bool TessoraHelpViewer::frameHasTable(QTextFrame *frame) const
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children) {
        // A frame with no child frames gives false whatever its tag; otherwise the result is true
        // if the frame itself is tagged table or any child reports true, searched depth first.
        if (frameHasTable(child) || frameTagName(frame->frameFormat()) == QLatin1String("table"))
            return true;
    }
    return false;
}

bool TessoraHelpViewer::selectionHasTable() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return false;
    // Only direct children of the cursor's current frame are looked at, in the order childFrames
    // lists them: children starting before the selection are skipped, and the first child starting
    // after its end ends the search with false. A child starting exactly at the end still counts.
    const QList<QTextFrame *> children = c.currentFrame()->childFrames();
    for (QTextFrame *child : children) {
        const int first = child->firstPosition();
        if (first < c.selectionStart())
            continue;
        if (first > c.selectionEnd())
            return false;
        if (frameHasTable(child))
            return true;
    }
    return false;
}

// The style attribute goes inside the tag: before "/>" of an empty-element
// tag, else before its ">".
QString TessoraHelpViewer::insertStyleText(QString tagText, QString declarations)
{
    // The last "style=" in the tag is used, in any case. Declarations go just after the opening
    // quote, ahead of the existing ones, so they need their own trailing ";": inserting
    // "font-size:9pt;" into <p style="color:red"> gives <p style="font-size:9pt;color:red">.
    const int style = tagText.lastIndexOf(QLatin1String("style="), -1, Qt::CaseInsensitive);
    if (style >= 0) {
        // qMin keeps the insert position inside the text when the tag ends right after "style=".
        tagText.insert(qMin(style + 7, tagText.size()), declarations);
        return tagText;
    }
    const QString attribute = QStringLiteral(" style=\"") + declarations + QLatin1Char('"');
    // Only the first ">" is used, and a tag with none gets the attribute appended at its end. For
    // <br/> the attribute goes before the slash: <br style="..."/>.
    int close = tagText.indexOf(QLatin1Char('>'));
    if (close < 0)
        return tagText + attribute;
    if (close > 0 && tagText.at(close - 1) == QLatin1Char('/'))
        --close;
    tagText.insert(close, attribute);
    return tagText;
}

QString TessoraHelpViewer::styleValue(QString styleText, QString property)
{
    // The first case-insensitive match anywhere in the text is taken, then the next colon and the
    // next semicolon after it, and the text between them is trimmed: "color:red; font-size: 9pt;"
    // with "font-size" gives "9pt". A declaration with no ";" after it gives an empty string.
    const int name = styleText.indexOf(property, 0, Qt::CaseInsensitive);
    if (name < 0)
        return QString();
    const int colon = styleText.indexOf(QLatin1Char(':'), name);
    if (colon < 0)
        return QString();
    const int semicolon = styleText.indexOf(QLatin1Char(';'), colon);
    if (semicolon < 0)
        return QString();
    return styleText.mid(colon + 1, semicolon - colon - 1).trimmed();
}

// Removes one declaration from the tag's style attribute. A declaration
// without ";" ends at the attribute's closing quote, so the rest of the tag
// stays; an attribute left empty goes too.
QString TessoraHelpViewer::removeStyleProperty(QString tagText, QString property)
{
    const int style = tagText.lastIndexOf(QLatin1String("style="), -1, Qt::CaseInsensitive);
    // No style attribute, nothing after "style=", or an empty property name returns the tag
    // unchanged.
    if (style < 0 || style + 6 >= tagText.size() || property.isEmpty())
        return tagText;
    // The character right after "style=" is taken as the quote that also closes the attribute.
    const QChar quote = tagText.at(style + 6);
    const int valueStart = style + 7;
    const int name = tagText.indexOf(property, valueStart, Qt::CaseInsensitive);
    if (name >= 0) {
        const int closing = tagText.indexOf(quote, valueStart);
        const int semicolon = tagText.indexOf(QLatin1Char(';'), name);
        int end = tagText.size();
        // The semicolon ends the removal when it comes before the closing quote, or when the name
        // was found past the closing quote; otherwise removal runs up to the quote, or to the end
        // of the text. Removing "font-size" from <p style="color:red;font-size:9pt"> gives <p
        // style="color:red;">; removing "color" gives <p style="font-size:9pt">.
        if (semicolon >= 0 && (closing < name || semicolon < closing))
            end = semicolon + 1;
        else if (closing >= name)
            end = closing;
        tagText.remove(name, end - name);
    }
    // The check sits at the original "style=" offset, so it matches only when removal left
    // style="" there: <p style="color:red;"> minus "color" becomes <p >, keeping the space before
    // the attribute.
    const QString empty = QStringLiteral("style=") + quote + quote;
    if (tagText.midRef(style, empty.size()).compare(empty, Qt::CaseInsensitive) == 0)
        tagText.remove(style, empty.size());
    return tagText;
}

bool TessoraHelpViewer::confirmTableOperation()
{
    QMessageBox box;
    box.setIconPixmap(QPixmap(QStringLiteral(":/Tessora-warning.png")));
    box.setText(QStringLiteral("<p style=\"font-size:14pt;font-family: Arial;font-weight: 600;\">")
                + QStringLiteral("WARNING: This table operation cannot be undone using the undo stack.")
                + QStringLiteral("If you proceed the undo and redo stacks will be reset.")
                + QStringLiteral("<br />Do you wish to proceed?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default button, and any result other than Yes, including closing the box, returns
    // false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
