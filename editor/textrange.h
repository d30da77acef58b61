#ifndef TEXTRANGE_H
#define TEXTRANGE_H

#include <QMetaType>
#include <QTypeInfo>

// A range of a document's text by the offsets of its two ends, `from` at or
// before `to`: the characters from `from` up to before `to`, so that `to`
// is not inside and to - from is its length. A range with from == to is
// empty, and stands for a place between two characters: where an edit took
// text out and put none in, say.
//
// This is how the edits (TextChange, EditRun), the words of a walk and Qt's
// own selections count, and the only way to say an empty range. Seen as
// text cursor positions, the range holds every one from `from` to `to`, both
// ends included: a word or a mark touches a range when it overlaps it or
// meets it at either end.
struct TextRange
{
    int from;
    int to;

    bool isValid() const { return from <= to; }

    friend bool operator==(const TextRange &a, const TextRange &b) { return a.from == b.from && a.to == b.to; }
    friend bool operator!=(const TextRange &a, const TextRange &b) { return !(a == b); }
    // In the order of the text: by where they start, then by where they end.
    friend bool operator<(const TextRange &a, const TextRange &b)
    {
        return a.from < b.from || (a.from == b.from && a.to < b.to);
    }
};

// Whether `ranges` (a container of TextRange) are each from <= to, in the
// order of the text and none overlapping another; they may meet.
template<typename Ranges>
bool isOrderedApart(const Ranges &ranges)
{
    auto before = ranges.begin();
    for (auto it = ranges.begin(); it != ranges.end(); before = it++) {
        if (!it->isValid() || (it != ranges.begin() && it->from < before->to))
            return false;
    }
    return true;
}

Q_DECLARE_TYPEINFO(TextRange, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(TextRange)

#endif // TEXTRANGE_H
