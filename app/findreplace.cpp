#include "findreplace.h"

#include "editcommand.h"
#include "linetext.h"
#include "messagebox.h"
#include "progresswindow.h"
#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "textmarks.h"
#include "textsizelimit.h"

#include <QMessageBox>
#include <QTextBlock>
#include <QWidget>

namespace {

// One message paragraph around the search text. The search text is the
// user's own and is shown as typed, not read as markup.
QString searchMessage(const char *before, const QString &findText, const char *after)
{
    return QLatin1String(before) + findText.toHtmlEscaped() + QLatin1String(after);
}

QString notFoundMessage(const QString &findText)
{
    return searchMessage("<p style=\"font-size:12pt;\">Unable to find \"", findText, "\".</p>");
}

QTextDocument::FindFlags findFlags(bool matchCase, bool matchWord, bool searchDown)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (matchWord)
        flags |= QTextDocument::FindWholeWords;
    if (!searchDown)
        flags |= QTextDocument::FindBackward;
    return flags;
}

// Whether a match of `length` at `start` of `text` is touched by a letter or
// digit, as a whole-word search passes over it.
bool partOfAWord(const QString &text, int start, int length)
{
    const int end = start + length;
    return (start > 0 && text.at(start - 1).isLetterOrNumber()) || (end < text.size() && text.at(end).isLetterOrNumber());
}

// A search text that holds a line break matches nothing, as in the
// document's find: a match lies within one line.
bool findsNothing(const QString &findText)
{
    return findText.isEmpty() || findText.contains(QChar::ParagraphSeparator) || findText.contains(QLatin1Char('\n'));
}

// The start of the match the document's find would select searching from
// `offset` of `text` (backwards from the match that starts there at the
// latest), or -1. As the document's find does, a whole-word candidate
// touched by a letter or digit is passed over together with the character
// next to it.
int matchFrom(const QString &text, const QString &findText, int offset, Qt::CaseSensitivity sensitivity,
              bool matchWord, bool backward)
{
    while (offset >= 0 && offset <= text.size()) {
        const int start = backward ? text.lastIndexOf(findText, offset, sensitivity)
                                   : text.indexOf(findText, offset, sensitivity);
        if (start < 0 || !(matchWord && partOfAWord(text, start, findText.size())))
            return start;
        offset = backward ? start - 1 : start + findText.size() + 1;
    }
    return -1;
}

// The starts of the matches that a forward search with the editor's find
// would select one after another from the start of the document, replacing
// each before looking for the next. The text is taken once: asking the
// document again for each match would copy a long line once per match on it.
QVector<int> matchStarts(const QString &text, const QString &findText, Qt::CaseSensitivity sensitivity,
                         bool matchWord)
{
    QVector<int> starts;
    if (findsNothing(findText))
        return starts;
    for (int start = 0; (start = matchFrom(text, findText, start, sensitivity, matchWord, false)) >= 0;
         start += findText.size())
        starts.append(start);
    return starts;
}

// The matches of matchStarts(), as ranges of the document, in a text not
// shown in pieces, where no match runs across a line break: the text is read
// some thousands of characters of whole lines at a time instead of copied
// whole, which for a large text took as long as a tenth of the replacing.
// Called inside an edit block: there a cursor placed to read lays out no
// line.
QVector<QPair<int, int>> matchesByLines(QTextDocument *document, const QString &findText,
                                        Qt::CaseSensitivity sensitivity, bool matchWord)
{
    QVector<QPair<int, int>> matches;
    if (findsNothing(findText))
        return matches;
    // Some 64 KB a read, a size the heap hands out again and again.
    const int readLength = 1 << 15;
    const int end = document->characterCount() - 1;
    QTextCursor reader(document);
    QTextBlock block = document->begin();
    for (int from = 0; from < end;) {
        int to = from;
        for (; block.isValid() && to - from < readLength; block = block.next())
            to += block.length();
        to = qMin(to, end);
        reader.setPosition(from);
        reader.setPosition(to, QTextCursor::KeepAnchor);
        // Each line with its break, read as the whole text reads.
        QString text = reader.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
        for (const int start : matchStarts(text, findText, sensitivity, matchWord))
            matches.append(qMakePair(from + start, from + start + findText.size()));
        from = to;
    }
    return matches;
}

