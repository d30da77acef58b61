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
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

// What a key does to the text, as Qt's text edits take keys.
enum class QarnBasicTextEdit::KeyEdit { None, Backspace, Return, LineSeparator, Delete, DeleteWord, DeleteEndOfLine, Type };

QarnBasicTextEdit::QarnBasicTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , load(new DocumentLoad(
          document(), [this] { return shownRange().to >= document()->characterCount(); }, this))
    , lineReferenceArea(new LineReferenceArea(this))
    , display(this, [this] { return shownRange(); })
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
    updateLineReferenceAreaWidth(0);
}

bool QarnBasicTextEdit::setDocumentText(const QString &text)
{
    keepOfferedText();
    const PieceBreaks::Lines lines = PieceBreaks::scan(text);
    // The text going in is no edit for the breaks to follow.
    pieces.clear();
    if (!lines.longLine) {
        loadText(text, lines.lineFeeds, lines.lineFeeds + 1);
        return false;
    }
    PieceBreaks broken;
    const QString shown = broken.breakLines(text);
    // The margin numbers lines, not pieces.
    loadText(shown, lines.lineFeeds + broken.count(),
             int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return breaksBlock(c.unicode()); })) + 1);
    pieces = broken;
    // The block count the margin followed as the text went in counted the
    // pieces.
    updateLineReferenceAreaWidth(0);
    return true;
}

bool QarnBasicTextEdit::isLoading() const
{
    return load->isLoading();
}

void QarnBasicTextEdit::loadRest(const std::function<void(int done, int total)> &progress)
{
    load->finish(progress);
}

bool QarnBasicTextEdit::mayPutIn(const QString &text) const
{
    return !growthCheck || growthCheck(text);
}

bool QarnBasicTextEdit::attemptEdit(const std::function<void()> &edit)
{
    if (attempts > 0) {
        edit();
        return true;
    }
    const int commands = document()->availableUndoSteps();
    const PieceBreaks before = pieces;
    ++attempts;
    try {
        edit();
    } catch (const std::bad_alloc &) {
        --attempts;
        emit editFailed(takeBackFailedEdit(commands, before));
        return false;
    }
    --attempts;
    return true;
}

// After an edit that an allocation ended part-way. The edit blocks left open
// (the command's own, and those Qt opens inside an insertion) would hold
// back every change after them: they are closed, however many there are,
// by closing one after another until a change of the editor's own made
// inside them is reported. Then every undo command made since the attempt
// began (`commands`), that change's too, is undone, and what could be
// redone of them is forgotten, and the breaks between pieces are those
// from `before` again. An edit that went into the step before it (a key
// typed on) is undone with that step, which Qt does not take apart: the
// breaks are then those from before that step.
QarnBasicTextEdit::TakeBack QarnBasicTextEdit::takeBackFailedEdit(int commands, const PieceBreaks &before)
{
    try {
        const PieceBreaks::Step *lastStep = recorder.history().currentStepPieces();
        const std::optional<PieceBreaks::Step> joined = lastStep ? std::optional<PieceBreaks::Step>(*lastStep) : std::nullopt;
        recorder.dropNotes();
        onwardReplacements.clear();
        editingOnward = false;
        display.hold(false);
        bool reported = false;
        const QMetaObject::Connection watch
            = connect(document(), &QTextDocument::contentsChange, this, [&reported] { reported = true; });
        QTextCursor probe(document());
        probe.insertText(QStringLiteral(" "));
        for (int closed = 0; !reported && closed < 64; ++closed)
            probe.endEditBlock();
        disconnect(watch);
        for (int left = document()->availableUndoSteps(); left > commands;) {
            document()->undo();
            const int now = document()->availableUndoSteps();
            if (now >= left)
                break;
            left = now;
        }
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
        const int left = document()->availableUndoSteps();
        const bool takenBack = reported && left <= commands && (left == commands || joined);
        // The breaks followed the edits as they were made, and followed
        // them again as the document reported them closed and undone.
        if (!takenBack)
            return TakeBack::Partly;
        pieces = before;
        if (left == commands)
            return TakeBack::Whole;
        pieces.undo(*joined);
        return TakeBack::WithKeysBefore;
    } catch (const std::bad_alloc &) {
        return TakeBack::Partly;
    }
}

