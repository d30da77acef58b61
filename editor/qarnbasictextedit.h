#ifndef QARNBASICTEXTEDIT_H
#define QARNBASICTEXTEDIT_H

#include "editrecorder.h"
#include "editrun.h"
#include "markdisplay.h"
#include "piecebreaks.h"
#include "textmarks.h"
#include "textrange.h"
#include "textsource.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVector>

#include <climits>
#include <functional>

class DocumentLoad;
class LineReferenceArea;
class QTextLayout;
class QTextBlock;
class SelectionMimeData;

// The document editor: a plain-text edit with a line-number margin on its
// left. Every edit it makes (typing, the deleting keys, paste, drop, cut, and
// the commands that edit through replaceSelection()) is recorded as it is
// made, so that the marks on its text move as text cursors would; it keeps
// a record of its document's undo steps, with where the cursor stood once
// each was made, for Undo and Redo to do the same. It announces the edits
// of each change once the marks have followed them (editsMade()), and a
// text put in whole (textReplaced()), and relays every press of the Delete
// key (deleteKeyPressed()), so that the main window can check the words
// again.
//
// A line longer than pieceLength is shown broken into pieces of at most
// pieceLength characters (see PieceBreaks): Qt lays a paragraph out whole,
// again on each edit in it, in time that grows faster than its length.
// joinedText() and textBetween() give the text back as it is, without the
// breaks. A line in pieces takes every edit: the edit and the breaks it
// calls for in the lines it touches are made together, in the same undo
// step, and the keys that move or delete next to a break act on the
// characters of the line on either side of it.
class QarnBasicTextEdit : public QPlainTextEdit, public TextSource
{
    Q_OBJECT

public:
    // What taking back an edit that ran out of memory left: the document as
    // it was before the edit; as it was before the keys typed just before
    // it too, when the edit went into their undo step (Qt does not take a
    // step apart); or part of the edit, when taking it back ran out of
    // memory too.
    enum class TakeBack { Whole, WithKeysBefore, Partly };

    static constexpr int pieceLength = PieceBreaks::pieceLength;

    static constexpr bool breaksBlock(ushort unit) { return PieceBreaks::breaksBlock(unit); }

    explicit QarnBasicTextEdit(QWidget *parent = nullptr);

    // Replaces the document by `text`, shown in pieces when it holds a line
    // longer than pieceLength; true in that case. A
    // long text goes in a slice at a time (see DocumentLoad): its start
    // shows at once, and a load still going on stops.
    bool setDocumentText(const QString &text);
    // Whether part of the text last loaded is still to go in. An edit (the
    // keys that edit, the commands, paste and drops) and Select All put the
    // rest in first (see setRestLoader()), and act on the whole text.
    bool isLoading() const;
    // Puts the rest of the text being loaded in at once, telling `progress`
    // how many of its characters are in, and of how many.
    void loadRest(const std::function<void(int done, int total)> &progress = {});
    // What puts the rest in when an edit of the editor's own needs the
    // whole text (a window that shows how far it got, calling loadRest());
    // without one, loadRest() alone.
    void setRestLoader(const std::function<void()> &loader) { restLoader = loader; }
    // The number of blocks the document has once the text loading now is
    // all in; blockCount() when none is.
    int blockCountWhenLoaded() const;
    // Puts the cursor at the start of block `number` (from 0), centred. A
    // block still to be loaded is gone to once it is in, the cursor waiting
    // at the end of the text meanwhile, as long as it stays there.
    void goToBlock(int number);
    bool showsPieces() const { return !pieces.isEmpty(); }
    // The document's text with every line break the editor added removed
    // and LF between lines.
    QString joinedText() const;
    // Where the line breaks the editor added stand in the document, in
    // order, those from `from` up to before `to`; none unless the text is
    // shown in pieces.
    QVector<int> pieceBreaks(int from = 0, int to = INT_MAX) const;
    // The text from `from` to `to` (in either order) as the file holds it:
    // line breaks as line feeds, and without the breaks the editor put
    // between the pieces of a long line. Every other character, no-break
    // spaces and line separators among them, stays as it is. This is the
    // text the editor copies, cuts, drags and offers to be pasted.
    QString textBetween(int from, int to) const override;
    // The document's characters from `from` to `to` (from <= to) as it
    // holds them: paragraph breaks, those between the pieces of a long
    // line too, as U+2029.
    QString documentText(int from, int to) const;
    // The number the margin shows for `block`: its line's, or 0 for a
    // piece that goes on with the line of the block before it.
    int lineNumber(const QTextBlock &block) const;

