#include "piecebreaks.h"

#include "editrun.h"

#include <QtAlgorithms>

#include <algorithm>
#include <functional>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool endsBlock(QChar c)
{
    return PieceBreaks::breaksBlock(c.unicode());
}

// Whether `offsets` go up, none twice, and lie from `from` up to before `to`.
bool increasingWithin(const QVector<int> &offsets, int from, int to)
{
    return std::adjacent_find(offsets.cbegin(), offsets.cend(), std::greater_equal<int>()) == offsets.cend()
           && (offsets.isEmpty() || (offsets.first() >= from && offsets.last() < to));
}

bool hasLongBlock(const QString &text, int start, int end)
{
    int length = 0;
    for (int i = start; i < end; ++i) {
        length = endsBlock(text.at(i)) ? 0 : length + 1;
        if (length > PieceBreaks::pieceLength)
            return true;
    }
    return false;
}

// Where the piece starting at `start` ends: after a space near its end if
// there is one, and never between the two halves of a surrogate pair.
int pieceEnd(const QString &text, int start, int lineEnd)
{
    int end = start + PieceBreaks::pieceLength;
    if (end >= lineEnd)
        return lineEnd;
    // Only the piece's last tenth is searched: a line without a space would
    // otherwise be searched back to its start for every piece.
    const int near = end - PieceBreaks::pieceLength / 10;
    const int space = text.midRef(near, end - near).lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        return near + space + 1;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

// Whether a break at `at` would stand between the two halves of a surrogate
// pair.
bool splitsPair(const QString &text, int at)
{
    return text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate();
}

// The breaks `at`, in order, from `from` up to before `to`.
QVector<int> inRange(const QVector<int> &at, int from, int to)
{
    const auto first = std::lower_bound(at.cbegin(), at.cend(), from);
    const auto last = std::lower_bound(first, at.cend(), to);
    return QVector<int>(first, last);
}

// Where the pieces of the lines of `text` start, but the first of each
// line, from those at `kept` on (in order; repeats, and places where a line
// starts or ends, may be among them): a break that would leave a piece
// empty or split a surrogate pair goes, a piece longer than pieceLength is
// cut as breakLines() cuts, and then from each line's start on a piece
// takes in the next while both fit in one.
QVector<int> planLines(const QString &text, const QVector<int> &kept)
{
    QVector<int> planned;
    QVector<int> starts;
    int next = 0;
    for (int lineStart = 0; lineStart <= text.size();) {
        int lineEnd = lineStart;
        while (lineEnd < text.size() && !endsBlock(text.at(lineEnd)))
            ++lineEnd;
        starts.clear();
        starts.append(lineStart);
        for (; next < kept.size() && kept.at(next) <= lineEnd; ++next) {
            const int at = kept.at(next);
            if (at > starts.constLast() && at < lineEnd && !splitsPair(text, at))
                starts.append(at);
        }
        int pieceStart = lineStart;
        for (int i = 0; i < starts.size(); ++i) {
            const int end = i + 1 < starts.size() ? starts.at(i + 1) : lineEnd;
            for (int from = starts.at(i); from < end;) {
                const int to = pieceEnd(text, from, end);
                // The piece so far and the one from `from` to `to`, as one
                // if they fit.
                if (from > lineStart && to - pieceStart > PieceBreaks::pieceLength) {
                    planned.append(from);
                    pieceStart = from;
                }
                from = to;
            }
        }
        lineStart = lineEnd + 1;
    }
    return planned;
}

} // namespace

