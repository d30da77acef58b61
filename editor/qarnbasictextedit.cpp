#include "qarnbasictextedit.h"

#include "linereferencearea.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QarnBasicTextEdit::QarnBasicTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , lineReferenceArea(new LineReferenceArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QarnBasicTextEdit::updateLineReferenceAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &QarnBasicTextEdit::updateLineReferenceArea);
    connect(document(), &QTextDocument::undoCommandAdded, this, &QarnBasicTextEdit::anewcmd);
    updateLineReferenceAreaWidth(0);
}

namespace {

// The block state of a piece that continues the line of the block before it;
// the first piece of a line holds the line's number.
constexpr int continuationState = -2;

bool breaksBlock(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

bool hasLongBlock(const QString &text, int start, int end)
{
    int length = 0;
    for (int i = start; i < end; ++i) {
        length = breaksBlock(text.at(i)) ? 0 : length + 1;
        if (length > QarnBasicTextEdit::longLineLimit)
            return true;
    }
    return false;
}

// Hops from line feed to line feed with QString::indexOf, which is
// vectorised; only a line longer than the limit is walked character by
// character, since a paragraph separator may still break it.
bool hasLongLine(const QString &text)
{
    const int size = text.size();
    for (int start = 0; start < size;) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        if (end - start > QarnBasicTextEdit::longLineLimit && hasLongBlock(text, start, end))
            return true;
        start = end + 1;
    }
    return false;
}

// Where the piece starting at `start` ends: after a space near its end if
// there is one, and never between the two halves of a surrogate pair.
int pieceEnd(const QString &text, int start, int lineEnd)
{
    int end = start + QarnBasicTextEdit::pieceLength;
    if (end >= lineEnd)
        return lineEnd;
    const int space = text.lastIndexOf(QLatin1Char(' '), end - 1);
    if (space >= end - QarnBasicTextEdit::pieceLength / 10)
        return space + 1;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

QString inPiecesOf(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + text.size() / QarnBasicTextEdit::pieceLength + 1);
    int start = 0;
    while (start <= text.size()) {
        int lineEnd = start;
        while (lineEnd < text.size() && !breaksBlock(text.at(lineEnd)))
            ++lineEnd;
        for (int piece = start; piece < lineEnd;) {
            const int end = pieceEnd(text, piece, lineEnd);
            if (piece > start)
                shown += QLatin1Char('\n');
            shown.append(text.constData() + piece, end - piece);
            piece = end;
        }
        if (lineEnd < text.size())
            shown += text.at(lineEnd);
        start = lineEnd + 1;
    }
    return shown;
}

// Counted with 16-bit lane counters (SSE2 where the processor has it):
// std::count and QString::count() walk a 50 MB text a unit at a time at the
// optimisation level the program is normally built with.
int countLineFeeds(const QString &text)
{
    const ushort *units = text.utf16();
    const int size = text.size();
    int i = 0;
    int count = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(0x0A);
    while (size - i >= 8) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 65535 && size - i >= 8; ++round, i += 8) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(here, lineFeed));
        }
        // Widen the eight 16-bit lanes to 32 bits and add them up.
        const __m128i wide = _mm_add_epi32(_mm_unpacklo_epi16(lanes, _mm_setzero_si128()),
                                           _mm_unpackhi_epi16(lanes, _mm_setzero_si128()));
        alignas(16) int sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), wide);
        count += sums[0] + sums[1] + sums[2] + sums[3];
    }
#endif
    for (; i < size; ++i)
        count += units[i] == QChar::LineFeed;
    return count;
}

} // namespace

bool QarnBasicTextEdit::setDocumentText(const QString &text)
{
    inPieces = hasLongLine(text);
    setReadOnly(inPieces);
    if (!inPieces) {
        loadText(text);
        return false;
    }
    loadText(inPiecesOf(text));
    numberLines(text);
    return true;
}

// Marks each block as the start of a line (its number) or a continuation.
void QarnBasicTextEdit::numberLines(const QString &text)
{
    int position = 0;
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const bool startsLine = position == 0 || breaksBlock(text.at(position - 1));
        block.setUserState(startsLine ? ++line : continuationState);
        position += block.length() - 1;
        if (position < text.size() && breaksBlock(text.at(position)))
            ++position;
    }
}