    // Where the paragraphs of the text last loaded that still wait for the
    // layout objects the editor gives them start, or -1 once none does: the
    // editor makes them as the text goes in, a few at a time between other
    // events (see DocumentLoad). An edit that narrows the widest paragraph
    // meanwhile has Qt make all the others at once.
    int pendingLayoutsFrom() const;

    int lineReferenceAreaWidth();
    // The margin's width for numbers up to `highestNumber`.
    int lineReferenceAreaWidth(int highestNumber) const;
    // Replaces the text as setPlainText() does, with the margin and the
    // vertical scroll bar settled for the new text first, so that the text
    // is laid out once instead of again when either of them changes.
    void loadText(const QString &text);
    void lineReferenceAreaPaintEvent(QPaintEvent *event);

    // The range of text from the first paragraph on screen to the end of
    // the last one, as the layout now stands; empty when none is.
    TextRange shownRange() const;

    // What Select All offers to be pasted by a middle click, the whole text
    // (and the Undo and Redo keys, a selection they leave), goes where the
    // platform keeps that selection (and is deleted where it keeps none), or
    // to `taker` once one is set, which then owns it: the offscreen
    // platform keeps no such selection.
    using OfferTaker = std::function<void(QMimeData *offer)>;
    void setMiddleClickOfferTaker(const OfferTaker &taker) { offerTaker = taker; }

    // QPlainTextEdit's cut(), insertPlainText(), extraSelections() and
    // setExtraSelections() are not virtual. The first two edit through Qt's
    // own cursor, past the record of edits that the marks follow; the other
    // two read and set the selections the view draws, the marks on screen
    // only. Called on the editor they do not compile: cutSelection(),
    // insertText(), markSelections() and setMarkSelections() do their work.
    void cut() = delete;
    void insertPlainText(const QString &text) = delete;
    QList<QTextEdit::ExtraSelection> extraSelections() const = delete;
    void setExtraSelections(const QList<QTextEdit::ExtraSelection> &selections) = delete;