// Eight units are compared at a time where the processor has SSE2: a 50 MB
// text is otherwise walked a unit at a time at the optimisation level the
// program is normally built with. A line is looked at closely only when it
// is longer than the limit between two line feeds, since a paragraph
// separator may still break it.
PieceBreaks::Lines PieceBreaks::scan(const QString &text)
{
    const ushort *units = text.utf16();
    const int size = text.size();
    Lines lines;
    int lineStart = 0;
    const auto lineEnds = [&](int end) {
        if (!lines.longLine && end - lineStart > pieceLength)
            lines.longLine = hasLongBlock(text, lineStart, end);
    };
    int i = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(0x0A);
    for (; size - i >= 8; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        // Two bits for each unit that is a line feed.
        const quint32 hits = quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(here, lineFeed)));
        if (hits == 0)
            continue;
        lines.lineFeeds += qPopulationCount(hits) / 2;
        // Only the line ending at the first of them can be long.
        lineEnds(i + int(qCountTrailingZeroBits(hits)) / 2);
        lineStart = i + (31 - int(qCountLeadingZeroBits(hits))) / 2 + 1;
    }
#endif
    for (; i < size; ++i) {
        if (units[i] == QChar::LineFeed) {
            ++lines.lineFeeds;
            lineEnds(i);
            lineStart = i + 1;
        }
    }
    lineEnds(size);
    return lines;
}

QString PieceBreaks::breakLines(const QString &text)
{
    offsets.clear();
    QString shown;
    shown.reserve(text.size() + text.size() / pieceLength + 1);
    int start = 0;
    while (start <= text.size()) {
        int lineEnd = start;
        while (lineEnd < text.size() && !endsBlock(text.at(lineEnd)))
            ++lineEnd;
        for (int piece = start; piece < lineEnd;) {
            const int end = pieceEnd(text, piece, lineEnd);
            if (piece > start) {
                offsets.append(shown.size());
                shown += QLatin1Char('\n');
            }
            shown.append(text.constData() + piece, end - piece);
            piece = end;
        }
        if (lineEnd < text.size())
            shown += text.at(lineEnd);
        start = lineEnd + 1;
    }
    return shown;
}

bool PieceBreaks::contains(int at) const
{
    return std::binary_search(offsets.cbegin(), offsets.cend(), at);
}

QVector<int> PieceBreaks::within(int from, int to) const
{
    return inRange(offsets, from, to);
}

QString PieceBreaks::withoutBreaks(const QString &shown, int from) const
{
    const QVector<int> breaks = within(from, from + shown.size());
    if (breaks.isEmpty())
        return shown;
    QString joined;
    joined.reserve(shown.size() - breaks.size());
    int start = 0;
    for (const int at : breaks) {
        joined += shown.midRef(start, at - from - start);
        start = at - from + 1;
    }
    joined += shown.midRef(start);
    return joined;
}

int PieceBreaks::lineNumber(int blockStart, int blockNumber) const
{
    const auto before = std::lower_bound(offsets.cbegin(), offsets.cend(), blockStart - 1);
    if (before != offsets.cend() && *before == blockStart - 1)
        return 0;
    return blockNumber + 1 - int(before - offsets.cbegin());
}


// The breaks after the changed range shift by its change in length; those
// within it follow the edits one by one.
void PieceBreaks::follow(const EditRun &run)
{
    if (offsets.isEmpty() || run.isEmpty())
        return;
    replace(run.from(), run.removedEnd(), run.addedEnd(), run.movedCharacters(within(run.from(), run.removedEnd())));
}

void PieceBreaks::replace(int from, int oldEnd, int newEnd, const QVector<int> &breaks)
{
    Q_ASSERT(from <= oldEnd && from <= newEnd);
    Q_ASSERT(increasingWithin(breaks, from, newEnd));
    const auto first = std::lower_bound(offsets.begin(), offsets.end(), from);
    const auto last = std::lower_bound(first, offsets.end(), oldEnd);
    const int shift = newEnd - oldEnd;
    if (shift != 0) {
        for (auto after = last; after != offsets.end(); ++after)
            *after += shift;
    }
    const int index = int(first - offsets.begin());
    const int taken = int(last - first);
    if (taken == breaks.size()) {
        std::copy(breaks.cbegin(), breaks.cend(), offsets.begin() + index);
        return;
    }
    offsets.remove(index, taken);
    offsets.insert(index, breaks.size(), 0);
    std::copy(breaks.cbegin(), breaks.cend(), offsets.begin() + index);
    Q_ASSERT(index == 0 || offsets.at(index - 1) < from);
    Q_ASSERT(index + breaks.size() == offsets.size() || offsets.at(index + breaks.size()) >= newEnd);
}

