#include "wordverdicts.h"

#include <cstring>
#include <limits>

namespace {

constexpr int longestKept = std::numeric_limits<quint16>::max();

} // namespace

// FNV-1a over the UTF-16 units; firstSlot() spreads it over the table.
uint WordVerdicts::hashOf(QStringView word)
{
    uint hash = 2166136261u;
    for (const QChar c : word)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

bool WordVerdicts::holds(const Slot &slot, QStringView word) const
{
    const int length = int(word.size());
    if (slot.length != length)
        return false;
    const char16_t *given = reinterpret_cast<const char16_t *>(word.data());
    if (length > inlineLength)
        return std::memcmp(characters.constData() + slot.word.offset, given, sizeof(QChar) * std::size_t(length)) == 0;
    // A short word is compared here: a call would cost more.
    for (int i = 0; i < length; ++i) {
        if (slot.word.characters[i] != given[i])
            return false;
    }
    return true;
}

// The slot that holds `word`, or the free one where it would go; the table
// always has free slots (it is at most half full).
int WordVerdicts::slotOf(QStringView word, uint hash) const
{
    const int mask = int(table.size()) - 1;
    for (int i = firstSlot(hash);; i = (i + 1) & mask) {
        const Slot &slot = table[std::size_t(i)];
        if (slot.length == 0 || (slot.hash == hash && holds(slot, word)))
            return i;
    }
}

const bool *WordVerdicts::find(QStringView word, Place *place) const
{
    place->hash = hashOf(word);
    if (table.empty()) {
        place->slot = -1;
        return nullptr;
    }
    place->slot = slotOf(word, place->hash);
    const Slot &slot = table[std::size_t(place->slot)];
    return slot.length == 0 ? nullptr : &slot.accepted;
}

void WordVerdicts::insert(const Place &place, QStringView word, bool accepted)
{
    if (word.isEmpty() || word.size() > longestKept)
        return;
    int at = place.slot;
    if (at < 0 || 2 * (std::size_t(count) + 1) > table.size()) {
        grow();
        at = slotOf(word, place.hash);
    }
    Slot &slot = table[std::size_t(at)];
    slot.hash = place.hash;
    slot.length = quint16(word.size());
    slot.accepted = accepted;
    if (word.size() <= inlineLength) {
        std::memcpy(slot.word.characters, word.data(), sizeof(QChar) * std::size_t(word.size()));
    } else {
        slot.word.offset = characters.size();
        characters.append(word.data(), int(word.size()));
    }
    ++count;
}

// Twice the slots; long words' characters stay where they are.
void WordVerdicts::grow()
{
    std::vector<Slot> old(qMax(std::size_t(64), 2 * table.size()), Slot{});
    old.swap(table);
    shift = 32;
    for (std::size_t slots = table.size(); slots > 1; slots /= 2)
        --shift;
    const int mask = int(table.size()) - 1;
    for (const Slot &slot : old) {
        if (slot.length == 0)
            continue;
        int i = firstSlot(slot.hash);
        while (table[std::size_t(i)].length != 0)
            i = (i + 1) & mask;
        table[std::size_t(i)] = slot;
    }
}

void WordVerdicts::clear()
{
    characters.clear();
    table = std::vector<Slot>();
    shift = 32;
    count = 0;
}