    // The editor's marks. They are kept as offsets (see TextMarks) and
    // only those on screen become the view's extra selections (see
    // MarkDisplay). Every mark as a selection, in the order made; and the
    // marks replaced by those of `selections`, shown at once.
    QList<QTextEdit::ExtraSelection> markSelections() const { return display.selections(); }
    void setMarkSelections(const QList<QTextEdit::ExtraSelection> &selections) { display.setSelections(selections); }
    TextMarks &marks() { return display.marks(); }
    // Shows the marks as they now are, after a change made through marks().
    void showMarks() { display.show(); }
    // The same once the events already queued are handled.
    void showMarksSoon() { display.showSoon(); }
    // Shows no marks while a command of many edits runs, and shows them
    // again once `hold` is false.
    void holdMarksOffScreen(bool hold) { display.hold(hold); }
    // Replaces the selection of `cursor`, a cursor on the editor's document,
    // by `text` as QTextCursor::insertText() does (or takes it out, for an
    // empty `text`), and records the edit as it is made. Inside an edit
    // block the document reports the block's edits only once it closes,
    // as one change from the first to the last: the marks in between
    // follow each edit all the same.
    void replaceSelection(QTextCursor &cursor, const QString &text);
    // Asked before a paste or a drop puts `text` in: it goes in only when
    // this answers true.
    void setPasteCheck(const std::function<bool(const QString &text)> &check) { pasteCheck = check; }
    // Puts `text` in place of the selection of the editor's own cursor,
    // which then stands after it, as one undo step.
    void insertAtCursor(const QString &text);
    // Asked before an edit of the editor's own (a key, an input method's
    // text, a paste, a drop, insertAtCursor()) puts `text` in: it is made
    // only when this answers true.
    void setGrowthCheck(const std::function<bool(const QString &text)> &check) { growthCheck = check; }
    // The characters the document holds on to: the text loaded and every
    // character an edit has put in since, which its undo steps keep even
    // once the text is taken out again (undo and redo put back what they
    // keep). A command that puts text in asks first whether it fits with
    // these.
    qint64 heldCharacters() const { return held; }
    // Runs `edit`, the edits of one command. An allocation that fails in it
    // ends the command instead of the program: the edit blocks it left open
    // are closed, what it changed is taken back and editFailed() tells of
    // it; false then. An attempt made inside another is part of that one.
    bool attemptEdit(const std::function<void()> &edit);

    // Lives while a command makes its edits one after another on through
    // the text, at places it found before the first (Replace All, a change
    // of case), inside its edit block: the edits of a line that needs its
    // pieces planned again are held back and made together with the breaks
    // once the next edit lies past the pieces they touch, or once this
    // goes, which must be before the block closes. The text further on
    // stays where the command found it, less what its own edits changed.
    class OnwardEdits
    {
    public:
        explicit OnwardEdits(QarnBasicTextEdit *editor);
        // Makes the edits held back, which may run out of memory as any
        // edit may (see attemptEdit()); not while an exception passes.
        ~OnwardEdits() noexcept(false);
        OnwardEdits(const OnwardEdits &) = delete;
        OnwardEdits &operator=(const OnwardEdits &) = delete;

    private:
        QarnBasicTextEdit *editor;
        const int exceptions;
    };
    // The steps of the document's undo stack and where the cursor stood
    // once each was made.
    const EditHistory &history() const { return recorder.history(); }
    // Takes the step just made as made with the cursor at `cursor`.
    void setStepCursor(int cursor) { recorder.history().setStepCursor(cursor); }

signals:
    void deleteKeyPressed();
    // The document added an undo command. The editor keeps its own record
    // of the steps (history()); nothing else needs to hear of them.
    void addedUndoCmd();
    // A change to the text, other than a text put in whole, as the edits
    // that made it: how positions move with it, and where the text each
    // edit put in now lies (EditRun::addedRanges()). The marks have
    // followed it already.
    void editsMade(const EditRun &run);
    // The whole text was replaced by one put in whole (a document opened
    // or made new), which is no edit.
    void textReplaced();
    // A part of the text being loaded went in, from `from` up to `to`: the
    // first at once, the others at the end of the document. Neither is an
    // edit, and only the first replaces the text (textReplaced()).
    void loadAppended(int from, int to);
    // The text last loaded is all in and the document takes edits.
    void loadFinished();
    // An edit ran out of memory (see attemptEdit()); `takeBack` tells what
    // the document holds now.
    void editFailed(QarnBasicTextEdit::TakeBack takeBack);

public slots:
    // Copies the selection to the clipboard and takes it out, as one undo
    // step.
    void cutSelection();
    // Selects the whole text and offers it to be pasted by a middle click,
    // without a copy: it is read when a program asks for it.
    void selectAllOffered();
    // Puts `text` in place of the selection, as typing does: typing next to
    // it joins its undo step.
    void insertText(const QString &text);
    // QPlainTextEdit's, with what Select All offered kept first. The keys
    // and the standard menu come here too.
    void undo();
    void redo();

