#ifndef MARKSWINDOW_H
#define MARKSWINDOW_H

#include "textrange.h"
#include "windowfixture.h"

#include <QString>
#include <QStringList>

class QPoint;

// The main window of the tests of the editor's marks, with the commands
// they give it as a user would.
class MarksWindow : public WindowFixture
{
protected:
    // The window shown at a size that holds a few lines of text, its
    // settings and dictionaries loaded.
    static WindowOptions shownForMarks() { return WindowOptions().shown().sized(QSize(700, 400)); }
    // Closes the window and the second one of freshCheckWithin().
    void closeWindows();

    void trigger(const char *action);
    void select(int anchor, int position);
    void highlight(const QString &text);
    void checkSpelling();
    // Drops `text` from outside the window at `position`, or at the point
    // `at` of the view.
    void drop(int position, const QString &text);
    void dropAt(const QPoint &at, const QString &text);
    // The marks as "anchor>position" in list order.
    QStringList marks() const;
    // The marks misspelled words would have after a fresh Check Spelling.
    QStringList freshCheck();
    // The misspelling marks (as SpellProbe::marks() gives them) that start
    // within the paragraphs of `range` (as QarnBasicTextEdit::shownRange()
    // gives them), sorted: those of the window, and those a fresh Check
    // Spelling of those paragraphs gives in a second window holding the
    // same text and word lists.
    QStringList spellingMarksWithin(const TextRange &range) const;
    QStringList freshCheckWithin(const TextRange &range);
    // Empty when the screen shows what the view draws afresh: no part of
    // it left as it was before the text or the marks changed; otherwise
    // where it does not.
    QString screenFault() const;
    // Shows the whole text a page at a time, as a user scrolling through
    // it does, and then the part shown before: the real-time check, which
    // checks text as it comes on screen, has then checked all of it.
    void showWholeText();

private:
    // The second window of freshCheckWithin(), beside the first and made as
    // the fixture makes its own.
    class TwinWindow : public WindowFixture
    {
    public:
        using WindowFixture::closeWindow;
        using WindowFixture::openWindow;
        using WindowFixture::window;
    };
    TwinWindow twin;
};

#endif // MARKSWINDOW_H
