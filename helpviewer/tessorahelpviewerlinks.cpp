#include "tessorahelpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

int TessoraHelpViewer::hitPosition(QPointF point, Qt::HitTestAccuracy accuracy) const
{
    point.rx() += horizontalScrollBar()->value();
    point.ry() += verticalScrollBar()->value();
    return document()->documentLayout()->hitTest(point, accuracy);
}

void TessoraHelpViewer::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        pressedPosition = -1;
        return;
    }
    pressedAnchor = anchorAt(event->pos());
    pressedPosition = hitPosition(event->localPos(), Qt::ExactHit);
    if (pressedAnchor.isEmpty())
        pressedPosition = -1;
}

void TessoraHelpViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // What lies under the release is read before anything can scroll: the
    // caret placed at the click is made visible, and a click on a link line
    // cut off at the bottom edge scrolls the page under the pointer.
    const QString anchor = anchorAt(event->pos());
    const int hit = hitPosition(event->localPos(), Qt::ExactHit);

    QTextEdit::mouseReleaseEvent(event);
    moveCaretAboveClick(event);
    if (event->button() == Qt::LeftButton) {
        keepCaretOutOfRules(Qt::Key_Left);
        keepCaretOutOfMarkers(Qt::Key_Left);
    }

    const bool oneClick = pressedPosition != -1 && hit != -1 && hit == pressedPosition
                          && !pressedAnchor.isEmpty() && anchor == pressedAnchor;
    const QString href = pressedAnchor;
    // Whatever the link does, the press has been used up.
    pressedAnchor.clear();
    pressedPosition = -1;
    if (!oneClick)
        return;

    if (href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || href.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        if (!QDesktopServices::openUrl(QUrl(href)))
            showOpenFailure(href);
        return;
    }
    if (href.startsWith(QLatin1String("qrc:")) || href.startsWith(QLatin1Char(':')))
        return;

    static const QRegularExpression command(QStringLiteral("\\A[a-zA-Z]+[a-zA-Z0-9]*::"));
    if (command.match(href).hasMatch())
        emit externalSignal(href);
    else
        emit gotoBookmark(href);
}

// The link target comes from the page, so it is shown as text, not markup.
void TessoraHelpViewer::showOpenFailure(const QString &href)
{
    QMessageBox box;
    box.setIconPixmap(QPixmap(QStringLiteral(":/Tessora-information.png")));
    box.setText(QStringLiteral("<p style=\"font-size:14pt;font-family: Arial;font-weight: 600;\">"
                               "Opening URL %1 was unsuccessful.</p>")
                    .arg(href.toHtmlEscaped()));
    box.exec();
}

void TessoraHelpViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
}

void TessoraHelpViewer::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    if (textCursor().hasSelection())
        return;

    Qt::CursorShape shape = Qt::IBeamCursor;
    if (event->buttons() == Qt::NoButton) {
        const int hit = hitPosition(event->localPos(), Qt::ExactHit);
        if (hit != -1) {
            QTextCursor c(document());
            c.setPosition(qMin(hit + 1, document()->characterCount() - 1));
            if (!c.charFormat().anchorHref().isEmpty())
                shape = Qt::PointingHandCursor;
        }
    }
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

// A click into the gap above a paragraph lands at its start; the caret goes
// back to the end of the text above. At the first position of the document
// a step changes nothing, and the loop ends there.
void TessoraHelpViewer::moveCaretAboveClick(QMouseEvent *release)
{
    if (textCursor().hasSelection())
        return;
    while (cursorRect().top() > release->pos().y()) {
        QTextCursor c = textCursor();
        const int before = c.position();
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::PreviousCharacter);
        if (c.position() == before)
            break;
        setTextCursor(c);
    }
}

namespace {

int caretStep(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

// The selection from lo to hi, in the direction that cursor's selection had.
QTextCursor withSelectionEnds(QTextCursor cursor, int lo, int hi)
{
    const bool backward = cursor.position() < cursor.anchor();
    cursor.setPosition(backward ? hi : lo);
    cursor.setPosition(backward ? lo : hi, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

// The caret steps on while the frame under its position is a rule; the
// loops end at either end of the document, where a step no longer moves.
void TessoraHelpViewer::keepCaretOutOfRules(int key)
{
    QTextCursor c = textCursor();
    const int last = document()->characterCount() - 1;
    auto tagAt = [this](int position) {
        QTextCursor at(document());
        at.setPosition(position);
        return frameTagName(at.currentFrame()->frameFormat());
    };

    if (!c.hasSelection()) {
        const int step = caretStep(key);
        if (step == 0)
            return;
        int position = c.position();
        while (tagAt(position) == QLatin1String("hr")) {
            const int next = qBound(0, position + step, last);
            if (next == position)
                break;
            position = next;
        }
        c.setPosition(position);
        setTextCursor(c);
        return;
    }

    int hi = qMax(c.position(), c.anchor());
    int lo = qMin(c.position(), c.anchor());
    while (hi < last && tagAt(hi) == QLatin1String("hr"))
        ++hi;
    while (lo > 0 && tagAt(lo) == QLatin1String("hr"))
        --lo;
    setTextCursor(withSelectionEnds(c, lo, hi));
}

// Lists are two-column tables with the marker in column 0; a position in a
// marker cell moves out of it, back to the text before or on into the item.
void TessoraHelpViewer::markerCorrection(QTextCursor &cursor, bool backwards) const
{
    const QString tag = frameTagName(cursor.currentFrame()->frameFormat());
    if (tag != QLatin1String("ol") && tag != QLatin1String("ul"))
        return;
    QTextTable *table = cursor.currentTable();
    if (!table || table->cellAt(cursor).column() != 0)
        return;
    if (backwards) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::PreviousCharacter);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::NextCharacter);
    }
}

void TessoraHelpViewer::keepCaretOutOfMarkers(int key)
{
    const int step = caretStep(key);
    if (step == 0)
        return;
    const bool backwards = step < 0;
    QTextCursor c = textCursor();

    if (!c.hasSelection()) {
        const QString tag = frameTagName(c.currentFrame()->frameFormat());
        if (tag != QLatin1String("ol") && tag != QLatin1String("ul"))
            return;
        markerCorrection(c, backwards);
        setTextCursor(c);
        return;
    }

    QTextCursor at(document());
    at.setPosition(qMax(c.position(), c.anchor()));
    markerCorrection(at, backwards);
    const int hi = at.position();
    at.setPosition(qMin(c.position(), c.anchor()));
    markerCorrection(at, backwards);
    const int lo = at.position();
    setTextCursor(withSelectionEnds(c, lo, hi));
}
