/*
 * Implements the viewer widget's own behaviour: setup, the page path, moving the caret to a
 * bookmark, reporting the format under the caret, changing alignment, redrawing around floating
 * frames and measuring a block's text height. The constructor makes the view read-only and
 * connects textChanged to refreshView and caret moves to textCursorChanged. textCursorChanged then
 * emits one status signal for each aspect of the format, for any listener that mirrors the caret.
 * The root frame and first block formats are saved at construction, before any page is built into
 * the document.
 */
#include "tessorahelpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

TessoraHelpViewer::TessoraHelpViewer(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    document()->setUndoRedoEnabled(true);
    setAttribute(Qt::WA_MouseTracking);
    setWordWrapMode(QTextOption::WordWrap);
    setDefaultPagePath();
    setFontPointSize(12.0);

    // Taken while the document is still empty, so they hold its starting formats; currentFrame
    // starts at the root.
    initialRootFrameFormat = document()->rootFrame()->frameFormat();
    initialCharFormat = document()->firstBlock().charFormat();
    rootFrame = document()->rootFrame();
    currentFrame = rootFrame;

    connect(this, &QTextEdit::textChanged, this, &TessoraHelpViewer::refreshView);
    connect(this, &QTextEdit::cursorPositionChanged, this,
            &TessoraHelpViewer::textCursorChanged);

    setTextInteractionFlags(textInteractionFlags() | Qt::LinksAccessibleByMouse);
    pressedAnchor.clear();
    pressedPosition = -1;
}

// The movies read buffers that are children of this viewer, so they must be
// gone before QObject deletes the children.
TessoraHelpViewer::~TessoraHelpViewer()
{
    clearMovies();
}

void TessoraHelpViewer::setPagePath(const QString &path)
{
    // pageName is the last path segment, with a trailing slash ignored: "root/Help/Intro/" gives
    // "Intro". A path with no slash is its own name.
    pagePath = path;
    pageName = path;
    if (pageName.endsWith(QLatin1Char('/')))
        pageName.chop(1);
    const int slash = pageName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        pageName = pageName.mid(slash + 1);
}

void TessoraHelpViewer::setDefaultPagePath()
{
    pagePath = QStringLiteral("root/Contents");
    pageName = QStringLiteral("Contents");
}

void TessoraHelpViewer::positionBookmark(const QString &bookmark)
{
    // scrollToAnchor only moves the view. The caret is then placed by scanning character by
    // character for a named anchor (one with no href) whose first name matches, ignoring case.
    // With no match, the caret goes to the point at the viewport's top-left. The final Up move
    // leaves the caret one line above that spot.
    scrollToAnchor(bookmark);

    const QString wanted = bookmark.toLower();
    QTextCursor c = textCursor();
    c.setPosition(0);
    // The position just before the document's closing paragraph separator; the movePosition check
    // also ends the scan when the cursor cannot advance.
    const int end = document()->characterCount() - 1;
    bool found = false;
    while (c.position() < end) {
        const QTextCharFormat f = c.charFormat();
        if (f.isAnchor() && f.anchorHref().isEmpty() && !f.anchorNames().isEmpty()
            && f.anchorNames().constFirst().toLower() == wanted) {
            found = true;
            break;
        }
        if (!c.movePosition(QTextCursor::NextCharacter))
            break;
    }
    if (!found)
        c = cursorForPosition(QPoint(0, 0));
    c.movePosition(QTextCursor::Up);
    setTextCursor(c);
}

void TessoraHelpViewer::textCursorChanged()
{
    const QTextCursor cursor = textCursor();
    QTextCharFormat f = cursor.charFormat();
    // A cursor reports the format of the character before it. So with a selection, the format at
    // selectionStart + 1 is that of the selection's first character.
    if (cursor.hasSelection()) {
        QTextCursor first(document());
        first.setPosition(cursor.selectionStart() + 1);
        f = first.charFormat();
    }
    const QFont font = f.font();

    emit boldStatus(font.weight() > QFont::Normal);
    emit italicStatus(font.style() != QFont::StyleNormal);
    bool underline = font.underline();
    // An explicit underline style in the format takes precedence over the font's underline flag.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle))
        underline = f.property(QTextFormat::TextUnderlineStyle).toBool();
    emit underlineStatus(underline);
    emit strikeoutStatus(font.strikeOut());

    const int vertical = f.intProperty(QTextFormat::TextVerticalAlignment);
    // Subscript and superscript exclude each other: at most one of them is reported true.
    if (vertical == QTextCharFormat::AlignSubScript) {
        emit subscriptStatus(true);
        emit superscriptStatus(false);
    } else {
        emit subscriptStatus(false);
        emit superscriptStatus(vertical == QTextCharFormat::AlignSuperScript);
    }

    bool code = false;
    // Code is reported only when the first user property holds a TessoraRTFTagData whose trimmed
    // tag name is "code". The type name is checked first, so value() is only read from that type.
    if (f.hasProperty(QTextFormat::UserProperty)) {
        const QVariant value = f.property(QTextFormat::UserProperty);
        if (QString::fromLatin1(value.typeName()).trimmed()
                == QLatin1String("TessoraRTFTagData")
            && value.value<TessoraRTFTagData>().tagName.trimmed() == QLatin1String("code"))
            code = true;
    }
    emit codeStatus(code);

    int alignment = cursor.blockFormat().intProperty(QTextFormat::BlockAlignment);
    // A block with no alignment property reads 0, which is reported as left alignment.
    if (alignment == 0)
        alignment = Qt::AlignLeft;
    emit alignStatus(Qt::Alignment(alignment));
}

