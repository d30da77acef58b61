#ifndef WORDLISTEDITOR_H
#define WORDLISTEDITOR_H

#include <QStringList>

class QListWidget;

// The editing behind both word list dialogs (ignore words and user
// dictionary): the list being edited and the list widget that shows it, one
// item per word in list order.
class WordListEditor
{
public:
    WordListEditor(const QStringList &words, QListWidget *view);

    QStringList words() const { return list; }

    // Adds `text` without its surrounding white space, unless it is empty or
    // already listed; a word that breaks the rule of isListableWord() is
    // refused with a message. A successful addition sorts the whole list.
    void add(const QString &text);
    // Removes the word of the list widget's current row, if there is one.
    void removeCurrent();

    // A listable word starts with a letter and holds only letters and
    // numbers, tested per UTF-16 code unit (so no surrogate pair passes).
    static bool isListableWord(const QString &word);
    static QString refusalText();

private:
    void fill();

    QStringList list;
    QListWidget *view;
};

#endif // WORDLISTEDITOR_H
