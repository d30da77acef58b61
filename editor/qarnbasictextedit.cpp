#include "qarnbasictextedit.h"

#include "documentload.h"
#include "editrun.h"
#include "linereferencearea.h"
#include "selectionmimedata.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QtAlgorithms>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QarnBasicTextEdit::QarnBasicTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , load(new DocumentLoad(
          document(), [this] { return shownStretch().second >= document()->characterCount(); }, this))
    , lineReferenceArea(new LineReferenceArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QarnBasicTextEdit::updateLineReferenceAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &QarnBasicTextEdit::updateLineReferenceArea);
    connect(document(), &QTextDocument::undoCommandAdded, this, &QarnBasicTextEdit::anewcmd);
    connect(document(), &QTextDocument::contentsChange, this, &QarnBasicTextEdit::moveMarks);
    // The marks on screen are shown as text cursors, each of which the
    // document looks at for every paragraph that goes in: with a screen of
    // marks, the load took twice as long.
    connect(load, &DocumentLoad::aboutToAppend, this, [this] { holdMarksOffScreen(true); });
    connect(load, &DocumentLoad::appended, this, &QarnBasicTextEdit::partLoaded);
    connect(load, &DocumentLoad::finished, this, &QarnBasicTextEdit::loadFinished);
    connect(document(), &QTextDocument::undoAvailable, this, &QarnBasicTextEdit::stacksMaybeCleared);
    connect(document(), &QTextDocument::redoAvailable, this, &QarnBasicTextEdit::stacksMaybeCleared);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy)
            showMarksSoon();
    });
    updateLineReferenceAreaWidth(0);
}

namespace {

bool endsBlock(QChar c)
{
    return QarnBasicTextEdit::breaksBlock(c.unicode());
}

bool hasLongBlock(const QString &text, int start, int end)
{
    int length = 0;
    for (int i = start; i < end; ++i) {
        length = endsBlock(text.at(i)) ? 0 : length + 1;
        if (length > QarnBasicTextEdit::longLineLimit)
            return true;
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

// The text broken into pieces, and where each break put between two pieces
// stands in it.
QString inPiecesOf(const QString &text, QVector<int> &breaks)
{
    QString shown;
    shown.reserve(text.size() + text.size() / QarnBasicTextEdit::pieceLength + 1);
    int start = 0;
    while (start <= text.size()) {
        int lineEnd = start;
        while (lineEnd < text.size() && !endsBlock(text.at(lineEnd)))
            ++lineEnd;
        for (int piece = start; piece < lineEnd;) {
            const int end = pieceEnd(text, piece, lineEnd);
            if (piece > start) {
                breaks.append(shown.size());
                shown += QLatin1Char('\n');
            }
            shown.append(text.constData() + piece, end - piece);
            piece = end;
        }
        if (lineEnd < text.size())
            shown += text.at(lineEnd);
        start = lineEnd + 1;
    }
    return shown;
}

struct TextLines
{
    int lineFeeds = 0;
    bool longLine = false;
};

// One pass over the text for its line feeds and for a line longer than the
// limit (closely looked at only when it is, since a paragraph separator may
// still break it). Eight units are compared at a time where the processor
// has SSE2: a 50 MB text is otherwise walked a unit at a time at the
// optimisation level the program is normally built with.
TextLines scanLines(const QString &text)
{
    const ushort *units = text.utf16();
    const int size = text.size();
    TextLines lines;
    int lineStart = 0;
    const auto lineEnds = [&](int end) {
        if (!lines.longLine && end - lineStart > QarnBasicTextEdit::longLineLimit)
            lines.longLine = hasLongBlock(text, lineStart, end);
    };
    int i = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(0x0A);
    for (; size - i >= 8; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        // Two bits for each unit that is a line feed.
        const quint32 hits = quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(here, lineFeed)));
        if (hits == 0)
            continue;
        lines.lineFeeds += qPopulationCount(hits) / 2;
        // Only the line ending at the first of them can be long.
        lineEnds(i + int(qCountTrailingZeroBits(hits)) / 2);
        lineStart = i + (31 - int(qCountLeadingZeroBits(hits))) / 2 + 1;
    }
#endif
    for (; i < size; ++i) {
        if (units[i] == QChar::LineFeed) {
            ++lines.lineFeeds;
            lineEnds(i);
            lineStart = i + 1;
        }
    }
    lineEnds(size);
    return lines;
}

} // namespace

