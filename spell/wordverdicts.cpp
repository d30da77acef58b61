#include "wordverdicts.h"

#include <QVarLengthArray>

#include <cstring>
#include <limits>

namespace {

constexpr int longestKept = std::numeric_limits<quint16>::max();

// A word's characters, of most words without an allocation.
using Key = QVarLengthArray<char16_t, 64>;

} // namespace

// Puts the word's key into `key` (as many characters as the word has): the
// word in lower case when it is a case variant that shares a slot, itself
// otherwise. A variant is one the key and its casing give back: a capital
// that is not the capital of its lower-case letter (the Kelvin sign, whose
// lower case is k) makes a word one of its own.
WordVerdicts::Casing WordVerdicts::keyOf(QStringView word, char16_t *key)
{
    const int length = int(word.size());
    const char16_t *units = reinterpret_cast<const char16_t *>(word.data());
    int lowered = 0;
    bool firstLowered = false;
    bool lowerLeft = false;
    bool givenBack = true;
    for (int i = 0; i < length; ++i) {
        const char16_t c = units[i];
        char16_t lower = c;
        char16_t upper = c;
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                lower = char16_t(c + ('a' - 'A'));
            else if (c >= 'a' && c <= 'z')
                upper = char16_t(c - ('a' - 'A'));
        } else if (!QChar::isSurrogate(c)) {
            lower = char16_t(QChar::toLower(c));
            upper = char16_t(QChar::toUpper(c));
        }
        key[i] = lower;
        if (lower != c) {
            ++lowered;
            firstLowered = firstLowered || i == 0;
            givenBack = givenBack && QChar::toUpper(lower) == c;
        } else if (upper != c) {
            lowerLeft = true;
        }
    }
    if (lowered == 0)
        return Lower;
    if (givenBack && firstLowered && lowered == 1)
        return Initial;
    if (givenBack && !lowerLeft)
        return Capitals;
    std::memcpy(key, units, sizeof(char16_t) * std::size_t(length));
    return Lower;
}

// FNV-1a over the UTF-16 units; firstSlot() spreads it over the table.
uint WordVerdicts::hashOf(const char16_t *key, int length)
{
    uint hash = 2166136261u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ key[i]) * 16777619u;
    return hash;
}

bool WordVerdicts::holds(const Slot &slot, const char16_t *key, int length) const
{
    if (slot.length != length)
        return false;
    if (length > inlineLength)
        return std::memcmp(characters.constData() + slot.word.offset, key, sizeof(char16_t) * std::size_t(length)) == 0;
    // A short word is compared here: a call would cost more.
    for (int i = 0; i < length; ++i) {
        if (slot.word.characters[i] != key[i])
            return false;
    }
    return true;
}

// The slot that holds `key`, or the free one where it would go; the table
// always has free slots (it is at most half full).
int WordVerdicts::slotOf(const char16_t *key, int length, uint hash) const
{
    const int mask = int(table.size()) - 1;
    for (int i = firstSlot(hash);; i = (i + 1) & mask) {
        const Slot &slot = table[std::size_t(i)];
        if (slot.length == 0 || (slot.hash == hash && holds(slot, key, length)))
            return i;
    }
}

std::optional<bool> WordVerdicts::find(QStringView word, Place *place) const
{
    Key key(int(word.size()));
    const Casing casing = keyOf(word, key.data());
    place->hash = hashOf(key.constData(), key.size());
    if (table.empty()) {
        place->slot = -1;
        return std::nullopt;
    }
    place->slot = slotOf(key.constData(), key.size(), place->hash);
    const Slot &slot = table[std::size_t(place->slot)];
    if (slot.length == 0)
        return std::nullopt;
    const Answer answer = answerOf(slot, casing);
    if (answer == Answer::Unknown)
        return casing != Lower && answerOf(slot, Lower) == Answer::AcceptedWithCases ? std::optional<bool>(true)
                                                                                       : std::nullopt;
    return answer != Answer::Rejected;
}

void WordVerdicts::insert(const Place &place, QStringView word, Answer answer)
{
    if (word.isEmpty() || word.size() > longestKept || answer == Answer::Unknown)
        return;
    Key key(int(word.size()));
    const Casing casing = keyOf(word, key.data());
    const int length = key.size();
    int at = place.slot;
    // Another case variant of the word has its slot there.
    if (at < 0 || table[std::size_t(at)].length == 0) {
        if (at < 0 || 2 * (std::size_t(count) + 1) > table.size()) {
            grow();
            at = slotOf(key.constData(), length, place.hash);
        }
        Slot &slot = table[std::size_t(at)];
        slot.hash = place.hash;
        slot.length = quint16(length);
        slot.answers = 0;
        if (length <= inlineLength) {
            std::memcpy(slot.word.characters, key.constData(), sizeof(char16_t) * std::size_t(length));
        } else {
            slot.word.offset = characters.size();
            characters.append(reinterpret_cast<const QChar *>(key.constData()), length);
        }
        ++count;
    }
    Slot &slot = table[std::size_t(at)];
    slot.answers = quint8((slot.answers & ~(3 << (2 * casing))) | (quint8(answer) << (2 * casing)));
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
