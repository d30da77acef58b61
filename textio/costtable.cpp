#include "costtable.h"

void CostTable::build(const std::vector<std::pair<quint32, quint16>> &entries)
{
    // At most half full, so that a missing key is told after a place or two.
    int bits = 4;
    while ((quint64(1) << bits) < 2 * entries.size())
        ++bits;
    const quint32 size = quint32(1) << bits;
    mask = size - 1;
    shift = 32 - bits;
    keys.assign(size, 0);
    costs.assign(size, 0);
    for (const auto &entry : entries) {
        if (entry.first == 0)
            continue;
        quint32 slot = placeOf(entry.first);
        while (keys[slot] != 0 && keys[slot] != entry.first)
            slot = (slot + 1) & mask;
        keys[slot] = entry.first;
        costs[slot] = entry.second;
    }
}
