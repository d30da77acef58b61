#ifndef WORDVERDICTS_H
#define WORDVERDICTS_H

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The word test's answers on the words it was asked about, each distinct
// word asked once. The checks of a large text meet hundreds of thousands of
// distinct words, and ask about millions: a hash of QStrings would allocate
// a node and keep a string for each, and a lookup would visit both. Here the
// answers lie in one open table, a slot of half a cache line each, which
// holds a word of up to inlineLength characters itself: a lookup of most
// words reads one place in memory. Longer words' characters lie one after
// the other in one buffer.
//
// A word in lower case, with a capital initial and all in capitals share
// one slot, under the word in lower case, each with its own answer: after a
// change of case the text's words are looked up where their lower-case
// forms were. A speller whose dictionary takes the case of a word as
// Hunspell does accepts a word with a capital initial, or all in capitals,
// whenever it accepts it in lower case: a lower-case word it accepted
// answers for those of its case variants not asked about yet. Any other
// mixture of cases ("McDonald", "iPhone") is kept as it is.
class WordVerdicts
{
public:
    static constexpr int inlineLength = 12;

    enum class Answer : quint8 {
        Unknown,
        Rejected,
        Accepted,
        // Accepted by a speller that accepts the word's case variants too.
        AcceptedWithCases,
    };

    // Where a word is kept, or would be: a new word is put where it was
    // not found, without working out its hash and its place again.
    struct Place
    {
        uint hash = 0;
        int slot = -1;
    };

    // The answer kept for `word` (Accepted for one its lower-case form
    // answers for), or null when none is; `place` is where it is kept.
    std::optional<bool> find(QStringView word, Place *place) const;
    // Keeps `answer` (not Unknown) for `word` (not empty), which find() did
    // not know, at the place it gave (nothing kept since). A word of more
    // than 65,535 characters, no word of any language, is not kept.
    void insert(const Place &place, QStringView word, Answer answer);
    // The number of slots in use: words kept, their case variants sharing
    // one.
    int size() const { return count; }
    // The slots of the table, at least twice as many as those in use: a
    // search for a word not kept ends at a free slot.
    int capacity() const { return int(table.size()); }
    // Forgets every answer.
    void clear();

private:
    // The case variants that share a slot; any other word is kept as it is,
    // its answer in place of the lower-case one.
    enum Casing : quint8 { Lower, Initial, Capitals };

    struct Slot
    {
        quint32 hash;
        // The word's length; 0 for a free slot.
        quint16 length;
        // Two bits of Answer for each Casing.
        quint8 answers;
        quint8 unused;
        // The word in lower case (or as it is, for other mixtures) when it
        // is short enough; otherwise where its characters start in
        // `characters`.
        union {
            char16_t characters[inlineLength];
            int offset;
        } word;
    };
    static_assert(sizeof(Slot) == 32, "two slots to a cache line");

    static Casing keyOf(QStringView word, char16_t *key);
    static Answer answerOf(const Slot &slot, Casing casing)
    {
        return Answer((slot.answers >> (2 * casing)) & 3);
    }
    static uint hashOf(const char16_t *key, int length);
    int firstSlot(uint hash) const { return int((hash * 0x9E3779B1u) >> shift); }
    bool holds(const Slot &slot, const char16_t *key, int length) const;
    int slotOf(const char16_t *key, int length, uint hash) const;
    void grow();

    QString characters;
    std::vector<Slot> table;
    // 32 less the number of bits of a slot's index.
    int shift = 32;
    int count = 0;
};

#endif // WORDVERDICTS_H