bool QarnBasicTextEdit::setDocumentText(const QString &text)
{
    const TextLines lines = scanLines(text);
    inPieces = lines.longLine;
    setReadOnly(inPieces);
    // The text going in is no edit for the breaks to follow: they come in
    // with the parts of the text that hold them.
    pieceBreakPositions.clear();
    loadBreaks.clear();
    if (!inPieces) {
        loadText(text, lines.lineFeeds, lines.lineFeeds + 1);
        return false;
    }
    const QString shown = inPiecesOf(text, loadBreaks);
    // The margin numbers lines, not pieces.
    loadText(shown, lines.lineFeeds + loadBreaks.size(),
             int(std::count_if(text.cbegin(), text.cend(), endsBlock)) + 1);
    // The block count the margin followed as the text went in counted the
    // pieces.
    updateLineReferenceAreaWidth(0);
    return true;
}

bool QarnBasicTextEdit::isLoading() const
{
    return load->isLoading();
}

int QarnBasicTextEdit::pendingLayoutsFrom() const
{
    return load->pendingLayoutsFrom();
}

// A text with paragraph separators has more blocks than its line feeds
// make, which its load counts only as they come in.
int QarnBasicTextEdit::blockCountWhenLoaded() const
{
    return isLoading() ? qMax(loadBlocks, blockCount()) : blockCount();
}

// The last block is where the next part of a text being loaded goes: a
// cursor at its start would be carried along to the end.
void QarnBasicTextEdit::goToBlock(int number)
{
    blockWaitedFor = -1;
    QTextCursor cursor = textCursor();
    if (isLoading() && number >= blockCount() - 1) {
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        blockWaitedFor = number;
        return;
    }
    const QTextBlock target = document()->findBlockByNumber(number);
    if (target.isValid() && target != cursor.block())
        cursor = QTextCursor(target);
    setTextCursor(cursor);
    centerCursor();
    ensureCursorVisible();
}

// The breaks between the pieces of long lines in the part that went in
// stand after all those before it. A cursor at the end of the text went on
// to the new end with the part (Ctrl+End goes where the end will be): the
// view follows it there, or takes it to the block it waits for once that is
// in.
void QarnBasicTextEdit::takeLoadedPart(int from, int to, int at)
{
    const auto first = std::lower_bound(loadBreaks.cbegin(), loadBreaks.cend(), from);
    const auto last = std::lower_bound(first, loadBreaks.cend(), to);
    for (auto it = first; it != last; ++it)
        pieceBreakPositions.append(at + *it - from);
    if (at > 0) {
        const bool following = textCursor().atEnd();
        if (!following)
            blockWaitedFor = -1;
        if (blockWaitedFor >= 0 && (!isLoading() || blockWaitedFor < blockCount() - 1))
            goToBlock(blockWaitedFor);
        else if (following)
            ensureCursorVisible();
    }
    // The margin counted the lines the line feeds make until now.
    if (!isLoading()) {
        loadBreaks.clear();
        updateLineReferenceAreaWidth(0);
    }
}

void QarnBasicTextEdit::partLoaded(int from, int to, int at)
{
    holdMarksOffScreen(false);
    takeLoadedPart(from, to, at);
    emit loadAppended(at, at + to - from);
}

