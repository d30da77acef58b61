#ifndef WORDLOOKUP_H
#define WORDLOOKUP_H

#include <QSet>
#include <QString>
#include <QStringList>

// Answers whether a word list holds a word without walking the list: the
// words are also kept in a hash set, built again only after the list has
// changed. The list stays what the dialogs show and the file holds; the set
// keeps a shallow copy of the list it was built from, and any change to the
// list (or a list put in its place) parts the two, which is cheap to see.
class WordLookup
{
public:
    bool contains(const QStringList &words, const QString &word)
    {
        if (!words.isSharedWith(indexed)) {
            indexed = words;
            lookup = QSet<QString>(words.cbegin(), words.cend());
        }
        return lookup.contains(word);
    }

private:
    QStringList indexed;
    QSet<QString> lookup;
};

#endif // WORDLOOKUP_H
