#include "wordverdicts.h"

#include <QHashFunctions>

#include <cstring>

// The slot that holds `word`, or the free one where it would go; the table
// always has free slots (it is at most half full).
int WordVerdicts::slotOf(QStringView word, uint hash) const
{
    const int mask = table.size() - 1;
    for (int i = int(hash) & mask;; i = (i + 1) & mask) {
        const Slot &slot = table.at(i);
        if (slot.offset < 0)
            return i;
        if (slot.hash == hash && slot.length == word.size()
            && std::memcmp(characters.constData() + slot.offset, word.data(), sizeof(QChar) * size_t(word.size())) == 0)
            return i;
    }
}

const bool *WordVerdicts::find(QStringView word, Place *place) const
{
    place->hash = qHash(word);
    if (table.isEmpty()) {
        place->slot = -1;
        return nullptr;
    }
    place->slot = slotOf(word, place->hash);
    const Slot &slot = table.at(place->slot);
    return slot.offset < 0 ? nullptr : &slot.accepted;
}

void WordVerdicts::insert(const Place &place, QStringView word, bool accepted)
{
    int at = place.slot;
    if (at < 0 || 2 * (count + 1) > table.size()) {
        grow();
        at = slotOf(word, place.hash);
    }
    Slot &slot = table[at];
    slot.offset = characters.size();
    slot.length = int(word.size());
    slot.hash = place.hash;
    slot.accepted = accepted;
    characters.append(word.data(), int(word.size()));
    ++count;
}

// Twice the slots; the words stay where they are in `characters`.
void WordVerdicts::grow()
{
    const QVector<Slot> old = table;
    table = QVector<Slot>(qMax(64, 2 * old.size()));
    const int mask = table.size() - 1;
    for (const Slot &slot : old) {
        if (slot.offset < 0)
            continue;
        int i = int(slot.hash) & mask;
        while (table.at(i).offset >= 0)
            i = (i + 1) & mask;
        table[i] = slot;
    }
}

void WordVerdicts::clear()
{
    characters.clear();
    table.clear();
    count = 0;
}
