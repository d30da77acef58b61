#ifndef TESSORARTFELEMENTDATATABLE_H
#define TESSORARTFELEMENTDATATABLE_H

#include <QHash>
#include <QList>

// One of the help viewer's element-data tables: the records of one slot of
// the element-data index, by key. The page walk asks for a new key for every
// frame, block, list, row and cell it makes and stores the record under it
// before the next request. Probing from 0 for each request made a page cost
// the square of its size, so the table keeps at hand the lowest key it does
// not hold: every key below it is held. Storing keeps that true; taking a
// record out below it, or emptying the table, moves it back.
template<typename Record>
class TessoraRTFElementDataTable
{
public:
    using const_iterator = typename QHash<int, Record>::const_iterator;

    // The lowest key of 0 or more that the table does not hold.
    int freeKey() const
    {
        while (records.contains(lowestFree))
            ++lowestFree;
        return lowestFree;
    }

    void insert(int key, const Record &record) { records.insert(key, record); }
    Record &operator[](int key) { return records[key]; }
    int remove(int key)
    {
        forget(key);
        return records.remove(key);
    }
    Record take(int key)
    {
        forget(key);
        return records.take(key);
    }
    void clear()
    {
        records.clear();
        lowestFree = 0;
    }

    bool contains(int key) const { return records.contains(key); }
    Record value(int key) const { return records.value(key); }
    Record value(int key, const Record &fallback) const { return records.value(key, fallback); }
    const_iterator constFind(int key) const { return records.constFind(key); }
    const_iterator find(int key) const { return records.constFind(key); }
    const_iterator begin() const { return records.cbegin(); }
    const_iterator end() const { return records.cend(); }
    const_iterator cbegin() const { return records.cbegin(); }
    const_iterator cend() const { return records.cend(); }
    const_iterator constEnd() const { return records.cend(); }
    int size() const { return records.size(); }
    int count() const { return records.size(); }
    bool isEmpty() const { return records.isEmpty(); }
    QList<int> keys() const { return records.keys(); }

private:
    void forget(int key)
    {
        if (key >= 0 && key < lowestFree)
            lowestFree = key;
    }

    QHash<int, Record> records;
    mutable int lowestFree = 0;
};

#endif // TESSORARTFELEMENTDATATABLE_H
