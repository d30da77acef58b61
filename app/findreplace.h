#ifndef FINDREPLACE_H
#define FINDREPLACE_H

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <memory>

class LineText;
class QarnBasicTextEdit;
class RealTimeSpelling;
class QWidget;

// Find Next, Replace, Replace All and Highlight in one editor, and what
// they keep from one to the next: the last search, whether the selection
// is the match it found, and the text as the searches read it.
class FindReplace : public QObject
{
    Q_OBJECT

public:
    // `window` is where the progress windows of the long commands show.
    FindReplace(QarnBasicTextEdit *editor, RealTimeSpelling *spelling, QWidget *window);
    ~FindReplace() override;

    // Brings in the rest of a text still being read before a search or a
    // replacement; by default the editor reads it without a progress window.
    void setWholeTextLoader(const std::function<void()> &load) { loadWholeText = load; }
    // Asked before a replacement that the document would break into lines
    // goes in: it goes in only when this answers true.
    void setBreakCheck(const std::function<bool(const QString &text)> &check) { breakCheck = check; }
    // The dialog the long commands keep from input while they run.
    void setDialog(QWidget *dialog) { findDialog = dialog; }

    // Searches from the cursor; at the end (or beginning) of the document
    // asks whether to go on from the other end. An empty search text is
    // ignored.
    void findNext(const QString &findText, bool matchCase, bool wholeWord, bool searchDown);
    // The last search again; false when there was none.
    bool findAgain();
    // Replaces the selection only when it is the match that the last search
    // selected (and nothing has changed it since). False when the user
    // chose not to put in a replacement that the document would break into
    // lines, or it would not fit.
    bool replaceMatch(const QString &findText, const QString &replace, bool matchCase);
    // The same, as one undo step, and then finds the next match.
    void replaceAndFindNext(const QString &findText, const QString &replace, bool matchCase, bool wholeWord,
                            bool searchDown);
    // Replaces every match from the start of the document, matches that do
    // not overlap, the search text taken literally, in one undo step.
    void replaceAll(const QString &findText, const QString &replace, bool matchCase, bool wholeWord);
    // Marks every occurrence of `text`, whatever its case, in place of
    // every mark.
    void highlight(const QString &text);

    // The selection's first line, as its line holds it.
    QString selectedFirstLine() const;

    // The selection is no longer the match the last search found.
    void forgetMatch() { matchSelected = false; }
    bool isMatchSelected() const { return matchSelected; }
    QString lastFindText() const { return lastFind; }
    // Whether Replace All or Highlight runs: they let events through, and
    // must not start again inside themselves.
    bool isRunning() const { return running; }

signals:
    // A replacement went in.
    void replaced();

private:
    QString selectedLineText() const;
    bool findInEditor(const QString &findText, QTextDocument::FindFlags flags);
    const LineText &lineText();
    void showNotFound(const QString &findText);
    void loadWhole();
    bool mayBreak(const QString &text) const;
    QPoint progressPlace(int up) const;

    QarnBasicTextEdit *editor;
    RealTimeSpelling *spelling;
    QWidget *window;
    QWidget *findDialog = nullptr;
    std::function<void()> loadWholeText;
    std::function<bool(const QString &)> breakCheck;
    QString lastFind;
    bool lastMatchCase = false;
    bool lastWholeWord = false;
    bool lastSearchDown = false;
    bool matchSelected = false;
    // The text as the searches read it, kept from one search to the next
    // until the text changes.
    std::unique_ptr<LineText> searchedText;
    bool running = false;
};

#endif // FINDREPLACE_H