QString QarnBasicTextEdit::joinedText() const
{
    if (inPieces)
        return textBetween(0, document()->characterCount() - 1);
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Read through a cursor, which copies only the stretch; the document's
// text as a whole would be copied first.
QString QarnBasicTextEdit::textBetween(int from, int to) const
{
    if (from > to)
        std::swap(from, to);
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    const QVector<int> breaks = pieceBreaks(from, to);
    if (!breaks.isEmpty()) {
        QString joined;
        joined.reserve(text.size() - breaks.size());
        int start = 0;
        for (const int at : breaks) {
            joined += text.midRef(start, at - from - start);
            start = at - from + 1;
        }
        joined += text.midRef(start);
        text = joined;
    }
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QVector<int> QarnBasicTextEdit::pieceBreaks(int from, int to) const
{
    const auto first = std::lower_bound(pieceBreakPositions.cbegin(), pieceBreakPositions.cend(), from);
    const auto last = std::lower_bound(first, pieceBreakPositions.cend(), to);
    return QVector<int>(first, last);
}

int QarnBasicTextEdit::lineNumber(const QTextBlock &block) const
{
    const int start = block.position();
    const auto before = std::lower_bound(pieceBreakPositions.cbegin(), pieceBreakPositions.cend(), start - 1);
    if (before != pieceBreakPositions.cend() && *before == start - 1)
        return 0;
    return block.blockNumber() + 1 - int(before - pieceBreakPositions.cbegin());
}

// The breaks between pieces move with the text around them: as each edit is
// made, and as an undo or a redo takes edits back or makes them again. No
// edit takes one out (see replaceAroundPieceBreaks) or puts one in, and an
// undo or a redo only takes back or makes again such edits: each break is a
// character that text put in before it moves on, and text put in after it
// does not.
void QarnBasicTextEdit::followPieceBreaks(const EditRun &run)
{
    if (pieceBreakPositions.isEmpty())
        return;
    const auto first = std::lower_bound(pieceBreakPositions.begin(), pieceBreakPositions.end(), run.from());
    // Those after the changed stretch shift by its change in length.
    const auto last = std::lower_bound(first, pieceBreakPositions.end(), run.removedEnd());
    const int shift = run.addedEnd() - run.removedEnd();
    for (auto after = last; after != pieceBreakPositions.end(); ++after)
        *after += shift;
    if (first == last)
        return;
    QVector<int> within(first, last);
    within = run.movedCharacters(within);
    const int index = int(first - pieceBreakPositions.begin());
    pieceBreakPositions.erase(first, last);
    pieceBreakPositions.insert(index, within.size(), 0);
    std::copy(within.cbegin(), within.cend(), pieceBreakPositions.begin() + index);
}

// Arial at the size of the editor's font. Every property counts as set: a
// painter fills in what a font leaves open from the widget's own font, and
// the family list that a style sheet's font-family gives the editor (and so
// the margin) would otherwise win over Arial. The numbers were then drawn in
// the editor's wider font in a margin measured for Arial, and lost their
// first digit.
QFont QarnBasicTextEdit::marginFont() const
{
    QFont margin(QStringLiteral("arial"), font().pointSize());
    margin.resolve(QFont::AllPropertiesResolved);
    return margin;
}

// While a text goes in, the margin is as wide as its whole calls for.
int QarnBasicTextEdit::lineReferenceAreaWidth()
{
    return lineReferenceAreaWidth(isLoading() ? loadLines : blockCount() - pieceBreakPositions.size());
}

int QarnBasicTextEdit::lineReferenceAreaWidth(int highestNumber) const
{
    int digits = 1;
    for (int count = qMax(1, highestNumber); count >= 10; count /= 10)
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
    pieceBreakPositions.clear();
    loadBreaks.clear();
    const int lineFeeds = scanLines(text).lineFeeds;
    loadText(text, lineFeeds, lineFeeds + 1);
}

void QarnBasicTextEdit::loadText(const QString &text, int lineFeeds, int lines)
{
    const int blocks = lineFeeds + 1;
    loadBlocks = blocks;
    loadLines = lines;
    blockWaitedFor = -1;
    setViewportMargins(lineReferenceAreaWidth(lines), 0, 0, 0);

    // A text with more lines than the view shows will need the scroll bar;
    // showing it now keeps its arrival from narrowing the view afterwards.
    const bool needsScrollBar = blocks > viewport()->height() / qMax(1, fontMetrics().lineSpacing());
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (needsScrollBar && policy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Marks belong to the text they were made on.
    setExtraSelections({});

    // The document takes the text itself. The text control's setPlainText
    // would then walk every character once more to give it the cursor's
    // character format, which this editor never sets: a tenth of the time a
    // large file takes to open. What else the control does is done here: the
    // view's cursor stays at the start rather than follow the text in, the
    // document is unmodified, and the cursor is reported at the start once.
    QTextCursor start = textCursor();
    start.setKeepPositionOnInsert(true);
    setTextCursor(start);
    const int firstEnd = load->start(text);
    takeLoadedPart(0, firstEnd, 0);
    document()->setModified(false);
    setTextCursor(QTextCursor(document()));
    emit cursorPositionChanged();
    setVerticalScrollBarPolicy(policy);
    emit loadAppended(0, firstEnd);
    if (!isLoading())
        emit loadFinished();
}

QList<QTextEdit::ExtraSelection> QarnBasicTextEdit::extraSelections() const
{
    return textMarks.selections(document());
}

void QarnBasicTextEdit::setExtraSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    textMarks.setSelections(selections);
    showMarks();
}

// Emptied stacks (a new text, clearUndoRedoStacks()) leave nothing to undo
// or redo; an undo of the last step leaves something to redo.
void QarnBasicTextEdit::stacksMaybeCleared()
{
    if (!document()->isUndoAvailable() && !document()->isRedoAvailable())
        recorder.history().clear();
}

// Every change of the text reaches the marks here, whoever made it: as the
// edits the editor recorded, as the edits an undo or a redo takes back or
// makes again, or as one edit. The document tells of an edit before its
// layout has taken it in; the view is asked where the marks show only once
// it has.
void QarnBasicTextEdit::moveMarks(int from, int removed, int added)
{
    // The breaks have followed the edits the editor made as it made them.
    const bool followed = recorder.hasNotes();
    const EditRun run = recorder.changed(document(), from, removed, added);
    if (run.isEmpty())
        return;
    if (!followed)
        followPieceBreaks(run);
    textMarks.follow(run, document()->characterCount() - 1);
    showMarksSoon();
    // A text put in whole (a document opened or made new) keeps no undo
    // step: it is no edit. Nor are the later parts of a text that goes in a
    // part at a time, told of as they go in (loadAppended()).
    if (document()->isUndoRedoEnabled())
        emit editsMade(run);
    else if (!isLoading())
        emit textReplaced();
}

// The toolkit's own drop inserts the text inside its edit block and has the
// view follow the cursor before the block is closed, on a layout that has
// not taken the text in yet: a drop whose text wraps below the bottom of the
// view crashed there. The drop is made here instead, as one undo step: the
// dragged selection taken out when it is moved within the editor, the text
// put in where it was dropped; the view follows the cursor once the layout
// is current.
void QarnBasicTextEdit::dropEvent(QDropEvent *event)
{
    // The base class's drop caret goes, and its scrolling stops.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    const QString text = event->mimeData()->text();
    if (!(textInteractionFlags() & Qt::TextEditable) || isLoading() || text.isEmpty()) {
        event->ignore();
        return;
    }
    QTextCursor insertion = cursorForPosition(event->pos());
    insertion.beginEditBlock();
    if (event->dropAction() == Qt::MoveAction && event->source() == viewport()) {
        QTextCursor moved = textCursor();
        replaceSelection(moved, QString());
    }
    replaceSelection(insertion, text, Insertion::Pasted);
    insertion.endEditBlock();
    setTextCursor(insertion);
    event->acceptProposedAction();
}

// An input method's commit can replace text around the cursor through a
// cursor of the toolkit's own, and the document tells of it together with
// the whole paragraph, whose composing text changed: as one change, every
// mark on the line would go to its end. The edits are told of as the
// toolkit makes them: the selection taken out, then the replacement.
void QarnBasicTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QTextCursor cursor = textCursor();
    // Text an input method commits while a text is loading goes nowhere;
    // what it is still composing shows as ever.
    if (isLoading() && (!event->commitString().isEmpty() || event->replacementLength() > 0)) {
        QInputMethodEvent composingOnly(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&composingOnly);
        event->accept();
        return;
    }
    const bool composing = !event->commitString().isEmpty() || event->replacementLength() > 0
                           || event->preeditString() != cursor.block().layout()->preeditAreaText();
    bool noted = false;
    if (composing && !isReadOnly()) {
        int at = cursor.position();
        if (cursor.hasSelection()) {
            recorder.note({cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), 0,
                           cursor.position() < cursor.anchor()});
            noted = true;
            at = cursor.selectionStart();
        }
        if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
            // A place outside the text leaves the toolkit's cursor where it
            // was.
            const int end = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
            int from = at + event->replacementStart();
            if (from < 0 || from > end)
                from = at;
            int to = from + event->replacementLength();
            if (to > end)
                to = from;
            recorder.note({from, to - from, int(event->commitString().size())});
            noted = true;
        }
    }
    // Otherwise only the composing text, which the paragraph's layout
    // shows and the document does not hold, changes.
    recorder.setComposingOnly(!noted);
    QPlainTextEdit::inputMethodEvent(event);
    recorder.setComposingOnly(false);
    recorder.dropNotes();
}