// The editor's find in a text shown in pieces, where a match may run across
// the break between two pieces of a line: the match the document's find
// would select were the line whole, or a null cursor.
QTextCursor findAcrossPieces(const QarnBasicTextEdit *editor, const LineText &lines, const QString &findText,
                             QTextDocument::FindFlags flags)
{
    if (findsNothing(findText))
        return QTextCursor();
    const Qt::CaseSensitivity sensitivity = flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool backward = flags & QTextDocument::FindBackward;
    const QTextCursor from = editor->textCursor();
    // Backwards, from the character before the selection.
    const int offset = backward ? lines.inText(from.selectionStart()) - 1 : lines.inText(from.selectionEnd());
    const int start = matchFrom(lines.text, findText, offset, sensitivity, flags & QTextDocument::FindWholeWords, backward);
    if (start < 0)
        return QTextCursor();
    QTextCursor found(editor->document());
    found.setPosition(lines.startInDocument(start));
    found.setPosition(lines.endInDocument(start + findText.size()), QTextCursor::KeepAnchor);
    return found;
}

} // namespace

FindReplace::FindReplace(QarnBasicTextEdit *editor, RealTimeSpelling *spelling, QWidget *window)
    : QObject(window)
    , editor(editor)
    , spelling(spelling)
    , window(window)
{
    connect(editor->document(), &QTextDocument::contentsChange, this, [this] { searchedText.reset(); });
}

FindReplace::~FindReplace() = default;

void FindReplace::loadWhole()
{
    if (loadWholeText)
        loadWholeText();
    else if (editor->isLoading())
        editor->loadRest();
}

bool FindReplace::mayBreak(const QString &text) const
{
    return !breakCheck || breakCheck(text);
}

// Centred on the window, `up` pixels higher than the window's own middle
// less the progress window's half width.
QPoint FindReplace::progressPlace(int up) const
{
    const QRect place = window->geometry();
    return QPoint(place.left() + place.width() / 2 - 100, place.top() + place.height() / 2 - up);
}

// The selected text as its lines hold it: without the line breaks the
// editor put between the pieces of a long line.
QString FindReplace::selectedLineText() const
{
    const QTextCursor cursor = editor->textCursor();
    QString text = cursor.selectedText();
    const QVector<int> breaks = editor->pieceBreaks(cursor.selectionStart(), cursor.selectionEnd());
    for (int i = breaks.size() - 1; i >= 0; --i)
        text.remove(breaks.at(i) - cursor.selectionStart(), 1);
    return text;
}

