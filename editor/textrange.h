#ifndef TEXTRANGE_H
#define TEXTRANGE_H

#include <QMetaType>
#include <QTypeInfo>

// A range of a document's text by the offsets of its two ends, `from` at or
// before `to`. Whether the character at `to` belongs to it is said where a
// range is used: the text an edit put in ends before `to`, the ranges a
// walk clears of marks (MarkBatch) hold it.
struct TextRange
{
    int from;
    int to;

    friend bool operator==(const TextRange &a, const TextRange &b) { return a.from == b.from && a.to == b.to; }
    friend bool operator!=(const TextRange &a, const TextRange &b) { return !(a == b); }
    // In the order of the text: by where they start, then by where they end.
    friend bool operator<(const TextRange &a, const TextRange &b)
    {
        return a.from < b.from || (a.from == b.from && a.to < b.to);
    }
};

Q_DECLARE_TYPEINFO(TextRange, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(TextRange)

#endif // TEXTRANGE_H