void QarnBasicTextEdit::showMarksSoon()
{
    if (marksDue || (textMarks.isEmpty() && !marksShown))
        return;
    marksDue = true;
    QMetaObject::invokeMethod(this, &QarnBasicTextEdit::showMarks, Qt::QueuedConnection);
}

void QarnBasicTextEdit::showMarks()
{
    showMarksOver(QPlainTextEdit::extraSelections());
}

void QarnBasicTextEdit::holdMarksOffScreen(bool hold)
{
    marksHeld = hold;
    if (!hold) {
        showMarksSoon();
        return;
    }
    hideMarks();
}

// `shown` is what the view draws now.
void QarnBasicTextEdit::showMarksOver(const QList<QTextEdit::ExtraSelection> &shown)
{
    marksDue = false;
    if (marksHeld)
        return;
    if (textMarks.isEmpty()) {
        hideMarks();
        return;
    }
    const QPair<int, int> stretch = shownStretch();
    if (marksShown && stretch == marksStretch && textMarks.revision() == marksRevision)
        return;
    marksStretch = stretch;
    marksRevision = textMarks.revision();
    marksShown = true;
    QPlainTextEdit::setExtraSelections(textMarks.selectionsTouching(document(), stretch.first, stretch.second, shown));
}

void QarnBasicTextEdit::hideMarks()
{
    if (!marksShown)
        return;
    marksShown = false;
    QPlainTextEdit::setExtraSelections({});
}

