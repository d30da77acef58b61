#include "wordlookup.h"

#include <algorithm>

bool WordLookup::contains(const QStringList &words, const QString &word)
{
    if (!words.isSharedWith(indexed))
        build(words);
    return lookup.contains(word);
}

bool WordLookup::insert(QStringList &words, const QString &word)
{
    if (contains(words, word))
        return false;
    // Let go of the shared copy first, so that the insertion below does not
    // copy the whole list.
    indexed = QStringList();
    if (std::is_sorted(words.cbegin(), words.cend())) {
        words.insert(std::lower_bound(words.begin(), words.end(), word), word);
    } else {
        words.append(word);
        words.sort();
    }
    lookup.insert(word);
    indexed = words;
    return true;
}

void WordLookup::build(const QStringList &words)
{
    indexed = words;
    lookup = QSet<QString>(words.cbegin(), words.cend());
    ++setsBuilt;
}
