#include "piecebreaks.h"

#include "editrun.h"

#include <QtAlgorithms>

#include <algorithm>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool endsBlock(QChar c)
{
    return PieceBreaks::breaksBlock(c.unicode());
}

bool hasLongBlock(const QString &text, int start, int end)
{
    int length = 0;
    for (int i = start; i < end; ++i) {
        length = endsBlock(text.at(i)) ? 0 : length + 1;
        if (length > PieceBreaks::longLineLimit)
            return true;
    }
    return false;
}

// Whether a line ends at `c`, in the document or in a text a cursor puts in,
// which makes a line break of a carriage return too.
bool endsLine(QChar c)
{
    return endsBlock(c) || c == QLatin1Char('\r');
}

// Where the piece starting at `start` ends: after a space near its end if
// there is one, and never between the two halves of a surrogate pair; no
// earlier than `earliest` (above `start`).
int pieceEnd(const QString &text, int start, int lineEnd, int earliest)
{
    int end = start + PieceBreaks::pieceLength;
    if (end >= lineEnd)
        return lineEnd;
    earliest = qMax(earliest, start + 1);
    // Only the piece's last tenth is searched: a line without a space would
    // otherwise be searched back to its start for every piece.
    const int near = qMax(earliest - 1, end - PieceBreaks::pieceLength / 10);
    if (near < end) {
        const int space = text.midRef(near, end - near).lastIndexOf(QLatin1Char(' '));
        if (space >= 0)
            return near + space + 1;
    }
    if (end - 1 >= earliest && text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

// Moves the breaks `at`, in order, as the edits of `run` move the
// characters they stand at.
void followIn(QVector<int> &at, const EditRun &run)
{
    if (at.isEmpty() || run.isEmpty())
        return;
    const auto first = std::lower_bound(at.begin(), at.end(), run.from());
    const auto last = std::lower_bound(first, at.end(), run.removedEnd());
    const int shift = run.addedEnd() - run.removedEnd();
    for (auto after = last; after != at.end(); ++after)
        *after += shift;
    if (first == last)
        return;
    QVector<int> within(first, last);
    within = run.movedCharacters(within);
    const int index = int(first - at.begin());
    at.erase(first, last);
    at.insert(index, within.size(), 0);
    std::copy(within.cbegin(), within.cend(), at.begin() + index);
}

// `added`, in order, merged into `at`.
void merge(QVector<int> &at, const QVector<int> &added)
{
    if (added.isEmpty())
        return;
    QVector<int> merged;
    merged.reserve(at.size() + added.size());
    std::merge(at.cbegin(), at.cend(), added.cbegin(), added.cend(), std::back_inserter(merged));
    at.swap(merged);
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
        if (!lines.longLine && end - lineStart > longLineLimit)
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
            const int end = pieceEnd(text, piece, lineEnd, piece + 1);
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

QVector<int> PieceBreaks::within(int from, int to) const
{
    const auto first = std::lower_bound(offsets.cbegin(), offsets.cend(), from);
    const auto last = std::lower_bound(first, offsets.cend(), to);
    return QVector<int>(first, last);
}

QVector<TextRange> PieceBreaks::partsBetween(int from, int to) const
{
    QVector<TextRange> parts;
    int start = from;
    for (const int at : within(from, to)) {
        parts.append({start, at});
        start = at + 1;
    }
    parts.append({start, to});
    return parts;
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
    followIn(offsets, run);
    followIn(made, run);
    followIn(planned, run);
}

void PieceBreaks::add(const QVector<int> &at)
{
    merge(offsets, at);
    merge(made, at);
}

QVector<int> PieceBreaks::takeMade()
{
    QVector<int> taken;
    taken.swap(made);
    return taken;
}

void PieceBreaks::putBack(const QVector<int> &at)
{
    merge(offsets, at);
}

int PieceBreaks::takePlannedUpTo(int position)
{
    if (planned.isEmpty() || planned.constFirst() > position)
        return -1;
    return planned.takeFirst();
}

// Line by line, each line longer than a piece that reaches past `from`:
// from its start, the first break goes as late as the piece lets it, as
// breakLines() places it, and so on from there.
QVector<int> PieceBreaks::cuts(const QString &lines, int from)
{
    QVector<int> at;
    int start = 0;
    while (start < lines.size()) {
        int lineEnd = start;
        while (lineEnd < lines.size() && !endsLine(lines.at(lineEnd)))
            ++lineEnd;
        if (lineEnd - start > pieceLength && from < lineEnd) {
            int piece = start;
            if (from - piece > pieceLength) {
                at.append(from);
                piece = from;
            }
            while (lineEnd - piece > pieceLength) {
                const int cut = pieceEnd(lines, piece, lineEnd, from);
                if (cut <= piece)
                    break;
                at.append(cut);
                piece = cut;
            }
        }
        start = lineEnd + 1;
    }
    return at;
}
