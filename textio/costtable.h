#ifndef COSTTABLE_H
#define COSTTABLE_H

#include <QtGlobal>

#include <utility>
#include <vector>

// Costs by key, for the millions of lookups that judging a file's readings
// takes: an open-addressed table, a few times quicker than a QHash. Key 0
// stands for an empty place and is never found.
class CostTable
{
public:
    void build(const std::vector<std::pair<quint32, quint16>> &entries);

    // The cost of `key`, or `missing` where the table has none.
    int find(quint32 key, int missing) const
    {
        if (keys.empty() || key == 0)
            return missing;
        for (quint32 slot = placeOf(key);; slot = (slot + 1) & mask) {
            const quint32 held = keys[slot];
            if (held == key)
                return costs[slot];
            if (held == 0)
                return missing;
        }
    }

private:
    quint32 placeOf(quint32 key) const { return (key * 0x9E3779B1u) >> shift; }

    std::vector<quint32> keys;
    std::vector<quint16> costs;
    quint32 mask = 0;
    int shift = 32;
};

#endif // COSTTABLE_H
