#ifndef REALTIMESPELLING_H
#define REALTIMESPELLING_H

#include "checkqueue.h"

#include <QObject>
#include <QPair>
#include <QVector>

class EditRun;
class MarkBatch;
class QarnBasicTextEdit;
class QRect;
class QTextCursor;
class SpellChecker;
class WordCheck;

// Real-time spelling of one editor: the words at the cursor checked as it
// moves, and the words of every edit and of every text loaded checked as
// they come on screen. What an edit changed, like a text loaded, joins a
// queue of ranges still to check, which moves with later edits as the
// marks do; the part of it on screen is checked with the edit, or with the
// words at the cursor when the editor reports the cursor's move after the
// edit, in one check either way. Nothing of it is checked until it is shown:
// text that comes on screen unchecked (scrolled to, jumped to, shown by a
// resize or after an edit) is checked before it is painted. Check Spelling
// checks the whole text. The word test's answers are kept by the spell
// checker for the session.
class RealTimeSpelling : public QObject
{
    Q_OBJECT

public:
    RealTimeSpelling(QarnBasicTextEdit *editor, SpellChecker *spelling, QObject *parent = nullptr);

    // While one lives, the checks wait: the words at the cursor are not
    // checked as it moves, the edits made go into the queue unchecked, and
    // what comes on screen is not checked. A command that edits holds them while it
    // runs (an Undo moves the cursor several times, a Replace All lets
    // events through) and then calls checkAfterCommand().
    class Hold
    {
    public:
        explicit Hold(RealTimeSpelling *spelling)
            : spelling(spelling)
        {
            ++spelling->holds;
        }
        ~Hold() { --spelling->holds; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        RealTimeSpelling *spelling;
    };

    // The switch of real-time checking. Switched off, the queue is emptied
    // and every mark of the editor goes; switched on, nothing is checked
    // until the cursor moves or the text changes.
    void setOn(bool on);
    bool isOn() const { return on; }

    // The word at the cursor, and after white space or punctuation the two
    // words before it and the one after it, with what waits on screen. Run
    // as the cursor moves, after an edit that moved it too.
    void checkCursorWords();
    // Once a command made under a hold is done: the queued text on screen
    // and the words at the cursor are checked now, the rest after.
    void checkAfterCommand();
    // Once a command that made no edit (Check Spelling) is done
    // under a hold: what waits on screen is checked.
    void resume();
    // Every mark was replaced (Highlight): the text that waited is left
    // unchecked, as the rest of the text is, and its words keep the new
    // marks until they are checked again.
    void dropQueued();
    // Check Spelling renewed the marks of the words from the one at `from`
    // to the last that starts at or before `last`: they leave the queue.
    void renewed(int from, int last);
    // The word at `cursor` loses its marks.
    void clearWordAt(const QTextCursor &cursor);
    // A word list changed: every word is checked again, what is on screen
    // once the events queued are handled, the rest as it comes on screen.
    void checkAllAgain();

    // Whether text waits to be checked, and whether any of it is on
    // screen.
    bool hasQueued() const { return !queue.isEmpty(); }
    bool hasQueuedOnScreen() const;

    // The character before the cursor as a cursor steps over it (a
    // surrogate pair, or a letter with the combining marks after it); a
    // paragraph separator at the start of a paragraph, nothing at the start
    // of the text.
    static QString previousCharacter(const QTextCursor &cursor);

protected:
    // The view's paint: what is on screen is checked before it is drawn.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited(const EditRun &run);
    void cursorMoved();
    void textReplaced();
    void textAppended(int from, int to);
    void viewChanged(const QRect &rect, int dy);
    void checkShownSoon();
    void checkShownNow();
    void checkShown();
    bool checking() const;
    QVector<TextRange> takeShown();
    void checkNow(const QVector<TextRange> &due, bool cursorWords);
    void checkCursorWords(const WordCheck &check, const QVector<TextRange> &touched, MarkBatch *marks);
    void write(const MarkBatch &marks);

    QarnBasicTextEdit *editor;
    SpellChecker *spelling;
    CheckQueue queue;
    int holds = 0;
    bool on = true;
    bool shownCheckDue = false;
    // Where the editor last reported its cursor.
    int reportedCursor;
};

#endif // REALTIMESPELLING_H