    void updateLineReferenceAreaWidth(int newBlockCount);
    void updateLineReferenceArea(const QRect &rect, int dy);
    void anewcmd();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Insertion { Typed, Pasted };

    void replaceSelection(QTextCursor &cursor, const QString &text, Insertion insertion);
    bool noteReplacement(const QTextCursor &cursor, const QString &text);
    void replaceViewSelection(const QString &text);
    void moveMarks(int from, int removed, int added);
    void stacksMaybeCleared();
    bool editWithKey(QKeyEvent *event);
    bool editsWithKey(QKeyEvent *event);
    void moveWithKey(QKeyEvent *event);
    void keepOfferedText();
    void offerSelection();
    void noteEdit(const TextChange &edit);
    bool inPieces(const QTextBlock &block) const;
    bool needsPlan(int from, int to, const QString &lines) const;
    int windowStart(int from) const;
    int windowEnd(int to) const;
    void replaceInWindow(int start, int end, const QVector<PieceBreaks::Replacement> &replacements,
                         Insertion insertion);
    void replaceOnward(QTextCursor &cursor, const QString &text, Insertion insertion);
    void makeOnwardEdits();
    void putText(QTextCursor &cursor, const QString &text, Insertion insertion);
    void deleteCharacter(QTextCursor &cursor, bool forwards);
    enum class KeyEdit;
    static KeyEdit keyEditOf(QKeyEvent *event);
    bool beginKeyBlock(KeyEdit edit, QTextCursor &block);
    void endKeyBlock(KeyEdit edit, QTextCursor &block, const QTextCursor &cursor);
    int lineEnd(int position) const;
    void needWholeText();
    bool mayPutIn(const QString &text) const;
    TakeBack takeBackFailedEdit(int commands, const PieceBreaks &before);
    void deleteSelection();

    void loadText(const QString &text, int lineFeeds, int lines);
    void partLoaded(int from, int to, int at);
    void takeLoadedPart(int at);
    QFont marginFont() const;
    void paintUnderlines(const QRect &area);
    void keepCursorBlockGlyphs();
    void placeLineReferenceArea();

    // Set while an OnwardEdits lives, with the replacements held back, the
    // end of the pieces they touch and how they put their text in.
    bool editingOnward = false;
    QVector<PieceBreaks::Replacement> onwardReplacements;
    int onwardEnd = 0;
    Insertion onwardInsertion = Insertion::Typed;
    std::function<bool(const QString &)> pasteCheck;
    std::function<void()> restLoader;
    std::function<bool(const QString &)> growthCheck;
    qint64 held = 0;
    // How many attemptEdit() calls are running, one inside the other.
    int attempts = 0;
    // The key that typed or deleted last in an edit block of its own, where
    // it left the cursor and the document's revision then (see
    // beginKeyBlock()).
    struct KeyBlock
    {
        KeyEdit edit = KeyEdit();
        int cursor = -1;
        int revision = -1;
    };
    KeyBlock keyBlock;
    // The layout whose glyphs are kept (keepCursorBlockGlyphs()), and a
    // cursor at the start of its block, which follows it through edits.
    QTextLayout *glyphsKept = nullptr;
    QTextCursor glyphsKeptAt;
    // The breaks of a text being loaded stand where it puts them from the
    // start: the text goes in at the end of what is in, after them.
    PieceBreaks pieces;
    DocumentLoad *load;
    // The lines and blocks of the text being loaded once it is in.
    int loadLines = 1;
    int loadBlocks = 1;
    // The block goToBlock() waits for, or -1.
    int blockWaitedFor = -1;

    LineReferenceArea *lineReferenceArea;

    MarkDisplay display;
    EditRecorder recorder;
    // What Select All last offered to be pasted by a middle click, while it
    // still reads the text from the document.
    QPointer<SelectionMimeData> offered;
    OfferTaker offerTaker;
};

#endif // QARNBASICTEXTEDIT_H