QPair<int, int> QarnBasicTextEdit::shownStretch() const
{
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return {0, -1};
    const int from = block.position();
    int to = from;
    const int height = viewport()->height();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    for (; block.isValid(); block = block.next()) {
        to = block.position() + block.length();
        top += blockBoundingRect(block).height();
        if (top > height)
            break;
    }
    return {from, to};
}

// Copy, Cut, drag and the selection a middle click pastes come here. The
// toolkit's makes a formatted copy of the selected part of the document,
// whose plain text has every no-break space made a space and every line
// separator a line break: copied and pasted back, the text would change.
QMimeData *QarnBasicTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.anchor(), cursor.position()));
    return data;
}

// The Select All key. The toolkit's offers the selection to be pasted by a
// middle click as a copy of the whole document made at once, which takes
// seconds for a text of some ten megabytes; it is offered here without a
// copy, read when a program asks for it.
void QarnBasicTextEdit::selectAllOffered()
{
    selectAll();
    const QTextCursor selection = textCursor();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (selection.hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(new SelectionMimeData(this, selection), QClipboard::Selection);
}

// Paste comes here: the text goes in as one undo step of its own, as the
// toolkit's paste makes it.
void QarnBasicTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->text();
    if (!(textInteractionFlags() & Qt::TextEditable) || isLoading() || text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    replaceSelection(cursor, text, Insertion::Pasted);
    cursor.endEditBlock();
    setTextCursor(cursor);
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
    recorder.stepAdded(document(), textCursor().position());
    emit addedUndoCmd();
}

void QarnBasicTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::SelectAll && textInteractionFlags() != Qt::NoTextInteraction) {
        selectAllOffered();
        event->accept();
    } else if ((textInteractionFlags() & Qt::TextEditable) && editWithKey(event))
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        emit deleteKeyPressed();
}

namespace {

// The length a text takes in the document once put in through a text
// cursor, which makes one line break of CR LF.
int insertedLength(const QString &text)
{
    return text.size() - text.count(QLatin1String("\r\n"));
}

// Whether the key puts its text in, as the toolkit's text edits take keys.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters (joiners, direction marks) may come with Ctrl.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) || c == QLatin1Char('\t');
}

} // namespace

void QarnBasicTextEdit::replaceSelection(QTextCursor &cursor, const QString &text)
{
    replaceSelection(cursor, text, Insertion::Typed);
}

