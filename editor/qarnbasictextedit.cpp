#include "qarnbasictextedit.h"

#include "linereferencearea.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

QarnBasicTextEdit::QarnBasicTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , lineReferenceArea(new LineReferenceArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QarnBasicTextEdit::updateLineReferenceAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &QarnBasicTextEdit::updateLineReferenceArea);
    connect(document(), &QTextDocument::undoCommandAdded, this, &QarnBasicTextEdit::anewcmd);
    updateLineReferenceAreaWidth(0);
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
    // A plain loop the compiler vectorises; QString::count() is several
    // times slower on a big file.
    const ushort *units = text.utf16();
    const int blocks = int(std::count(units, units + text.size(), ushort(QChar::LineFeed))) + 1;
    setViewportMargins(lineReferenceAreaWidth(blocks), 0, 0, 0);

    // A text with more lines than the view shows will need the scroll bar;
    // showing it now keeps its arrival from narrowing the view afterwards.
    const bool needsScrollBar = blocks > viewport()->height() / qMax(1, fontMetrics().lineSpacing());
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (needsScrollBar && policy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setPlainText(text);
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
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(number) + QLatin1Char(':'));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}