// An edit made while part of the text is still to go in would go unrecorded
// (the undo stack is off until it is all in) and work on part of the text.
void QarnBasicTextEdit::needWholeText()
{
    if (!isLoading())
        return;
    if (restLoader)
        restLoader();
    else
        loadRest();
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

// A cursor at the end of the text went on to the new end with the part that
// went in at `at` (Ctrl+End goes where the end will be): the view follows
// it there, or takes it to the block it waits for once that is in.
void QarnBasicTextEdit::takeLoadedPart(int at)
{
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
    if (!isLoading())
        updateLineReferenceAreaWidth(0);
}

void QarnBasicTextEdit::partLoaded(int from, int to, int at)
{
    holdMarksOffScreen(false);
    takeLoadedPart(at);
    emit loadAppended(at, at + to - from);
}

QString QarnBasicTextEdit::joinedText() const
{
    if (showsPieces())
        return textBetween(0, document()->characterCount() - 1);
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString QarnBasicTextEdit::textBetween(int from, int to) const
{
    if (from > to)
        std::swap(from, to);
    QString text = pieces.withoutBreaks(documentText(from, to), from);
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// A short range is read through a cursor, which copies only the range.
// The document's text as a whole is read into a string of its size at
// once: a cursor appends it piece by piece, each line one more, and for
// the whole of a large text takes several times as long.
QString QarnBasicTextEdit::documentText(int from, int to) const
{
    const int length = document()->characterCount() - 1;
    if (qint64(to - from) * 2 > length) {
        const QString whole = document()->toRawText();
        return from == 0 && to == whole.size() ? whole : whole.mid(from, to - from);
    }
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QVector<int> QarnBasicTextEdit::pieceBreaks(int from, int to) const
{
    return pieces.within(from, to);
}

int QarnBasicTextEdit::lineNumber(const QTextBlock &block) const
{
    return pieces.lineNumber(block.position(), block.blockNumber());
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
    return lineReferenceAreaWidth(isLoading() ? loadLines : blockCount() - pieces.count());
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
    keepOfferedText();
    pieces.clear();
    const int lineFeeds = PieceBreaks::scan(text).lineFeeds;
    loadText(text, lineFeeds, lineFeeds + 1);
}

void QarnBasicTextEdit::loadText(const QString &text, int lineFeeds, int lines)
{
    const int blocks = lineFeeds + 1;
    loadBlocks = blocks;
    held = text.size();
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
    display.setSelections({});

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
    takeLoadedPart(0);
    document()->setModified(false);
    setTextCursor(QTextCursor(document()));
    emit cursorPositionChanged();
    setVerticalScrollBarPolicy(policy);
    emit loadAppended(0, firstEnd);
    if (!isLoading())
        emit loadFinished();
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
// makes again, or as one edit. The document reports an edit before its
// layout has taken it in; the view is asked where the marks show only once
// it has.
void QarnBasicTextEdit::moveMarks(int from, int removed, int added)
{
    // The breaks have followed the edits the editor made as it made them;
    // the step keeps what they did to them, for its undo and redo.
    const bool followed = recorder.hasNotes();
    const EditRun run = recorder.changed(document(), from, removed, added);
    EditHistory &history = recorder.history();
    if (followed && history.keepsStepPieces())
        history.setStepPieces(pieces.madeStep(run, history.joinedStepPieces()));
    if (run.isEmpty())
        return;
    // A part of a text being loaded goes in after the breaks set for it.
    if (!followed && !isLoading()) {
        const QVector<PieceBreaks::Step> &stepped = history.steppedPieces();
        if (stepped.isEmpty())
            pieces.follow(run);
        for (const PieceBreaks::Step &step : stepped) {
            if (history.steppedBack())
                pieces.undo(step);
            else
                pieces.redo(step);
        }
    }
    display.marks().follow(run, document()->characterCount() - 1);
    display.showSoon();
    // A text put in whole (a document opened or made new) keeps no undo
    // step: it is no edit. Nor are the later parts of a text that goes in a
    // part at a time, told of as they go in (loadAppended()).
    if (document()->isUndoRedoEnabled())
        emit editsMade(run);
    else if (!isLoading())
        emit textReplaced();
}

// QPlainTextEdit's own drop inserts the text inside its edit block and has the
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
    if (!(textInteractionFlags() & Qt::TextEditable) || text.isEmpty() || (pasteCheck && !pasteCheck(text))
        || !mayPutIn(text)) {
        event->ignore();
        return;
    }
    attemptEdit([this, event, &text] {
        needWholeText();
        QTextCursor insertion = cursorForPosition(event->pos());
        insertion.beginEditBlock();
        if (event->dropAction() == Qt::MoveAction && event->source() == viewport()) {
            QTextCursor moved = textCursor();
            replaceSelection(moved, QString());
        }
        replaceSelection(insertion, text, Insertion::Pasted);
        insertion.endEditBlock();
        setTextCursor(insertion);
    });
    event->acceptProposedAction();
}

// An input method's commit can replace text around the cursor, and the
// document reports Qt's edits together with the whole paragraph, whose
// composing text changed: as one change, every mark on the line would go to
// its end. The editor makes the edits itself, recorded, as Qt would make
// them, in one undo step: the selection taken out, then the replacement;
// Qt is left the composing text. An edit that the pieces of a long line
// call for is made with their breaks (see replaceSelection()).
//
// The selection goes forwards. Qt takes it out the way it was made, and
// where the text it replaces next follows it in the document's store, joins
// the two in one undo command taken back as the selection's was: a cursor
// at the selection's start then stayed there at the Undo of a selection
// made backwards, though it goes past the replaced text put back.
void QarnBasicTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    QInputMethodEvent composingOnly(event->preeditString(), event->attributes());
    // Text an input method commits while a text is loading goes in once
    // the rest is in; what it is still composing shows as ever, also when
    // its text would not fit.
    if (!mayPutIn(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(&composingOnly);
        event->accept();
        return;
    }
    if (commits)
        needWholeText();
    QTextCursor cursor = textCursor();
    const bool composing = commits || event->preeditString() != cursor.block().layout()->preeditAreaText();
    // Otherwise only the composing text, which the paragraph's layout
    // shows and the document does not hold, changes; or Qt takes out the
    // selection it replaces while a text is loading, and the editor makes
    // no edit.
    if (!composing || isReadOnly() || (!commits && !cursor.hasSelection()) || isLoading()) {
        if (composing && !isReadOnly() && cursor.hasSelection())
            noteEdit({cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), 0});
        attemptEdit([this, event] { QPlainTextEdit::inputMethodEvent(event); });
        recorder.dropNotes();
        return;
    }
    const bool made = attemptEdit([this, event, commits, &cursor] {
        // Begun where the view's cursor stands, as Qt's own would be: an
        // Undo puts the cursor back there.
        QTextCursor step = cursor;
        step.beginEditBlock();
        int at = cursor.selectionStart();
        if (cursor.hasSelection()) {
            const int selectionEnd = cursor.selectionEnd();
            cursor.setPosition(at);
            cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
            replaceSelection(cursor, QString());
            // The breaks planned again with it may stand before it.
            at = cursor.position();
        }
        if (commits) {
            // A place outside the text leaves the replacement at the cursor.
            const int end = document()->characterCount() - 1;
            int from = at + event->replacementStart();
            if (from < 0 || from > end)
                from = at;
            int to = from + event->replacementLength();
            if (to > end)
                to = from;
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            replaceSelection(cursor, event->commitString());
        }
        step.endEditBlock();
    });
    QPlainTextEdit::inputMethodEvent(&composingOnly);
    // A commit that ends in a line break takes the cursor to the next
    // paragraph; the composing text shown in the one before ends, as Qt
    // ends it.
    const QTextBlock before = textCursor().block().previous();
    if (made && commits && before.isValid() && !before.layout()->preeditAreaText().isEmpty()) {
        before.layout()->setPreeditArea(-1, QString());
        before.layout()->clearFormats();
        viewport()->update();
    }
    if (made && commits)
        ensureCursorVisible();
    event->accept();
}

TextRange QarnBasicTextEdit::shownRange() const
{
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return {0, 0};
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

// Copy, Cut, drag and the selection a middle click pastes come here. Qt's
// own makes a formatted copy of the selected part of the document,
// whose plain text has every no-break space made a space and every line
// separator a line break: copied and pasted back, the text would change.
QMimeData *QarnBasicTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.anchor(), cursor.position()));
    return data;
}

// The Select All key and command. Qt's own offers the selection to be pasted
// by a middle click as a copy of the whole document made at once, which takes
// seconds for a text of some ten megabytes; it is offered here without a
// copy, read when a program asks for it.
void QarnBasicTextEdit::selectAllOffered()
{
    needWholeText();
    selectAll();
    offerSelection();
}

void QarnBasicTextEdit::offerSelection()
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return;
    auto *offer = new SelectionMimeData(this, selection);
    offered = offer;
    if (offerTaker) {
        offerTaker(offer);
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setMimeData(offer, QClipboard::Selection);
    else
        delete offer;
}

// What Select All offered stays what it was until another selection
// replaces it, as the copy a bare QPlainTextEdit offers does: the offer
// copies its text now, before the text changes, and is left alone from then
// on. The clipboard deletes it once another selection is offered.
void QarnBasicTextEdit::keepOfferedText()
{
    if (!offered)
        return;
    offered->keepText();
    offered.clear();
}

// Every edit the editor makes is recorded here, before it is made. The
// first of a change marks the breaks its step starts from.
void QarnBasicTextEdit::noteEdit(const TextChange &edit)
{
    keepOfferedText();
    held += edit.added;
    if (!recorder.hasNotes())
        pieces.startStep();
    recorder.note(edit);
}

// Undo and Redo put back text the document holds on to already: they
// need no more of it than it held before.
void QarnBasicTextEdit::undo()
{
    keepOfferedText();
    attemptEdit([this] { QPlainTextEdit::undo(); });
}

void QarnBasicTextEdit::redo()
{
    keepOfferedText();
    attemptEdit([this] { QPlainTextEdit::redo(); });
}

// Paste comes here: the text goes in as one undo step of its own, as
// QPlainTextEdit's paste makes it.
void QarnBasicTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->text();
    if (!(textInteractionFlags() & Qt::TextEditable) || text.isEmpty() || (pasteCheck && !pasteCheck(text))
        || !mayPutIn(text))
        return;
    attemptEdit([this, &text] {
        needWholeText();
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        replaceSelection(cursor, text, Insertion::Pasted);
        cursor.endEditBlock();
        setTextCursor(cursor);
    });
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
    } else if ((textInteractionFlags() & Qt::TextEditable) && editsWithKey(event))
        event->accept();
    else
        moveWithKey(event);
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

