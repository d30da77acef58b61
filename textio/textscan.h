#ifndef TEXTSCAN_H
#define TEXTSCAN_H

#include <QtGlobal>

// Whole-file passes over bytes and UTF-16 units. A large file spends most of
// its reading time in passes like these, so each is written to run at the
// speed of memory (with SSE2 where the processor has it, whatever the
// compiler's optimisation level).

// What the line-end bytes of a piece of a file amount to.
struct LineBytes
{
    qint64 lineFeeds = 0;
    bool carriageReturn = false;
};

// Adds the line feeds of `size` bytes to `into`, and notes any carriage return.
void scanLineBytes(const char *data, qint64 size, LineBytes *into);

// Whether the units hold a surrogate that is not half of a proper pair, at
// either end included.
bool hasUnpairedSurrogate(const ushort *units, qint64 size);

// Whether the bytes hold what no UTF-8 decoder reads: a byte C0, C1 or F5
// to FF, a continuation byte without a lead, or a lead byte without its
// continuation bytes. A sequence that would run past `size` counts as broken
// only where `whole` says the bytes end there.
bool breaksUtf8Structure(const char *data, qint64 size, bool whole);

// Whether units[i] and units[i + 1] break the pairing rule (a high surrogate
// exactly where a low one follows) for some i with from <= i < to - 1.
bool breaksPairing(const ushort *units, qint64 from, qint64 to);

// Whether any of the units equals `unit`.
bool containsUnit(const ushort *units, qint64 size, ushort unit);

// How many of the units equal `unit`.
qint64 countUnit(const ushort *units, qint64 size, ushort unit);

#endif // TEXTSCAN_H
