/*
 * Keeps a word list and refills its list widget from it after each change, so that row numbers in
 * the widget match indexes in the list.
 */
#include "wordlisteditor.h"

#include "messagebox.h"

#include <QListWidget>

WordListEditor::WordListEditor(const QStringList &words, QListWidget *view)
    : list(words)
    , view(view)
{
    fill();
    // Leaves no row selected, so remove does nothing until the user picks one.
    view->setCurrentRow(-1);
}

void WordListEditor::add(const QString &text)
{
    const QString word = text.trimmed();
    // Case matters here: "Word" and "word" can both be listed.
    if (word.isEmpty() || list.contains(word))
        return;
    if (!isListableWord(word)) {
        tellUser(MessageIcon::Critical, messageParagraph(refusalText()));
        return;
    }
    list.append(word);
    // QStringList::sort compares UTF-16 code units, case-sensitively.
    list.sort();
    fill();
}

void WordListEditor::removeCurrent()
{
    const int row = view->currentRow();
    // Guards against no selection (-1) and a row beyond the list.
    if (row < 0 || row >= list.size())
        return;
    list.removeAt(row);
    fill();
}

bool WordListEditor::isListableWord(const QString &word)
{
    if (word.isEmpty() || !word.at(0).isLetter())
        return false;
    for (const QChar unit : word) {
        if (!unit.isLetterOrNumber())
            return false;
    }
    return true;
}

QString WordListEditor::refusalText()
{
    return QStringLiteral("A word must start with a letter and may only contain letters or numbers. "
                          "Spaces and punctuation are not allowed.");
}

void WordListEditor::fill()
{
    // Deletes the items taken out, since takeItem hands their ownership to the caller.
    for (int row = view->count() - 1; row >= 0; --row)
        delete view->takeItem(row);
    view->addItems(list);
}