// Whether the key puts its text in, as Qt's text edits take keys.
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

// `text` with its line breaks as a text cursor puts them in: CR LF, and a CR
// alone, become one line feed.
QString asDocumentLines(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString lines;
    lines.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\r')) {
            lines += text.at(i);
            continue;
        }
        lines += QLatin1Char('\n');
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    return lines;
}

// Whether `lines` holds a character that ends a line in the document.
bool endsLine(const QString &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](QChar c) { return PieceBreaks::breaksBlock(c.unicode()); });
}

// The length of the longest line that `lines` leaves when put in after
// `before` characters of a line and before `after` characters of one: a
// text of many short lines (a case change of a whole file) leaves none
// longer than a piece.
int longestLine(const QString &lines, int before, int after)
{
    int longest = 0;
    int lineStart = -before;
    for (int i = 0; i < lines.size(); ++i) {
        if (!PieceBreaks::breaksBlock(lines.at(i).unicode()))
            continue;
        longest = qMax(longest, i - lineStart);
        lineStart = i + 1;
    }
    return qMax(longest, int(lines.size()) - lineStart + after);
}

// The keys that move the cursor a character or a word on.
bool movesAlong(const QKeyEvent *event)
{
    const QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord};
    return std::any_of(std::begin(moves), std::end(moves), [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

} // namespace

// A break between pieces is no character of the line: a key that moves the
// cursor a character or a word on and only took it across a break (the end
// of a piece and the start of the next are one place of the line) takes it
// on once more.
void QarnBasicTextEdit::moveWithKey(QKeyEvent *event)
{
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    const int after = textCursor().position();
    if (qAbs(after - before) == 1 && pieces.contains(qMin(before, after)) && movesAlong(event))
        QPlainTextEdit::keyPressEvent(event);
}

void QarnBasicTextEdit::replaceSelection(QTextCursor &cursor, const QString &text)
{
    replaceSelection(cursor, text, Insertion::Typed);
}

// A pasted or dropped text goes in as QPlainTextEdit's paste and drop put it
// in, as a fragment: the typing right after it then joins its undo step,
// as it does after a typed text, where text put in line by line would
// start a step of its own. An edit that the pieces of the lines it touches
// call for is made together with their breaks (see replaceInWindow()).
void QarnBasicTextEdit::replaceSelection(QTextCursor &cursor, const QString &text, Insertion insertion)
{
    needWholeText();
    if (!cursor.hasSelection() && text.isEmpty())
        return;
    if (editingOnward) {
        replaceOnward(cursor, text, insertion);
        return;
    }
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QString lines = asDocumentLines(text);
    if (!needsPlan(from, to, lines)) {
        putText(cursor, text, insertion);
        return;
    }
    replaceInWindow(windowStart(from), windowEnd(to), {{from, to, lines, cursor.position() < cursor.anchor()}},
                    insertion);
}

// Records the edit and makes it.
void QarnBasicTextEdit::putText(QTextCursor &cursor, const QString &text, Insertion insertion)
{
    if (!noteReplacement(cursor, text))
        return;
    if (text.isEmpty())
        cursor.removeSelectedText();
    else if (insertion == Insertion::Pasted)
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    else
        cursor.insertText(text);
}

// Records the replacement of the selection of `cursor` by `text` about to be
// made; false, with nothing recorded, for one that changes nothing.
bool QarnBasicTextEdit::noteReplacement(const QTextCursor &cursor, const QString &text)
{
    const int start = cursor.selectionStart();
    const int removed = cursor.selectionEnd() - start;
    const int added = insertedLength(text);
    if (removed == 0 && added == 0)
        return false;
    // A selection made backwards is taken out as a cursor deleting forwards
    // takes text out: its undo leaves a cursor at its start.
    noteEdit({start, removed, added, cursor.position() < cursor.anchor()});
    pieces.follow(EditRun({TextChange{start, removed, added}}));
    return true;
}

// Qt's own cursor makes the edit, as QPlainTextEdit::insertPlainText() has
// it do: the place on its line that Up and Down keep for the cursor is then
// worked out anew where the text ends. Made through a copy, the edit would
// move the view's cursor along and leave it the place it had before: Up
// would go back to the old column. The view does not scroll to the cursor.
void QarnBasicTextEdit::replaceViewSelection(const QString &text)
{
    QTextCursor cursor = textCursor();
    // A text that the pieces of its line call for goes in with their
    // breaks, through a copy of the cursor.
    if (needsPlan(cursor.selectionStart(), cursor.selectionEnd(), asDocumentLines(text))) {
        replaceSelection(cursor, text);
        return;
    }
    if (noteReplacement(cursor, text))
        QPlainTextEdit::insertPlainText(text);
}

// Whether `block` is a piece of a line shown in pieces.
bool QarnBasicTextEdit::inPieces(const QTextBlock &block) const
{
    return !pieces.isEmpty()
           && (pieces.contains(block.position() - 1) || pieces.contains(block.position() + block.length() - 1));
}

// Whether putting `lines` (line breaks as line feeds) in place of the range
// [from, to) calls for the breaks of the lines it touches to be planned
// again: it leaves a line longer than a piece where none was in pieces, or
// it touches a line in pieces other than inside one piece, where the piece
// stays within its rules (see PieceBreaks) and leaves no break inside a
// word. Typing in a piece then joins its undo step as elsewhere.
bool QarnBasicTextEdit::needsPlan(int from, int to, const QString &lines) const
{
    const QTextDocument *text = document();
    const QTextBlock first = text->findBlock(from);
    const QTextBlock last = to == from ? first : text->findBlock(to);
    if (!inPieces(first) && !inPieces(last)) {
        const int before = from - first.position();
        const int after = last.position() + last.length() - 1 - to;
        return before + lines.size() + after > pieceLength && longestLine(lines, before, after) > pieceLength;
    }
    if (first != last || endsLine(lines))
        return true;
    const int length = first.length() - 1 - (to - from) + lines.size();
    if (length == 0 || length > pieceLength)
        return true;
    const int start = first.position();
    const int end = start + first.length() - 1;
    // The piece's first and last characters once edited: next to those of
    // the pieces around it, a surrogate pair would be split.
    const QChar firstCharacter = from > start ? text->characterAt(start) : !lines.isEmpty() ? lines.at(0) : text->characterAt(to);
    const QChar lastCharacter = to < end ? text->characterAt(end - 1) : !lines.isEmpty() ? lines.at(lines.size() - 1) : text->characterAt(from - 1);
    if (pieces.contains(start - 1)
        && (first.previous().length() - 1 + length <= pieceLength
            || (firstCharacter.isLowSurrogate() && text->characterAt(start - 2).isHighSurrogate())))
        return true;
    // An edit that comes up to a break and leaves it inside a word.
    if ((from == start && pieces.contains(start - 1) && PieceBreaks::cutsWord(text->characterAt(start - 2), firstCharacter))
        || (to == end && pieces.contains(end) && PieceBreaks::cutsWord(lastCharacter, text->characterAt(end + 1))))
        return true;
    return pieces.contains(end)
           && (first.next().length() - 1 + length <= pieceLength
               || (lastCharacter.isHighSurrogate() && text->characterAt(end + 1).isLowSurrogate()));
}

// The window of the pieces an edit starting at `from` touches: from the
// start of the piece before the one that holds `from`, or of its line.
int QarnBasicTextEdit::windowStart(int from) const
{
    QTextBlock block = document()->findBlock(from);
    if (pieces.contains(block.position() - 1))
        block = block.previous();
    return block.position();
}

// To the end of the piece after the one that holds `to`, or of its line.
int QarnBasicTextEdit::windowEnd(int to) const
{
    QTextBlock block = document()->findBlock(to);
    int end = block.position() + block.length() - 1;
    if (pieces.contains(end)) {
        block = block.next();
        end = block.position() + block.length() - 1;
    }
    return end;
}

// Makes `replacements` (offsets in the document, in order, apart) within
// the window from `start` to `end`, and plans the pieces of the lines they
// touch again, as one undo step: the edits go forwards through the text,
// each recorded, and the breaks the plan puts in and takes out with them
// (see PieceBreaks::replan()). The window starts at a line's start or at the
// start of a piece, and ends at a line's end or at the end of a piece, next
// to breaks that stay where they are.
void QarnBasicTextEdit::replaceInWindow(int start, int end, const QVector<PieceBreaks::Replacement> &replacements,
                                        Insertion insertion)
{
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString shown = cursor.selectedText();
    QVector<int> breaks = pieces.within(start, end);
    for (int &at : breaks)
        at -= start;
    QVector<PieceBreaks::Replacement> inWindow = replacements;
    for (PieceBreaks::Replacement &replacement : inWindow) {
        replacement.from -= start;
        replacement.to -= start;
    }
    const PieceBreaks::Replan plan = PieceBreaks::replan(shown, breaks, inWindow);
    // The undo of the block leaves Qt's cursor where the block began: at the
    // edit asked for, as after the undo of an edit made without breaks, not
    // at the end of the pieces planned again.
    cursor.setPosition(replacements.isEmpty() ? start : replacements.first().from);
    cursor.beginEditBlock();
    for (const PieceBreaks::Edit &edit : plan.edits) {
        const bool keepsStart = edit.replacement >= 0 && inWindow.at(edit.replacement).keepsStart;
        noteEdit({start + edit.from, edit.removed, int(edit.text.size()), keepsStart});
        cursor.setPosition(start + edit.from);
        cursor.setPosition(start + edit.from + edit.removed, QTextCursor::KeepAnchor);
        if (edit.text.isEmpty())
            cursor.removeSelectedText();
        else if (insertion == Insertion::Pasted && edit.replacement >= 0)
            cursor.insertFragment(QTextDocumentFragment::fromPlainText(edit.text));
        else
            cursor.insertText(edit.text);
    }
    QVector<int> placed = plan.breaks;
    for (int &at : placed)
        at += start;
    // Each break ends the block of the piece before it.
    Q_ASSERT(std::all_of(placed.cbegin(), placed.cend(),
                         [this](int at) { return document()->characterAt(at) == QChar::ParagraphSeparator; }));
    // Before the block closes: the document then reports the change.
    pieces.replace(start, end, start + plan.length, placed);
    cursor.endEditBlock();
}

// While a command edits onward: the replacements in lines that need their
// pieces planned again are held back until the command's edits have passed
// the pieces they touch, then made at once with the breaks (the text they
// are made in stays as the command found it meanwhile). The others are made
// at once.
void QarnBasicTextEdit::replaceOnward(QTextCursor &cursor, const QString &text, Insertion insertion)
{
    if (!onwardReplacements.isEmpty() && cursor.selectionStart() > onwardEnd)
        makeOnwardEdits();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QString lines = asDocumentLines(text);
    if (onwardReplacements.isEmpty()) {
        if (!needsPlan(from, to, lines)) {
            putText(cursor, text, insertion);
            return;
        }
        onwardEnd = 0;
    }
    onwardReplacements.append({from, to, lines, cursor.position() < cursor.anchor()});
    onwardEnd = qMax(onwardEnd, windowEnd(to));
    onwardInsertion = insertion;
}

void QarnBasicTextEdit::makeOnwardEdits()
{
    if (onwardReplacements.isEmpty())
        return;
    const QVector<PieceBreaks::Replacement> replacements = std::exchange(onwardReplacements, {});
    replaceInWindow(windowStart(replacements.first().from), windowEnd(replacements.last().to), replacements,
                    onwardInsertion);
}

QarnBasicTextEdit::OnwardEdits::OnwardEdits(QarnBasicTextEdit *editor)
    : editor(editor)
    , exceptions(std::uncaught_exceptions())
{
    editor->editingOnward = true;
}

// An edit that failed is taken back whole (see takeBackFailedEdit()): the
// edits held back then go unmade.
QarnBasicTextEdit::OnwardEdits::~OnwardEdits() noexcept(false)
{
    if (std::uncaught_exceptions() > exceptions)
        editor->onwardReplacements.clear();
    else
        editor->makeOnwardEdits();
    editor->editingOnward = false;
}

// An undo step of its own, as a command makes it. The view's cursor is not
// set: that would have the view follow it at once, and a caller's edit
// block may still be open, its layout not yet current.
void QarnBasicTextEdit::insertAtCursor(const QString &text)
{
    if (!mayPutIn(text))
        return;
    attemptEdit([this, &text] {
        needWholeText();
        QTextCursor block = textCursor();
        block.beginEditBlock();
        replaceViewSelection(text);
        block.endEditBlock();
    });
}

void QarnBasicTextEdit::cutSelection()
{
    if (!(textInteractionFlags() & Qt::TextEditable) || !textCursor().hasSelection())
        return;
    attemptEdit([this] {
        needWholeText();
        QTextCursor cursor = textCursor();
        copy();
        replaceSelection(cursor, QString());
        setTextCursor(cursor);
    });
}

// As QPlainTextEdit::insertPlainText() does, with no edit block of its own,
// so that typing next to it may join its undo step.
void QarnBasicTextEdit::insertText(const QString &text)
{
    if (!mayPutIn(text))
        return;
    attemptEdit([this, &text] {
        needWholeText();
        replaceViewSelection(text);
    });
}

// The standard menu's Delete.
void QarnBasicTextEdit::deleteSelection()
{
    if (!(textInteractionFlags() & Qt::TextEditable) || !textCursor().hasSelection())
        return;
    attemptEdit([this] {
        needWholeText();
        QTextCursor cursor = textCursor();
        replaceSelection(cursor, QString());
        setTextCursor(cursor);
    });
}

// Qt's standard menu, with its Cut and Delete made to edit as the keys do:
// its own take the text out through Qt's cursor, unrecorded. Its Undo and
// Redo are the editor's, as the keys'.
void QarnBasicTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        void (QarnBasicTextEdit::*edit)() = nullptr;
        if (action->objectName() == QLatin1String("edit-cut"))
            edit = &QarnBasicTextEdit::cutSelection;
        else if (action->objectName() == QLatin1String("edit-delete"))
            edit = &QarnBasicTextEdit::deleteSelection;
        else if (action->objectName() == QLatin1String("edit-undo"))
            edit = &QarnBasicTextEdit::undo;
        else if (action->objectName() == QLatin1String("edit-redo"))
            edit = &QarnBasicTextEdit::redo;
        if (!edit)
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, edit);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Backspace (`forwards` false) and Delete: the selection, or else the
// character before or after the cursor on its line, past a break between
// pieces next to the cursor. Without a selection Qt's own deletion is used,
// which keeps a run of the same key one undo step, unless the pieces of the
// line call for their breaks to be planned again.
void QarnBasicTextEdit::deleteCharacter(QTextCursor &cursor, bool forwards)
{
    if (cursor.hasSelection()) {
        replaceSelection(cursor, QString());
        return;
    }
    QTextCursor edit = cursor;
    const int at = cursor.position();
    int from = at;
    int to = at;
    if (forwards) {
        if (pieces.contains(at))
            edit.setPosition(at + 1);
        from = edit.position();
        // Where Qt's deletion ends: after a whole character, a
        // combining mark or a surrogate pair included.
        QTextCursor next = edit;
        if (!next.movePosition(QTextCursor::NextCharacter))
            return;
        to = next.position();
    } else {
        if (pieces.contains(at - 1))
            edit.setPosition(at - 1);
        to = edit.position();
        if (to == 0)
            return;
        const QTextDocument *text = document();
        const bool pair = to >= 2 && text->characterAt(to - 1).isLowSurrogate() && text->characterAt(to - 2).isHighSurrogate();
        from = to - (pair ? 2 : 1);
    }
    if (needsPlan(from, to, QString())) {
        edit.setPosition(forwards ? to : from);
        edit.setPosition(forwards ? from : to, QTextCursor::KeepAnchor);
        replaceSelection(edit, QString());
        return;
    }
    noteEdit({from, to - from, 0, forwards});
    pieces.follow(EditRun({TextChange{from, to - from, 0}}));
    if (forwards)
        edit.deleteChar();
    else
        edit.deletePreviousChar();
}