// A pasted or dropped text goes in as the toolkit's paste and drop put it
// in, as a fragment: the typing right after it then joins its undo step,
// as it does after a typed text, where text put in line by line would
// start a step of its own.
void QarnBasicTextEdit::replaceSelection(QTextCursor &cursor, const QString &text, Insertion insertion)
{
    if (isLoading() || replaceAroundPieceBreaks(cursor, text))
        return;
    const int start = cursor.selectionStart();
    const int removed = cursor.selectionEnd() - start;
    const int added = insertedLength(text);
    if (removed == 0 && added == 0)
        return;
    // A selection made backwards is taken out as a cursor deleting forwards
    // takes text out: its undo leaves a cursor at its start.
    recorder.note({start, removed, added, cursor.position() < cursor.anchor()});
    // At once: inside an edit block the document tells of its edits only
    // once the block closes, and the next edit may need the breaks.
    if (!pieceBreakPositions.isEmpty())
        followPieceBreaks(EditRun({TextChange{start, removed, added}}));
    if (text.isEmpty())
        cursor.removeSelectedText();
    else if (insertion == Insertion::Pasted)
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    else
        cursor.insertText(text);
}

// The line breaks the editor put between the pieces of a long line stay
// where they are when an edit runs across them (Replace All of a match
// there): the text goes into the first piece, and what the selection holds
// after each break is taken out. Taken out, a break would come back with
// the edit's undo as a line of its own, and be saved as a line break.
// False, with nothing done, for a selection that crosses no such break.
bool QarnBasicTextEdit::replaceAroundPieceBreaks(QTextCursor &cursor, const QString &text)
{
    if (!cursor.hasSelection())
        return false;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QVector<int> breaks = pieceBreaks(start, end);
    if (breaks.isEmpty())
        return false;
    QTextCursor part(document());
    part.beginEditBlock();
    for (int i = breaks.size() - 1; i >= 0; --i) {
        part.setPosition(breaks.at(i) + 1);
        part.setPosition(i + 1 < breaks.size() ? breaks.at(i + 1) : end, QTextCursor::KeepAnchor);
        replaceSelection(part, QString());
    }
    // The first piece's part, made the way the selection runs.
    const bool backwards = cursor.position() < cursor.anchor();
    cursor.setPosition(backwards ? breaks.first() : start);
    cursor.setPosition(backwards ? start : breaks.first(), QTextCursor::KeepAnchor);
    replaceSelection(cursor, text);
    part.endEditBlock();
    return true;
}

// An undo step of its own, as a command makes it. The view's cursor follows
// the edit as the document moves it: setting it would have the view follow
// it at once, and a caller's edit block may still be open, its layout not
// yet current.
void QarnBasicTextEdit::insertAtCursor(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    replaceSelection(cursor, text);
    cursor.endEditBlock();
}

void QarnBasicTextEdit::cut()
{
    QTextCursor cursor = textCursor();
    if (!(textInteractionFlags() & Qt::TextEditable) || isLoading() || !cursor.hasSelection())
        return;
    copy();
    replaceSelection(cursor, QString());
    setTextCursor(cursor);
}

// The base class's puts the text in through the view's cursor, with no
// edit block of its own, so that typing next to it may join its undo step;
// the view's cursor follows the edit here as the document moves it.
void QarnBasicTextEdit::insertPlainText(const QString &text)
{
    QTextCursor cursor = textCursor();
    replaceSelection(cursor, text);
}

// The standard menu's Delete.
void QarnBasicTextEdit::deleteSelection()
{
    QTextCursor cursor = textCursor();
    if (!(textInteractionFlags() & Qt::TextEditable) || isLoading() || !cursor.hasSelection())
        return;
    replaceSelection(cursor, QString());
    setTextCursor(cursor);
}

