#ifndef WORDVERDICTS_H
#define WORDVERDICTS_H

#include <QString>
#include <QStringView>
#include <QVector>

// The word test's answers on the words it was asked about, each distinct
// word asked once. The checks of a large text meet hundreds of thousands of
// distinct words: a hash of QStrings would allocate a node and keep a
// string for each. Here the words' characters lie one after the other in
// one buffer and the answers in one open table, so a word costs no
// allocation of its own, known or new.
class WordVerdicts
{
public:
    // Where a word is kept, or would be: a new word is put where it was
    // not found, without working out its hash and its place again.
    struct Place
    {
        uint hash = 0;
        int slot = -1;
    };

    // The answer kept for `word`, or null when none is; `place` is where.
    const bool *find(QStringView word, Place *place) const;
    // Keeps `accepted` as the answer for `word`, which find() did not
    // know, at the place it gave (nothing kept since).
    void insert(const Place &place, QStringView word, bool accepted);
    int size() const { return count; }
    // The slots of the table, at least twice as many as the words kept: a
    // search for a word not kept ends at a free slot.
    int capacity() const { return int(table.size()); }
    // Forgets every answer.
    void clear();

private:
    struct Slot
    {
        // Where the word's characters start in `characters`; -1 for a free
        // slot.
        int offset = -1;
        int length = 0;
        uint hash = 0;
        bool accepted = false;
    };

    int slotOf(QStringView word, uint hash) const;
    void grow();

    QString characters;
    QVector<Slot> table;
    int count = 0;
};

#endif // WORDVERDICTS_H