// Typing, Backspace and Delete held down go into one undo step in Qt's own
// text edits: each key joins the undo command of the one before where it
// goes on from where that one left off. In a line in pieces a key may call
// for the breaks to be planned again, made in an edit block, which Qt joins
// to no command: there each of these keys goes in an edit block of its own,
// joined to the block of the key before when that was the same key, where
// it left the cursor, and nothing has changed the text since. The record of
// steps is told as the block is joined: Qt announces a step as a joined
// block closes, which is none of its own.
bool QarnBasicTextEdit::beginKeyBlock(KeyEdit edit, QTextCursor &block)
{
    const bool joins = edit == keyBlock.edit && !block.hasSelection() && block.position() == keyBlock.cursor
                       && document()->revision() == keyBlock.revision && document()->isUndoAvailable();
    keyBlock = KeyBlock();
    const bool joinable = edit == KeyEdit::Type || edit == KeyEdit::Backspace || edit == KeyEdit::Delete;
    if (!joins && (!joinable || !inPieces(block.block())))
        return false;
    if (joins) {
        recorder.joinStep();
        block.joinPreviousEditBlock();
    } else {
        block.beginEditBlock();
    }
    return true;
}

// A key that changed nothing leaves no block for the next to join.
void QarnBasicTextEdit::endKeyBlock(KeyEdit edit, QTextCursor &block, const QTextCursor &cursor)
{
    const bool edited = recorder.hasNotes();
    block.endEditBlock();
    recorder.dropNotes();
    if (edited)
        keyBlock = {edit, cursor.position(), document()->revision()};
}