QString QarnBasicTextEdit::joinedText() const
{
    if (!inPieces) {
        QString text = document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    QString text;
    text.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && block.userState() != continuationState)
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

QFont QarnBasicTextEdit::marginFont() const
{
    return QFont(QStringLiteral("arial"), font().pointSize());
}

int QarnBasicTextEdit::lineReferenceAreaWidth()
{
    return lineReferenceAreaWidth(blockCount());
}

int QarnBasicTextEdit::lineReferenceAreaWidth(int blockCount) const
{
    int digits = 1;
    for (int count = qMax(1, blockCount); count >= 10; count /= 10)
        ++digits;
    // One more digit's width leaves room for the colon.
    const int digitWidth = QFontMetrics(marginFont()).horizontalAdvance(QLatin1Char('9'));
    return digitWidth * (digits + 1) + 3;
}

void QarnBasicTextEdit::updateLineReferenceAreaWidth(int /* newBlockCount */)
{
    setViewportMargins(lineReferenceAreaWidth(), 0, 0, 0);
    // The margin can change without a resize (more lines after a paste or an
    // open); the strip must follow it or the numbers are clipped.
    placeLineReferenceArea();
}

void QarnBasicTextEdit::placeLineReferenceArea()
{
    const QRect contents = contentsRect();
    lineReferenceArea->setGeometry(QRect(contents.left(), contents.top(), lineReferenceAreaWidth(),
                                         contents.height()));
}

void QarnBasicTextEdit::loadText(const QString &text)
{
    const int blocks = countLineFeeds(text) + 1;
    setViewportMargins(lineReferenceAreaWidth(blocks), 0, 0, 0);

    // A text with more lines than the view shows will need the scroll bar;
    // showing it now keeps its arrival from narrowing the view afterwards.
    const bool needsScrollBar = blocks > viewport()->height() / qMax(1, fontMetrics().lineSpacing());
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (needsScrollBar && policy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The document takes the text itself. The text control's setPlainText
    // would then walk every character once more to give it the cursor's
    // character format, which this editor never sets: a tenth of the time a
    // large file takes to open. What else the control does is done here: the
    // view's cursor stays at the start rather than follow the text in, the
    // document is unmodified, and the cursor is reported at the start once.
    // Marks belong to the text they were made on, and every mark's cursor
    // would be moved for each line going in: a few thousand spelling marks
    // made a large file take minutes to open.
    setExtraSelections({});
    QTextCursor start = textCursor();
    start.setKeepPositionOnInsert(true);
    setTextCursor(start);
    document()->setPlainText(text);
    document()->setModified(false);
    setTextCursor(QTextCursor(document()));
    emit cursorPositionChanged();
    setVerticalScrollBarPolicy(policy);
}

void QarnBasicTextEdit::updateLineReferenceArea(const QRect &rect, int dy)
{
    if (dy)
        lineReferenceArea->scroll(0, dy);
    else
        lineReferenceArea->update(0, rect.y(), lineReferenceArea->width(), rect.height());

    // A whole-viewport update is also how a font change reaches the margin.
    if (rect.contains(viewport()->rect()))
        updateLineReferenceAreaWidth(0);
}

void QarnBasicTextEdit::anewcmd()
{
    emit addedUndoCmd();
}

void QarnBasicTextEdit::keyPressEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        emit deleteKeyPressed();
}

void QarnBasicTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineReferenceArea();
}

void QarnBasicTextEdit::lineReferenceAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(lineReferenceArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setFont(marginFont());
    painter.setPen(Qt::black);

    const int lineHeight = fontMetrics().height();
    const int width = lineReferenceArea->width();
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());

    while (block.isValid() && top <= event->rect().bottom()) {
        // Pieces of a long line carry no number of their own.
        const int shown = inPieces ? block.userState() : number;
        if (block.isVisible() && bottom >= event->rect().top() && shown > 0) {
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(shown) + QLatin1Char(':'));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}