void TessoraHelpViewer::changeAlignment(Qt::Alignment af)
{
    // Sets the alignment on each block, from the one holding the selection start up to, but not
    // including, a block that starts exactly at the selection end. Tables among the caret frame's
    // child frames that start at or after the selection start are then aligned too. The whole
    // change is one edit block, so it undoes as one step.
    QTextCursor c = textCursor();
    c.beginEditBlock();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();

    c.setPosition(start);
    c.movePosition(QTextCursor::StartOfBlock);
    while (c.position() <= end) {
        const int p = c.block().position();
        if (p == end)
            break;
        QTextBlockFormat format = c.blockFormat();
        format.setProperty(QTextFormat::BlockAlignment, int(af));
        c.setBlockFormat(format);
        c.movePosition(QTextCursor::NextBlock);
        // At the last block NextBlock cannot move and the position stays the same, which ends the
        // loop.
        if (c.block().position() == p)
            break;
    }

    QTextFrame *frame = textCursor().currentFrame();
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            const int first = child->firstPosition();
            if (first < start)
                continue;
            QTextCursor at(document());
            at.setPosition(first);
            // The innermost table at the child's first position; when the child is itself a table,
            // that table is the child.
            if (QTextTable *table = at.currentTable()) {
                QTextTableFormat format = table->format();
                format.setProperty(QTextFormat::BlockAlignment, int(af));
                table->setFormat(format);
            }
        } else {
            const QTextBlock block = it.currentBlock();
            // The scan of the frame stops at the first plain block that reaches past the selection
            // end.
            if (block.position() + block.length() > end)
                break;
        }
    }
    c.endEditBlock();
}

// A floating frame under the caret is not redrawn after some changes; laying
// out the visible blocks again brings it back. The blocks are only marked
// dirty: editing them would leave undo steps that do not belong to the page.
void TessoraHelpViewer::refreshView()
{
    const QTextCursor c = textCursor();
    if (c.isNull())
        return;
    QTextFrame *frame = c.currentFrame();
    // Acts only when the caret is in a frame whose CssFloat property is non-zero.
    if (!frame || frame->frameFormat().intProperty(QTextFormat::CssFloat) == 0)
        return;

    const QRect visible(0, 0, viewport()->width(), viewport()->height());
    // The view's signals are blocked while blocks are marked dirty, so any textChanged this causes
    // does not run this slot again.
    const bool blocked = blockSignals(true);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        // Marks dirty every block whose bounding rectangle meets a rectangle the size of the
        // viewport.
        if (layout->blockBoundingRect(block).toRect().intersects(visible))
            document()->markContentsDirty(block.position(), block.length());
    }
    viewport()->update();
    blockSignals(blocked);
}

// The formats are placed at their offsets in the concatenated text, which
// leaves image fragments out, so that every range covers its own text.
int TessoraHelpViewer::blockTextHeight(const QTextBlock &block)
{
    QString text;
    QVector<QTextLayout::FormatRange> ranges;
    // Gathers one text and its format ranges from the block's non-image fragments. For example,
    // fragments "ab", an image, then "cd" give the text "abcd" with ranges starting at 0 and 2.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().isImageFormat())
            continue;
        QTextLayout::FormatRange range;
        range.start = text.length();
        range.length = fragment.length();
        range.format = fragment.charFormat();
        ranges.append(range);
        text += fragment.text();
    }
    if (text.isEmpty())
        return 0;

    // The viewer's font is the base under the ranges. A single line is created without a set
    // width, and only its height, leading included, is used.
    QTextLayout layout(text, font());
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    // Truncated toward zero: a height of 17.6 returns 17.
    return int(line.height());
}

void TessoraHelpViewer::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
}

qreal TessoraHelpViewer::boundedLength(qreal pixels)
{
    // NaN, infinities and negative values give 0; 250000 gives 100000; 12.5 stays 12.5.
    if (!std::isfinite(pixels) || pixels < 0)
        return 0;
    return std::min<qreal>(pixels, 100000);
}
