#ifndef MARKDISPLAY_H
#define MARKDISPLAY_H

#include "textmarks.h"
#include "textrange.h"

#include <QList>
#include <QObject>
#include <QTextEdit>

#include <functional>

class QPlainTextEdit;

// Shows an editor's marks as the extra selections of its view, and holds
// them back while a command of many edits runs.
//
// The marks are kept as offsets (TextMarks). Only those of the paragraphs on
// screen become extra selections, each a text cursor, which the document
// moves at every edit and the view lays out for every painted paragraph.
// They are brought up to date before each paint, and after a change once
// the events already queued are handled: a command that changes the marks
// several times over (an Undo reports the cursor's move twice, and its walk
// writes the marks again) has them made into selections once.
class MarkDisplay : public QObject
{
    Q_OBJECT

public:
    // `view` draws the marks. `shownRange` gives the range of its text from
    // the first paragraph on screen to the end of the last, {0, -1} when
    // none is.
    MarkDisplay(QPlainTextEdit *view, const std::function<TextRange()> &shownRange);

    TextMarks &marks() { return textMarks; }
    const TextMarks &marks() const { return textMarks; }
    // Every mark, in the order made, as a selection on the view's document.
    QList<QTextEdit::ExtraSelection> selections() const;
    // Replaces the marks by those of `selections`, and shows them.
    void setSelections(const QList<QTextEdit::ExtraSelection> &selections);

    // Shows the marks as they now are, after a change made through marks().
    void show();
    // The same once the events already queued are handled.
    void showSoon();
    // While a command of many edits runs (Replace All, a case change, the
    // Undo and Redo of one), the view shows no marks: each it shows is a
    // text cursor, which the document moves at every edit. They come back
    // once the hold is let go.
    void hold(bool held);

    // Called before the view paints: the marks of what is on screen now, one
    // scrolled or edited into view included, are shown at once. True when
    // there are marks, or selections to take away.
    bool beforePaint();
    // Called after a paint for which beforePaint() was true. The paint itself
    // may have changed what is on screen (lines of an edited paragraph laid
    // out anew, the view's first line put right): then the marks are shown
    // anew soon.
    void afterPaint();

private:
    void showOver(const QList<QTextEdit::ExtraSelection> &drawn);
    void hide();

    QPlainTextEdit *view;
    std::function<TextRange()> shownRange;
    TextMarks textMarks;
    // What the view's selections were last made from.
    TextRange shownFrom{0, -1};
    quint64 shownRevision = 0;
    bool shown = false;
    bool due = false;
    bool held = false;
};

#endif // MARKDISPLAY_H
