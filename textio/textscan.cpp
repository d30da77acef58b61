/*
 * Scans whole buffers of bytes or UTF-16 units for line feeds and carriage returns, broken UTF-8,
 * unpaired surrogates and one given unit. With SSE2, each loop handles full blocks with vector
 * compares, then a scalar loop finishes the rest from the same index `i`. Narrow lane counters are
 * summed into wide totals before they can overflow. Nothing is kept between calls; scanLineBytes
 * adds to what `into` already holds.
 */
#include "textscan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Masking off the low ten bits leaves D800 for every unit from D800 to DBFF.
bool isHigh(ushort unit)
{
    return (unit & 0xFC00u) == 0xD800u;
}

bool isLow(ushort unit)
{
    return (unit & 0xFC00u) == 0xDC00u;
}

} // namespace

void scanLineBytes(const char *data, qint64 size, LineBytes *into)
{
    qint64 i = 0;
    qint64 lineFeeds = 0;
    bool carriageReturn = false;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i crSeen = _mm_setzero_si128();
    while (size - i >= 16) {
        // Byte counters: each comparison adds 0 or 1 to every lane, so at
        // most 255 rounds fit before they are summed into 64-bit totals.
        __m128i counts = _mm_setzero_si128();
        for (int round = 0; round < 255 && size - i >= 16; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            // A matching lane compares as 0xFF, which is -1, so subtracting it adds one.
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
            crSeen = _mm_or_si128(crSeen, _mm_cmpeq_epi8(bytes, cr));
        }
        // Summing absolute differences against zero adds each half's eight lanes into a 64-bit
        // lane: at most 255 × 8 per half.
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lineFeeds += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    carriageReturn = _mm_movemask_epi8(crSeen) != 0;
#endif
    for (; i < size; ++i) {
        lineFeeds += data[i] == '\n';
        carriageReturn |= data[i] == '\r';
    }
    into->lineFeeds += lineFeeds;
    into->carriageReturn |= carriageReturn;
}

bool breaksUtf8Structure(const char *data, qint64 size, bool whole)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    qint64 i = 0;
    while (i < size) {
        const uchar lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // A lead C0, C1 or F5 to FF, or a lone continuation byte 80 to BF, gets length 0 and so
        // counts as broken; lead E2, for example, needs three bytes.
        const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
            : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0)
            return true;
        // A sequence cut off at `size` is broken only when `whole` says the bytes end there.
        if (i + length > size)
            return whole;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return true;
        }
        i += length;
    }
    return false;
}

bool breaksPairing(const ushort *units, qint64 from, qint64 to)
{
    qint64 i = from;
    bool broken = false;
#ifdef __SSE2__
    const __m128i mask = _mm_set1_epi16(short(0xFC00));
    const __m128i high = _mm_set1_epi16(short(0xD800));
    const __m128i low = _mm_set1_epi16(short(0xDC00));
    __m128i wrong = _mm_setzero_si128();
    // Nine units are needed because `next` reads units i+1 to i+8. A lane is wrong when "this is
    // high" differs from "the next is low": a high followed by a letter, or a letter followed by a
    // low.
    for (; to - i >= 9; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 1));
        wrong = _mm_or_si128(wrong, _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(here, mask), high),
                                                  _mm_cmpeq_epi16(_mm_and_si128(next, mask), low)));
    }
    broken = _mm_movemask_epi8(wrong) != 0;
#endif
    // Finishes the pairs the blocks left, up to units[to-2] and units[to-1].
    for (; i + 1 < to; ++i)
        broken |= isHigh(units[i]) != isLow(units[i + 1]);
    return broken;
}

bool hasUnpairedSurrogate(const ushort *units, qint64 size)
{
    if (size == 0)
        return false;
    // The pair test cannot see a low surrogate with nothing before it or a high surrogate with
    // nothing after it, so both ends are tested here.
    return isLow(units[0]) || isHigh(units[size - 1]) || breaksPairing(units, 0, size);
}

bool containsUnit(const ushort *units, qint64 size, ushort unit)
{
    qint64 i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(unit));
    while (size - i >= 8) {
        // Looked at a block at a time, so that a hit ends the pass early.
        __m128i found = _mm_setzero_si128();
        // Testing for a hit after every 512 blocks (4096 units) keeps the check rare yet still
        // ends the pass early.
        for (int round = 0; round < 512 && size - i >= 8; ++round, i += 8) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            found = _mm_or_si128(found, _mm_cmpeq_epi16(here, wanted));
        }
        if (_mm_movemask_epi8(found) != 0)
            return true;
    }
#endif
    for (; i < size; ++i) {
        if (units[i] == unit)
            return true;
    }
    return false;
}

qint64 countUnit(const ushort *units, qint64 size, ushort unit)
{
    qint64 i = 0;
    qint64 count = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(unit));
    const __m128i ones = _mm_set1_epi16(1);
    while (size - i >= 8) {
        // 16-bit counters: each comparison adds 0 or 1 to every lane, and
        // they are summed as signed values before they can pass 32767.
        __m128i counts = _mm_setzero_si128();
        // After 32767 rounds a lane holds at most 32767, which still fits a signed 16-bit value;
        // madd then adds neighbouring lanes into 32-bit sums.
        for (int round = 0; round < 32767 && size - i >= 8; ++round, i += 8) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            counts = _mm_sub_epi16(counts, _mm_cmpeq_epi16(here, wanted));
        }
        const __m128i sums = _mm_madd_epi16(counts, ones);
        alignas(16) qint32 lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sums);
        count += qint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    }
#endif
    for (; i < size; ++i)
        count += units[i] == unit;
    return count;
}