// A selection that crosses lines holds U+2029 where they break.
QString FindReplace::selectedFirstLine() const
{
    QString text = selectedLineText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The editor's find, which in a text shown in pieces also finds a match
// that runs across the break between two pieces.
bool FindReplace::findInEditor(const QString &findText, QTextDocument::FindFlags flags)
{
    if (!editor->showsPieces())
        return editor->find(findText, flags);
    const QTextCursor found = findAcrossPieces(editor, lineText(), findText, flags);
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    return true;
}

// Made again only once the text has changed: a long line's text is some
// hundred megabytes, and copying it took ten times as long as a search of it.
const LineText &FindReplace::lineText()
{
    if (!searchedText)
        searchedText.reset(new LineText(editor));
    return *searchedText;
}

void FindReplace::showNotFound(const QString &findText)
{
    tellUser(MessageIcon::Information, notFoundMessage(findText));
}

bool FindReplace::findAgain()
{
    if (lastFind.isEmpty())
        return false;
    findNext(lastFind, lastMatchCase, lastWholeWord, lastSearchDown);
    return true;
}

void FindReplace::findNext(const QString &findText, bool matchCase, bool wholeWord, bool searchDown)
{
    if (findText.isEmpty())
        return;
    lastFind = findText;
    lastMatchCase = matchCase;
    lastWholeWord = wholeWord;
    lastSearchDown = searchDown;

    const QTextDocument::FindFlags flags = findFlags(matchCase, wholeWord, searchDown);
    bool found = findInEditor(findText, flags);
    // Not found in the part of a text that is in: the rest is searched too,
    // and is there when the search goes on from the other end.
    if (!found && editor->isLoading()) {
        loadWhole();
        found = findInEditor(findText, flags);
    }
    if (found) {
        editor->centerCursor();
        editor->ensureCursorVisible();
        matchSelected = true;
        return;
    }

    const QString question =
        searchDown ? searchMessage("<p style=\"font-size:12pt;\">The search reached the end of the "
                                   "document\nwithout finding \"",
                                   findText,
                                   "\". Would you like\nto continue your search from the "
                                   "beginning?</p>")
                   : searchMessage("<p style=\"font-size:12pt;\">The search reached the beginning "
                                   "of the document\nwithout finding \"",
                                   findText,
                                   "\". Would you like\nto continue your search from the end?</p>");
    if (askUser(MessageIcon::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;

    editor->moveCursor(searchDown ? QTextCursor::Start : QTextCursor::End, QTextCursor::MoveAnchor);
    if (findInEditor(findText, flags)) {
        editor->centerCursor();
        editor->ensureCursorVisible();
        matchSelected = true;
        return;
    }
    showNotFound(findText);
}

bool FindReplace::replaceMatch(const QString &findText, const QString &replace, bool matchCase)
{
    loadWhole();
    const QString selected = selectedLineText();
    if (matchCase && selected != findText)
        return true;
    if (selected.toLower() != findText.toLower())
        return true;
    // A match that is the replacement already is left as it is: no undo
    // step, the modified state as it was.
    if (matchSelected && !findText.isEmpty() && editor->textCursor().selectedText() != replace) {
        if (!EditCommand::mayPutIn(editor, TextSizeLimit::growthOf(replace)) || !mayBreak(replace))
            return false;
        editor->insertAtCursor(replace);
        emit replaced();
    }
    matchSelected = false;
    return true;
}

void FindReplace::replaceAndFindNext(const QString &findText, const QString &replace, bool matchCase,
                                     bool wholeWord, bool searchDown)
{
    loadWhole();
    bool found = false;
    {
        EditCommand command(editor, spelling, EditCommand::OneStep, editor->textCursor());
        command.edit([this, &findText, &replace, matchCase, &found] {
            found = replaceMatch(findText, replace, matchCase);
        });
    }
    if (found)
        findNext(findText, matchCase, wholeWord, searchDown);
}

// The matches are found before the first replacement, so a replacement
// that holds the search text is never searched again.
void FindReplace::replaceAll(const QString &findText, const QString &replace, bool matchCase, bool wholeWord)
{
    if (running || findText.isEmpty())
        return;
    loadWhole();
    QTextDocument *document = editor->document();
    const QTextCursor startCursor = editor->textCursor();
    const int startAnchor = startCursor.anchor();
    const int startPosition = startCursor.position();
    // The replaced words are checked once all are in: the progress window
    // lets events through meanwhile. The step opens before the search,
    // which reads the text through a cursor.
    EditCommand command(editor, spelling,
                        EditCommand::MarksOffScreen | EditCommand::Onward | EditCommand::StepAtCursor);
    editor->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QVector<QPair<int, int>> matches;
    if (editor->showsPieces()) {
        // A match may run across the break between two pieces of a line.
        const LineText &lines = lineText();
        for (const int start : matchStarts(lines.text, findText, sensitivity, wholeWord))
            matches.append(qMakePair(lines.startInDocument(start), lines.endInDocument(start + findText.size())));
    } else {
        matches = matchesByLines(document, findText, sensitivity, wholeWord);
    }
    // Asked only when there is something to replace; declined, or more
    // than the document can take, nothing changes.
    const TextSizeLimit::Growth each = TextSizeLimit::growthOf(replace);
    const qint64 matchCount = matches.size();
    if (!matches.isEmpty()
        && (!command.mayPutIn({matchCount * each.characters, matchCount, matchCount * each.lineBreaks})
            || !mayBreak(replace))) {
        editor->setTextCursor(startCursor);
        return;
    }

    running = true;
    QTextCursor &cursor = command.cursor();
    ProgressWindow progress(tr("Replace Text Progress"), matches.size(), editor, findDialog);
    progress.showAt(progressPlace(50));
    // A match that is the replacement already is left as it is: a run that
    // changes no character records no undo step and leaves the document's
    // modified state as it was.
    bool changed = false;
    const bool made = command.edit([this, document, &matches, &cursor, &replace, &changed, &progress] {
        // How far the replacements so far moved the text after them: a
        // replacement may be longer or shorter than its match (a line break
        // written as CR LF is one character).
        int shift = 0;
        for (int count = 0;; ++count) {
            progress.advance(count);
            if (count == matches.size())
                break;
            cursor.setPosition(matches.at(count).first + shift);
            cursor.setPosition(matches.at(count).second + shift, QTextCursor::KeepAnchor);
            if (replace.size() == cursor.selectionEnd() - cursor.selectionStart() && cursor.selectedText() == replace) {
                cursor.clearSelection();
                continue;
            }
            const int before = document->characterCount();
            editor->replaceSelection(cursor, replace);
            shift += document->characterCount() - before;
            changed = true;
        }
        progress.finish(matches.size());
    });
    running = false;
    // Taken back, the text is as it was, and the cursor goes back to where
    // it stood, which the edits taken back have moved.
    if (!made) {
        QTextCursor back(document);
        back.setPosition(startAnchor);
        back.setPosition(startPosition, QTextCursor::KeepAnchor);
        editor->setTextCursor(back);
        return;
    }
    // The cursor ends after the last replacement, and the undo step is
    // recorded there, as for any other edit. It is set only once the step
    // is closed: while it is open the lines it changed are not laid out
    // again, and the editor, asked where the cursor shows, would read a line
    // that is no longer there.
    if (!matches.isEmpty())
        editor->setTextCursor(cursor);
    if (changed)
        emit replaced();
    editor->ensureCursorVisible();
}

void FindReplace::highlight(const QString &text)
{
    if (running || text.isEmpty())
        return;
    loadWhole();

    // Marks every occurrence whatever its case, overlapping ones included;
    // the window counts them the same way.
    const LineText lines = lineText();
    const QString &plain = lines.text;
    QTextCharFormat format;
    format.setBackground(QBrush(Qt::yellow, Qt::SolidPattern));

    running = true;
    // The highlights replace every mark: no spelling mark comes between
    // them while the progress window lets events through, nor after them
    // from text that waited to be checked.
    const RealTimeSpelling::Hold hold(spelling);
    spelling->dropQueued();
    ProgressWindow progress(tr("Highlight Progress"), plain.count(text, Qt::CaseInsensitive), editor, findDialog);
    progress.showAt(progressPlace(100));
    TextMarks &marks = editor->marks();
    marks.clear();
    int count = 0;
    int from = 0;
    for (;;) {
        progress.advance(++count);
        const int found = plain.indexOf(text, from, Qt::CaseInsensitive);
        if (found < 0)
            break;
        marks.append(lines.startInDocument(found), lines.endInDocument(found + text.length()), format);
        from = found + 1;
        if (from > plain.length())
            break;
    }
    progress.finish(marks.size());
    editor->showMarks();
    running = false;
}