// The toolkit's standard menu, with its Cut and Delete made to edit as the
// keys do: its own take the text out through the toolkit's cursor.
void QarnBasicTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        void (QarnBasicTextEdit::*edit)() = nullptr;
        if (action->objectName() == QLatin1String("edit-cut"))
            edit = &QarnBasicTextEdit::cut;
        else if (action->objectName() == QLatin1String("edit-delete"))
            edit = &QarnBasicTextEdit::deleteSelection;
        if (!edit)
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, edit);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Backspace (`forwards` false) and Delete: the selection, or else the
// character before or after the cursor. Without a selection the toolkit's
// own deletion is used, which keeps a run of the same key one undo step.
void QarnBasicTextEdit::deleteCharacter(QTextCursor &cursor, bool forwards)
{
    if (isLoading())
        return;
    if (cursor.hasSelection()) {
        replaceSelection(cursor, QString());
        return;
    }
    const int at = cursor.position();
    if (forwards) {
        // Where the toolkit's deletion ends: after a whole character, a
        // combining mark or a surrogate pair included.
        QTextCursor next = cursor;
        if (!next.movePosition(QTextCursor::NextCharacter))
            return;
        recorder.note({at, next.position() - at, 0, true});
        cursor.deleteChar();
        return;
    }
    if (at == 0)
        return;
    const QTextDocument *text = document();
    const bool pair = at >= 2 && text->characterAt(at - 1).isLowSurrogate() && text->characterAt(at - 2).isHighSurrogate();
    const int length = pair ? 2 : 1;
    recorder.note({at - length, length, 0});
    cursor.deletePreviousChar();
}

// The keys that edit, handled as the toolkit's text edits handle them, but
// through a cursor of the editor's, so that each edit is recorded with the
// direction it really has: the deleting keys take text out backwards or
// forwards, and typing over a selection takes it out the way it was made.
// False for any other key.
bool QarnBasicTextEdit::editWithKey(QKeyEvent *event)
{
    // Undo and Redo go through the document, whose changes the record
    // follows; Paste through insertFromMimeData().
    if (event == QKeySequence::Undo || event == QKeySequence::Redo || event == QKeySequence::Paste)
        return false;
    if (event == QKeySequence::Cut) {
        cut();
        return true;
    }
    QTextCursor cursor = textCursor();
    const bool backspace = event->key() == Qt::Key_Backspace
                           && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::GroupSwitchModifier));
    if (backspace || event == QKeySequence::Backspace) {
        deleteCharacter(cursor, false);
    } else if (event == QKeySequence::InsertParagraphSeparator) {
        replaceSelection(cursor, QStringLiteral("\n"));
    } else if (event == QKeySequence::InsertLineSeparator) {
        replaceSelection(cursor, QString(QChar::LineSeparator));
    } else if (event == QKeySequence::Delete) {
        deleteCharacter(cursor, true);
    } else if (event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteStartOfWord) {
        if (!cursor.hasSelection()) {
            cursor.movePosition(event == QKeySequence::DeleteEndOfWord ? QTextCursor::NextWord
                                                                       : QTextCursor::PreviousWord,
                                QTextCursor::KeepAnchor);
        }
        replaceSelection(cursor, QString());
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // As the toolkit has it: from one character before the paragraph's
        // end only that character goes.
        const QTextBlock block = cursor.block();
        if (cursor.position() == block.position() + block.length() - 2)
            cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        replaceSelection(cursor, QString());
    } else if (typesText(event)) {
        if (overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
            deleteCharacter(cursor, true);
        replaceSelection(cursor, event->text());
    } else {
        return false;
    }
    // The view's cursor becomes the one the edit went through, its place on
    // its line worked out anew, and is shown. While a text is loading the
    // key edited nothing, and the cursor stays as it was.
    if (!isLoading())
        setTextCursor(cursor);
    return true;
}

// The marks on screen are brought up to date before each paint, so that
// one scrolled or edited into view shows at once. What is on screen is
// worked out from the layout as it stands before the paint, which the paint
// itself may still change (lines of an edited paragraph laid out anew, the
// view's first line put right): once painted, the view looks again, and
// shows the marks anew when it was out.
void QarnBasicTextEdit::paintEvent(QPaintEvent *event)
{
    const bool marked = !textMarks.isEmpty() || marksShown;
    if (marked)
        showMarksOver(QPlainTextEdit::extraSelections());
    QPlainTextEdit::paintEvent(event);
    if (marked && shownStretch() != marksStretch)
        showMarksSoon();
}

void QarnBasicTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineReferenceArea();
    showMarksSoon();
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
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());

    while (block.isValid() && top <= event->rect().bottom()) {
        // Pieces of a long line carry no number of their own.
        const int shown = block.isValid() ? lineNumber(block) : 0;
        if (block.isVisible() && bottom >= event->rect().top() && shown > 0) {
            painter.drawText(0, top, width, lineHeight, Qt::AlignRight,
                             QString::number(shown) + QLatin1Char(':'));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
    }
}
