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
    bool contains(const QStringList &words, const QString &word);
    // Puts a word that is not yet in `words` at its sorted place and keeps
    // the set in step, so that one more word costs neither a sort nor a new
    // set of a list of millions. A list out of order (a file edited by
    // hand) is sorted once. False when the word was there already.
    bool insert(QStringList &words, const QString &word);
    // How often the set was made from a whole list.
    int builds() const { return setsBuilt; }

private:
    void build(const QStringList &words);

    QStringList indexed;
    QSet<QString> lookup;
    int setsBuilt = 0;
};

#endif // WORDLOOKUP_H