// The window's text once replaced is made first, without breaks, with where
// the breaks outside the replaced ranges then stand; the lines are planned
// in it; then the edits go through the window once, in order: in each run
// of text between two replacements, the breaks that go are taken out and
// those planned put in, and each replacement puts its text in with the
// breaks planned inside it.
PieceBreaks::Replan PieceBreaks::replan(const QString &shown, const QVector<int> &breaks,
                                        const QVector<Replacement> &replacements)
{
    // A break outside the replaced ranges: where it stands in `shown`, and
    // where in the new text.
    struct Kept
    {
        int at;
        int position;
    };
    Q_ASSERT(increasingWithin(breaks, 0, int(shown.size())));
    Q_ASSERT(std::adjacent_find(replacements.cbegin(), replacements.cend(),
                                [](const Replacement &before, const Replacement &after) {
                                    return after.from < before.to;
                                })
             == replacements.cend());
    Q_ASSERT(std::all_of(replacements.cbegin(), replacements.cend(), [&shown](const Replacement &replacement) {
        return 0 <= replacement.from && replacement.from <= replacement.to && replacement.to <= shown.size();
    }));
    QString text;
    QVector<Kept> kept;
    // Where each replacement's text lies in the new text.
    QVector<int> spanStarts;
    int at = 0;
    int next = 0;
    const auto copyUpTo = [&](int end) {
        for (; next < breaks.size() && breaks.at(next) < end; ++next) {
            text += shown.midRef(at, breaks.at(next) - at);
            kept.append({breaks.at(next), int(text.size())});
            at = breaks.at(next) + 1;
        }
        text += shown.midRef(at, end - at);
        at = end;
    };
    int growth = 0;
    for (const Replacement &replacement : replacements)
        growth += replacement.text.size() - (replacement.to - replacement.from);
    text.reserve(shown.size() + qMax(0, growth));
    for (const Replacement &replacement : replacements) {
        copyUpTo(replacement.from);
        spanStarts.append(text.size());
        text += replacement.text;
        while (next < breaks.size() && breaks.at(next) < replacement.to)
            ++next;
        at = replacement.to;
    }
    copyUpTo(shown.size());

    // A break that a replacement's text comes up to, on either side, and
    // that then cuts a word (the letters typed at a piece's end, the space
    // before a break taken out) is left for the plan to place: after a
    // space near the piece's end, as breakLines() places one.
    QVector<int> positions;
    positions.reserve(kept.size());
    for (int k = 0, r = 0; k < kept.size(); ++k) {
        const int position = kept.at(k).position;
        while (r < spanStarts.size() && spanStarts.at(r) + replacements.at(r).text.size() < position)
            ++r;
        const bool atReplacement = r < spanStarts.size() && spanStarts.at(r) <= position;
        if (atReplacement && position > 0 && position < text.size()
            && cutsWord(text.at(position - 1), text.at(position)))
            continue;
        positions.append(position);
    }
    const QVector<int> planned = planLines(text, positions);

    // Which breaks stay: the first at each place planned.
    QVector<bool> stays(kept.size(), false);
    QVector<bool> claimed(planned.size(), false);
    for (int k = 0, p = 0; k < kept.size(); ++k) {
        while (p < planned.size() && planned.at(p) < kept.at(k).position)
            ++p;
        if (p < planned.size() && planned.at(p) == kept.at(k).position && !claimed.at(p)) {
            stays[k] = true;
            claimed[p] = true;
        }
    }

    Replan result;
    result.length = text.size() + planned.size();
    result.breaks.reserve(planned.size());
    for (int p = 0; p < planned.size(); ++p)
        result.breaks.append(planned.at(p) + p);
    Q_ASSERT(increasingWithin(result.breaks, 0, result.length));

    int shift = 0;
    const auto add = [&](int from, int removed, const QString &put, int replacement) {
        result.edits.append({from + shift, removed, put, replacement});
        shift += put.size() - removed;
    };
    const QString lineFeed(QLatin1Char('\n'));
    int k = 0;
    int p = 0;
    for (int r = 0; r <= replacements.size(); ++r) {
        // The run of text before replacement r (or after the last one):
        // from `runStart` in `shown`, from `runPosition` in the new text.
        const int runStart = r > 0 ? replacements.at(r - 1).to : 0;
        const int runEnd = r < replacements.size() ? replacements.at(r).from : shown.size();
        const int runPosition = r > 0 ? spanStarts.at(r - 1) + replacements.at(r - 1).text.size() : 0;
        const int runLast = r < replacements.size() ? spanStarts.at(r) : text.size();
        int keptBefore = 0;
        for (;;) {
            const bool breakNext = k < kept.size() && kept.at(k).at < runEnd;
            while (p < planned.size() && planned.at(p) <= runLast && (claimed.at(p) || planned.at(p) < runPosition))
                ++p;
            const bool plannedNext = p < planned.size() && planned.at(p) <= runLast;
            if (!breakNext && !plannedNext)
                break;
            const int plannedAt = plannedNext ? runStart + planned.at(p) - runPosition + keptBefore : INT_MAX;
            if (breakNext && kept.at(k).at < plannedAt) {
                if (!stays.at(k))
                    add(kept.at(k).at, 1, QString(), -1);
                ++keptBefore;
                ++k;
            } else {
                add(plannedAt, 0, lineFeed, -1);
                ++p;
            }
        }
        if (r == replacements.size())
            break;
        // The replacement, with the breaks planned inside its text.
        const Replacement &replacement = replacements.at(r);
        const int start = spanStarts.at(r);
        const int end = start + replacement.text.size();
        QString put;
        int copied = 0;
        for (; p < planned.size() && planned.at(p) < end; ++p) {
            if (planned.at(p) == start)
                continue;
            if (put.isEmpty())
                put.reserve(replacement.text.size() + replacement.text.size() / pieceLength + 1);
            put += replacement.text.midRef(copied, planned.at(p) - start - copied);
            put += QLatin1Char('\n');
            copied = planned.at(p) - start;
        }
        if (copied == 0)
            put = replacement.text;
        else
            put += replacement.text.midRef(copied);
        add(replacement.from, replacement.to - replacement.from, put, r);
    }
    return result;
}

PieceBreaks::Step PieceBreaks::madeStep(const EditRun &run, const Step *earlier) const
{
    if (run.isEmpty())
        return earlier ? *earlier : Step();
    if (!earlier) {
        return {run.from(), run.removedEnd(), run.addedEnd(), inRange(stepStart, run.from(), run.removedEnd()),
                within(run.from(), run.addedEnd())};
    }
    // The two steps as one, over the range both changed and what lies
    // between them: the breaks there before the earlier one are those it
    // took out, and those it left outside its range.
    const int from = qMin(earlier->from, run.from());
    const int end = qMax(earlier->addedEnd, run.removedEnd());
    const int earlierShift = earlier->addedEnd - earlier->removedEnd;
    Step joined;
    joined.from = from;
    joined.removedEnd = end - earlierShift;
    joined.addedEnd = end + run.addedEnd() - run.removedEnd();
    joined.before = inRange(stepStart, from, earlier->from) + earlier->before;
    for (const int at : inRange(stepStart, earlier->addedEnd, end))
        joined.before.append(at - earlierShift);
    joined.after = within(from, joined.addedEnd);
    return joined;
}