// Where the line that holds `position` ends: its last piece's end.
int QarnBasicTextEdit::lineEnd(int position) const
{
    QTextBlock block = document()->findBlock(position);
    while (pieces.contains(block.position() + block.length() - 1))
        block = block.next();
    return block.position() + block.length() - 1;
}

QarnBasicTextEdit::KeyEdit QarnBasicTextEdit::keyEditOf(QKeyEvent *event)
{
    const bool backspace = event->key() == Qt::Key_Backspace
                           && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::GroupSwitchModifier));
    if (backspace || event == QKeySequence::Backspace)
        return KeyEdit::Backspace;
    if (event == QKeySequence::InsertParagraphSeparator)
        return KeyEdit::Return;
    if (event == QKeySequence::InsertLineSeparator)
        return KeyEdit::LineSeparator;
    if (event == QKeySequence::Delete)
        return KeyEdit::Delete;
    if (event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteStartOfWord)
        return KeyEdit::DeleteWord;
    if (event == QKeySequence::DeleteEndOfLine)
        return KeyEdit::DeleteEndOfLine;
    return typesText(event) ? KeyEdit::Type : KeyEdit::None;
}

// The keys that edit, handled as Qt's text edits handle them, but
// through a cursor of the editor's, so that each edit is recorded with the
// direction it really has: the deleting keys take text out backwards or
// forwards, and typing over a selection takes it out the way it was made.
// A key typed while a text is loading goes in once the rest is in. False
// for any other key.
bool QarnBasicTextEdit::editWithKey(QKeyEvent *event)
{
    // Undo and Redo go through the editor's own, and so through the
    // document, whose changes the record follows; Paste through
    // insertFromMimeData().
    // A selection the step leaves (there was none to take) is offered
    // again to be pasted by a middle click, as Qt's own keys offer it.
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        if (event == QKeySequence::Undo)
            undo();
        else
            redo();
        offerSelection();
        return true;
    }
    if (event == QKeySequence::Paste)
        return false;
    if (event == QKeySequence::Cut) {
        cutSelection();
        return true;
    }
    const KeyEdit edit = keyEditOf(event);
    if (edit == KeyEdit::None)
        return false;
    const QString typed = edit == KeyEdit::Return        ? QStringLiteral("\n")
                          : edit == KeyEdit::LineSeparator ? QString(QChar::LineSeparator)
                          : edit == KeyEdit::Type          ? event->text()
                                                           : QString();
    if (!mayPutIn(typed))
        return true;
    needWholeText();
    QTextCursor cursor = textCursor();
    QTextCursor block = cursor;
    const bool inBlock = beginKeyBlock(edit, block);
    switch (edit) {
    case KeyEdit::Backspace:
        deleteCharacter(cursor, false);
        break;
    case KeyEdit::Return:
    case KeyEdit::LineSeparator:
        replaceSelection(cursor, typed);
        break;
    case KeyEdit::Delete:
        deleteCharacter(cursor, true);
        break;
    case KeyEdit::DeleteWord: {
        const bool forwards = event == QKeySequence::DeleteEndOfWord;
        if (!cursor.hasSelection()) {
            // From the other side of a break next to the cursor: the
            // word goes, not the break.
            const int at = cursor.position();
            if (pieces.contains(forwards ? at : at - 1))
                cursor.setPosition(forwards ? at + 1 : at - 1);
            cursor.movePosition(forwards ? QTextCursor::NextWord : QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        }
        replaceSelection(cursor, QString());
        break;
    }
    case KeyEdit::DeleteEndOfLine: {
        // As Qt has it: from one character before the line's end only
        // that character goes. A line in pieces goes to its end.
        const int end = lineEnd(cursor.position());
        if (cursor.position() == end - 1)
            cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        else
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        replaceSelection(cursor, QString());
        break;
    }
    case KeyEdit::Type:
        if (overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
            deleteCharacter(cursor, true);
        replaceSelection(cursor, typed);
        break;
    case KeyEdit::None:
        break;
    }
    if (inBlock)
        endKeyBlock(edit, block, cursor);
    // The view's cursor becomes the one the edit went through, its place on
    // its line worked out anew, and is shown.
    setTextCursor(cursor);
    return true;
}

// A key's edit, as one attempt (see attemptEdit()).
bool QarnBasicTextEdit::editsWithKey(QKeyEvent *event)
{
    bool edited = false;
    // A key whose edit ran out of memory goes no further.
    return !attemptEdit([this, event, &edited] { edited = editWithKey(event); }) || edited;
}

void QarnBasicTextEdit::paintEvent(QPaintEvent *event)
{
    keepCursorBlockGlyphs();
    const bool marked = display.beforePaint();
    if (marked)
        paintUnderlines(event->rect());
    QPlainTextEdit::paintEvent(event);
    if (marked)
        display.afterPaint();
}

// Qt keeps none of the glyphs it shapes a text into: the block that holds
// the cursor, which each key lays out and paints again, is shaped for its
// layout, for the underlines, for its paint and for the cursor drawn after
// it, which for a piece of a long line is a thousand characters each time.
// Its glyphs are kept, those of that block only: the block left frees its
// own.
void QarnBasicTextEdit::keepCursorBlockGlyphs()
{
    const QTextBlock block = textCursor().block();
    QTextLayout *layout = block.layout();
    if (!layout || layout == glyphsKept)
        return;
    QTextLayout *before = glyphsKeptAt.block().layout();
    if (glyphsKept && before == glyphsKept) {
        before->setCacheEnabled(false);
        // A draw of none of its lines is what lets a layout free them.
        QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&none);
        before->draw(&painter, QPointF(), {}, QRectF(0, -2, 1, 1));
    }
    layout->setCacheEnabled(true);
    glyphsKept = layout;
    glyphsKeptAt = QTextCursor(block);
}

// Before Qt draws the text, over the same blocks as its paint: the
// underlines go under the text, as Qt draws them.
void QarnBasicTextEdit::paintUnderlines(const QRect &area)
{
    if (display.underlined().isEmpty())
        return;
    QPainter painter(viewport());
    painter.setClipRect(area);
    const QPointF content = contentOffset();
    QPointF offset = content;
    const int height = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= height; block = block.next()) {
        const QRectF box = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && box.bottom() >= area.top() && box.top() <= area.bottom())
            display.drawUnderlines(&painter, block, offset, content.x(), area);
        offset.ry() += box.height();
    }
}

void QarnBasicTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeLineReferenceArea();
    display.showSoon();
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
