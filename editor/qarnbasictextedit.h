#ifndef QARNBASICTEXTEDIT_H
#define QARNBASICTEXTEDIT_H

#include "editrecorder.h"
#include "textmarks.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVector>

class LineReferenceArea;

// The document editor: a plain-text edit with a line-number margin on its
// left. It keeps a record of its document's undo steps, with where the
// cursor stood once each was made, and relays every new undo command and
// every press of the Delete key, so that the main window can re-check
// spelling.
//
// The toolkit lays out a whole paragraph at once, again on every resize and
// every keystroke in it, and cannot lay out one of some hundred million
// characters at all. A text with a line longer than longLineLimit is
// therefore shown with such lines broken into pieces of at most pieceLength
// characters, read-only; joinedText() gives the text back as it was.
class QarnBasicTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int longLineLimit = 100000;
    static constexpr int pieceLength = 10000;

    // Whether the toolkit's text document ends a block at `unit`: at a line
    // feed, at the paragraph separator U+2029, and at U+FDD0 and U+FDD1,
    // which it takes for the start and end of a frame. Each of them comes
    // back out of the document as a line break.
    static constexpr bool breaksBlock(ushort unit)
    {
        return unit == '\n' || unit == 0x2029 || (unit & 0xFFFE) == 0xFDD0;
    }

    explicit QarnBasicTextEdit(QWidget *parent = nullptr);

    // Replaces the document by `text`, editable, or read-only and in pieces
    // when it holds a line longer than longLineLimit; true in that case.
    bool setDocumentText(const QString &text);
    bool showsPieces() const { return inPieces; }
    // The document's text with every line break the editor added removed
    // and LF between lines.
    QString joinedText() const;

    int lineReferenceAreaWidth();
    // The margin's width for numbers up to `highestNumber`.
    int lineReferenceAreaWidth(int highestNumber) const;
    // Replaces the text as setPlainText() does, with the margin and the
    // vertical scroll bar settled for the new text first, so that the text
    // is laid out once instead of again when either of them changes.
    void loadText(const QString &text);
    void lineReferenceAreaPaintEvent(QPaintEvent *event);

    // The editor's marks. They are kept as positions (see TextMarks) and
    // only those on screen become QPlainTextEdit's extra selections. These
    // two stand for the base class's, which are not virtual. A list set
    // through the base class becomes the marks as soon as the editor is
    // next asked for them or paints, and is then shown as the editor's
    // own: reading them is not const. Read through the base class, the list
    // holds the marks on screen only.
    QList<QTextEdit::ExtraSelection> extraSelections();
    void setExtraSelections(const QList<QTextEdit::ExtraSelection> &selections);
    TextMarks &marks();
    // Shows the marks as they now are, after a change made through marks().
    void showMarks();
    // The same once the events already queued are handled: a command that
    // changes the marks several times over (an Undo reports the cursor's
    // move twice, and its walk writes the marks again) has them made into
    // the view's selections once, each of which lays out its line.
    void showMarksSoon();
    // Tells of an edit that a command makes inside an edit block of its
    // own, before the block closes: the document tells of the block's edits
    // as one change over the stretch from the first to the last, and the
    // marks in between follow each edit instead. The edit replaces
    // `removed` characters at `from` (in the text as the edits before it
    // left it) by `added` ones, as insertText() over a forward selection.
    void noteEdit(int from, int removed, int added);
    // The steps of the document's undo stack and where the cursor stood
    // once each was made.
    const EditHistory &history() const { return recorder.history(); }
    // Takes the step just made as made with the cursor at `cursor`.
    void setStepCursor(int cursor) { recorder.history().setStepCursor(cursor); }
    // Where the text each edit of the last change put in now lies, as
    // [start, end] pairs in no particular order.
    QVector<QPair<int, int>> lastEditedStretches() const { return recorder.lastEditedStretches(); }

signals:
    void deleteKeyPressed();
    void addedUndoCmd();

public slots:
    void updateLineReferenceAreaWidth(int newBlockCount);
    void updateLineReferenceArea(const QRect &rect, int dy);
    void anewcmd();

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void moveMarks(int from, int removed, int added);
    void noteCursor();
    void stacksMaybeCleared();
    void hideMarks();
    void showMarksOver(const QList<QTextEdit::ExtraSelection> &shown);
    void showSelections(QList<QTextEdit::ExtraSelection> selections);
    QList<QTextEdit::ExtraSelection> takeOutsideSelections();
    // The stretch of text from the first paragraph on screen to the end of
    // the last one.
    QPair<int, int> shownStretch();

    void loadText(const QString &text, int lineFeeds);
    void giveEveryParagraphALayout();
    QFont marginFont() const;
    void placeLineReferenceArea();
    void numberLines(const QString &text);

    bool inPieces = false;
    // The number of the text's last line, while it is shown in pieces.
    int lineCount = 0;

    LineReferenceArea *lineReferenceArea;

    TextMarks textMarks;
    EditRecorder recorder;
    // For the time of a drop: the text's length and the selection before.
    bool dropping = false;
    int charactersBeforeDrop = 0;
    QTextCursor selectionBeforeDrop;
    // What the extra selections were last made from, and how many there
    // are: a list set through the base class differs in number or lacks
    // the tag the editor's own carry.
    QPair<int, int> marksStretch{0, -1};
    int shownCount = 0;
    quint64 marksRevision = 0;
    bool marksShown = false;
    bool marksDue = false;
};

#endif // QARNBASICTEXTEDIT_H
