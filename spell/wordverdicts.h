#ifndef WORDVERDICTS_H
#define WORDVERDICTS_H

#include <QString>
#include <QStringView>

#include <vector>

// The word test's answers on the words it was asked about, each distinct
// word asked once. The checks of a large text meet hundreds of thousands of
// distinct words, and ask about millions: a hash of QStrings would allocate
// a node and keep a string for each, and a lookup would visit both. Here the
// answers lie in one open table, a slot of half a cache line each, which
// holds a word of up to inlineLength characters itself: a lookup of most
// words reads one place in memory. Longer words' characters lie one after
// the other in one buffer.
class WordVerdicts
{
public:
    static constexpr int inlineLength = 12;

    // Where a word is kept, or would be: a new word is put where it was
    // not found, without working out its hash and its place again.
    struct Place
    {
        uint hash = 0;
        int slot = -1;
    };

    // The answer kept for `word`, or null when none is; `place` is where.
    const bool *find(QStringView word, Place *place) const;
    // Keeps `accepted` as the answer for `word` (not empty), which find()
    // did not know, at the place it gave (nothing kept since). A word of
    // more than 65,535 characters, no word of any language, is not kept.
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
        quint32 hash;
        // The word's length; 0 for a free slot.
        quint16 length;
        bool accepted;
        // The word itself when it is short enough; otherwise where its
        // characters start in `characters`.
        union {
            char16_t characters[inlineLength];
            int offset;
        } word;
    };
    static_assert(sizeof(Slot) == 32, "two slots to a cache line");

    static uint hashOf(QStringView word);
    int firstSlot(uint hash) const { return int((hash * 0x9E3779B1u) >> shift); }
    bool holds(const Slot &slot, QStringView word) const;
    int slotOf(QStringView word, uint hash) const;
    void grow();

    QString characters;
    std::vector<Slot> table;
    // 32 less the number of bits of a slot's index.
    int shift = 32;
    int count = 0;
};

#endif // WORDVERDICTS_H
