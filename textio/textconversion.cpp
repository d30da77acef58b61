#include "textconversion.h"

#include "codeccorrection.h"
#include "textscan.h"

#include <QHash>
#include <QTextCodec>
#include <QVector>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QChar replacementChar(0xFFFD);

bool isUtf16(const QTextCodec *codec)
{
    const UtfForm form = utfForm(codec);
    return form == UtfForm::Utf16 || form == UtfForm::Utf16BE || form == UtfForm::Utf16LE;
}

bool isUtf32(const QTextCodec *codec)
{
    const UtfForm form = utfForm(codec);
    return form == UtfForm::Utf32 || form == UtfForm::Utf32BE || form == UtfForm::Utf32LE;
}

bool isGeneric(UtfForm form)
{
    return form == UtfForm::Utf16 || form == UtfForm::Utf32;
}

// Qt's own UTF codecs count invalid and incomplete input; the others (backed
// by ICU) count nothing.
bool countsInvalidInput(const QTextCodec *codec)
{
    return utfForm(codec) != UtfForm::None;
}

// The ISO 2022 codecs and HZ switch between character sets with escape or
// shift sequences; one text has many such spellings.
bool isIso2022(const QByteArray &name)
{
    return name.startsWith("ISO-2022-");
}

bool isHz(const QByteArray &name)
{
    return name == "HZ-GB-2312";
}

// The encoders that can end a text in a shifted state. Qt never tells ICU that
// the text is complete, so the sequence that returns to the initial state (and
// UTF-7's last base64 digits) would be missing from the file.
bool needsClosingSequence(const QByteArray &name)
{
    return isIso2022(name) || isHz(name) || name == "UTF-7";
}

// Qt's UTF-16 encoder writes unpaired surrogates as they are, without
// counting them, and such a file then reads back as corrupt. They count as
// unencodable, and a save that goes ahead anyway writes U+FFFD for each, as
// the UTF-8 and UTF-32 encoders do.
QString withLoneSurrogatesReplaced(const QChar *chars, int length, int *replaced)
{
    QString text(chars, length);
    for (int i = 0; i < length; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (text.at(i).isSurrogate()) {
            text[i] = QChar(QChar::ReplacementCharacter);
            ++*replaced;
        }
    }
    return text;
}

const ushort *unitsOf(const QChar *chars)
{
    return reinterpret_cast<const ushort *>(chars);
}

// Qt's UTF-16 decoder goes a byte at a time and lets unpaired surrogates pass.
// Here the units are copied (swapped where the file's order is not the
// machine's) a block at a time, and each block's pairing is checked while it
// is still in the cache. The byte order mark is treated as Qt treats it:
// UTF-16LE and UTF-16BE drop a leading mark in their own order, UTF-16 takes
// its order from a leading mark of either kind and drops it, and without one
// reads in the machine's order. False for an unpaired surrogate or a last
// byte left over.
bool decodeUtf16(const QTextCodec *codec, const QByteArray &bytes, QString *text)
{
    const UtfForm form = utfForm(codec);
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 size = bytes.size();
    const bool bigEndian = byteOrderOf(form, bytes) == QSysInfo::BigEndian;
    if (size >= 2) {
        const bool littleMark = data[0] == 0xFF && data[1] == 0xFE;
        const bool bigMark = data[0] == 0xFE && data[1] == 0xFF;
        if ((isGeneric(form) && (littleMark || bigMark)) || (bigEndian ? bigMark : littleMark)) {
            data += 2;
            size -= 2;
        }
    }
    const qint64 units = size / 2;
    *text = QString(int(units), Qt::Uninitialized);
    ushort *out = reinterpret_cast<ushort *>(text->data());
    constexpr qint64 block = 16384;
    bool broken = false;
    for (qint64 start = 0; start < units; start += block) {
        const qint64 count = qMin(block, units - start);
        if (bigEndian)
            qFromBigEndian<ushort>(data + 2 * start, count, out + start);
        else
            qFromLittleEndian<ushort>(data + 2 * start, count, out + start);
        broken |= breaksPairing(out, qMax<qint64>(0, start - 1), start + count);
    }
    if (units > 0)
        broken |= (out[0] & 0xFC00u) == 0xDC00u || (out[units - 1] & 0xFC00u) == 0xD800u;
    return !broken && size % 2 == 0;
}

// Encodes UTF-16 in the codec's byte order (the machine's for UTF-16, whose
// mark is written apart) a block at a time, checking each block's pairing
// while it is in the cache. Unpaired surrogates go the slow way, through
// withLoneSurrogatesReplaced().
QByteArray encodeUtf16(const QTextCodec *codec, const QChar *chars, int length, int *unencodable)
{
    const bool bigEndian = byteOrderOf(utfForm(codec)) == QSysInfo::BigEndian;
    const ushort *units = unitsOf(chars);
    QByteArray bytes(2 * length, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    constexpr int block = 16384;
    bool broken = length > 0
        && ((units[0] & 0xFC00u) == 0xDC00u || (units[length - 1] & 0xFC00u) == 0xD800u);
    for (int start = 0; start < length && !broken; start += block) {
        const int count = qMin(block, length - start);
        if (bigEndian)
            qToBigEndian<ushort>(units + start, count, out + 2 * start);
        else
            qToLittleEndian<ushort>(units + start, count, out + 2 * start);
        broken = breaksPairing(units, qMax(0, start - 1), start + count);
    }
    if (!broken)
        return bytes;
    bytes.clear();
    const QString mended = withLoneSurrogatesReplaced(chars, length, unencodable);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    bytes = codec->fromUnicode(mended.constData(), mended.size(), &state);
    *unencodable += state.invalidChars + state.remainingChars;
    return bytes;
}

// Where a piece of UTF-8 that starts near `offset` begins: at the next byte
// that is not a continuation byte. Valid UTF-8 has one within four bytes;
// -1 when there is none, which only invalid input can cause.
qint64 utf8PieceStart(const char *data, qint64 size, qint64 offset)
{
    for (qint64 i = offset; i < size && i < offset + 4; ++i) {
        if ((uchar(data[i]) & 0xC0) != 0x80)
            return i;
    }
    return offset >= size ? size : -1;
}

// UTF-16 units that valid UTF-8 decodes to: one for each byte that starts a
// character, and one more for each character beyond U+FFFF.
qint64 utf16Length(const char *data, qint64 begin, qint64 end)
{
    qint64 units = 0;
    for (qint64 i = begin; i < end; ++i) {
        const uchar byte = uchar(data[i]);
        units += int((byte & 0xC0) != 0x80) + int(byte >= 0xF0);
    }
    return units;
}

// A large UTF-8 file is decoded in pieces on several threads: Qt's decoder
// takes a tenth of a second for 50 MB of text in non-Latin scripts (for ASCII
// it is the text's fresh memory that costs), and valid UTF-8 decodes the same
// cut at any character boundary. The text's length is counted first, so that
// each thread decodes its piece a little at a time straight into its own
// range of the text, and the memory needed stays below that of decoding in
// one go. A leading byte order mark is dropped as Qt drops it; any other
// U+FEFF is read as the character it is. False when the text was not decoded
// here: a small file, a single processor, or input that is not valid UTF-8,
// which the one-thread path then reports as it always has.
bool decodeUtf8InPieces(const QTextCodec *codec, const QByteArray &bytes, QString *text)
{
    constexpr qint64 smallestPiece = 4 * 1024 * 1024;
    constexpr qint64 step = 512 * 1024;
    const qint64 size = bytes.size();
    const int pieces = int(qBound<qint64>(1, qMin<qint64>(QThread::idealThreadCount(), 8), size / smallestPiece));
    const char *data = bytes.constData();
    if (pieces < 2)
        return false;
    std::vector<qint64> starts(size_t(pieces) + 1, size);
    starts[0] = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (int i = 1; i < pieces; ++i) {
        starts[size_t(i)] = utf8PieceStart(data, size, size * i / pieces);
        if (starts[size_t(i)] < 0)
            return false;
    }
    const auto onThreads = [pieces](const std::function<void(size_t)> &work) {
        std::vector<std::thread> threads;
        for (int i = 1; i < pieces; ++i) {
            // Where the system grants no more threads, this one does the piece.
            try {
                threads.emplace_back(work, size_t(i));
            } catch (const std::system_error &) {
                work(size_t(i));
            }
        }
        work(0);
        for (std::thread &thread : threads)
            thread.join();
    };

    std::vector<qint64> offsets(size_t(pieces) + 1, 0);
    onThreads([&](size_t i) { offsets[i + 1] = utf16Length(data, starts[i], starts[i + 1]); });
    for (size_t i = 1; i < offsets.size(); ++i)
        offsets[i] += offsets[i - 1];
    if (offsets.back() > std::numeric_limits<int>::max())
        return false;
    *text = QString(int(offsets.back()), Qt::Uninitialized);
    QChar *out = text->data();

    std::vector<char> decoded(size_t(pieces), 0);
    onThreads([&](size_t i) {
        // A failed allocation must not leave the thread: the one-thread path
        // tries again and reports it.
        try {
            qint64 written = offsets[i];
            for (qint64 begin = starts[i]; begin < starts[i + 1];) {
                const qint64 end = begin + step >= starts[i + 1] ? starts[i + 1]
                                                                  : utf8PieceStart(data, size, begin + step);
                if (end < 0)
                    return;
                QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
                const QString part = codec->toUnicode(data + begin, int(end - begin), &state);
                if (state.invalidChars > 0 || state.remainingChars > 0 || written + part.size() > offsets[i + 1])
                    return;
                std::memcpy(out + written, part.constData(), size_t(part.size()) * sizeof(QChar));
                written += part.size();
                begin = end;
            }
            decoded[i] = written == offsets[i + 1];
        } catch (const std::bad_alloc &) {
        }
    });
    for (const char pieceDecoded : decoded) {
        if (!pieceDecoded) {
            text->clear();
            return false;
        }
    }
    return true;
}

// Qt's UTF-32 decoders keep only the low 21 bits of a code unit, so a unit
// beyond U+10FFFF can decode to a valid character instead of an error; a
// surrogate code unit passes as half a pair. The generic codec follows a
// leading mark and reads in the machine's order without one.
bool hasInvalidUtf32Unit(const QTextCodec *codec, const QByteArray &bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = p + (bytes.size() & ~3);
    const bool bigEndian = byteOrderOf(utfForm(codec), bytes) == QSysInfo::BigEndian;
    for (; p != end; p += 4) {
        const quint32 unit = bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
        if (unit > 0x10FFFF || (unit >= 0xD800 && unit < 0xE000))
            return true;
    }
    return false;
}

// Qt 5's UTF-32 encoder sizes its output by UTF-16 code units, so every
// surrogate pair leaves four stray zero bytes at the end of the file, and it
// turns unpaired surrogates into U+FFFD without counting them.
QByteArray encodeUtf32(const QChar *chars, int length, bool bigEndian, int *unencodable)
{
    // Four bytes a character: past about 536 million characters the size no
    // longer fits in a byte array (and its int would overflow).
    if (qint64(length) * 4 > std::numeric_limits<int>::max() - 64)
        throw std::bad_alloc();
    QByteArray bytes(length * 4, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    for (int i = 0; i < length; ++i) {
        uint codePoint = chars[i].unicode();
        if (chars[i].isHighSurrogate() && i + 1 < length && chars[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
            ++i;
        } else if (chars[i].isSurrogate()) {
            ++*unencodable;
            codePoint = QChar::ReplacementCharacter;
        }
        if (bigEndian)
            qToBigEndian<quint32>(codePoint, out);
        else
            qToLittleEndian<quint32>(codePoint, out);
        out += 4;
    }
    bytes.truncate(int(out - reinterpret_cast<uchar *>(bytes.data())));
    return bytes;
}

// Encoding one more ASCII letter makes the encoder return to its initial
// state first; the letter itself, as written from that state, is then taken
// off again.
QByteArray closingSequence(const QTextCodec *codec, QTextCodec::ConverterState *state)
{
    const QChar letter(QLatin1Char('A'));
    QTextCodec::ConverterState settled(QTextCodec::IgnoreHeader);
    codec->fromUnicode(&letter, 1, &settled);
    const QByteArray plain = codec->fromUnicode(&letter, 1, &settled);
    QByteArray tail = codec->fromUnicode(&letter, 1, state);
    if (tail.endsWith(plain))
        tail.chop(plain.size());
    return tail;
}

// How many U+FFFD the bytes really hold: the codec's own encoding of it,
// counted in the input. Zero when the codec cannot encode it.
int encodedReplacements(const QTextCodec *codec, const QByteArray &bytes)
{
    int unencodable = 0;
    const QByteArray encoded = encodeText(codec, &replacementChar, 1, &unencodable);
    return unencodable > 0 || encoded.isEmpty() ? 0 : bytes.count(encoded);
}

// The bytes without the escape and shift sequences of ISO 2022 and HZ, which
// only select character sets: two spellings of one text in these codecs
// differ in them alone.
QByteArray withoutShiftSequences(const QByteArray &name, const QByteArray &bytes)
{
    QByteArray kept;
    kept.reserve(bytes.size());
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (isIso2022(name)) {
            if (c == '\x0E' || c == '\x0F')
                continue;
            const int escape = escapeSequenceLength(bytes, i);
            if (escape > 0) {
                i += escape - 1;
                continue;
            }
        } else if (c == '~' && i + 1 < size) {
            const char next = bytes.at(i + 1);
            if (next == '{' || next == '}' || next == '\n') {
                ++i;
                continue;
            }
            kept += c;
            kept += next;
            ++i;
            continue;
        }
        kept += c;
    }
    return kept;
}

// An escape sequence that designates the set the bytes 21 to 7E stand in:
// ESC ( F for a set of single bytes, ESC $ F and ESC $ ( F for one of pairs.
bool designatesG0(const QByteArray &sequence)
{
    return sequence.size() >= 3
        && (sequence.at(1) == '(' || (sequence.at(1) == '$' && (sequence.size() == 3 || sequence.at(2) == '(')));
}

// RFC 1468 has an ISO-2022-JP text end in ASCII, and other writers return to
// ASCII before every line end too, so that each line starts in it. ICU's
// encoders stay in JIS X 0201-Roman across line ends and at the end of the
// text (they leave the other sets in time). ESC ( B goes before each such
// line end and at the end; after the line end the set the encoder meant is
// designated again before the first byte that ASCII reads otherwise.
QByteArray withLinesEndedInAscii(const QByteArray &bytes)
{
    static const QByteArray ascii("\x1B(B");
    static const QByteArray roman("\x1B(J");
    QByteArray ended;
    ended.reserve(bytes.size() + 16);
    QByteArray meant = ascii;   // the set the encoder wrote the bytes in
    QByteArray current = ascii; // the set a reader is in
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        const int escape = escapeSequenceLength(bytes, i);
        if (escape > 0) {
            const QByteArray sequence = bytes.mid(i, escape);
            i += escape - 1;
            if (designatesG0(sequence)) {
                meant = sequence;
                // The encoder's return to ASCII after a line end that is
                // already in it.
                if (sequence == current)
                    continue;
                current = sequence;
            }
            ended += sequence;
            // The byte after a single shift is a character of G2.
            if (sequence == "\x1BN" && i + 1 < size)
                ended += bytes.at(++i);
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (current != ascii) {
                ended += ascii;
                current = ascii;
            }
        } else if (current != meant && (meant != roman || c == '\\' || c == '~')) {
            ended += meant;
            current = meant;
        }
        ended += c;
    }
    if (current != ascii)
        ended += ascii;
    return ended;
}

// RFC 1468 has every line of an ISO-2022-JP text end in ASCII or
// JIS X 0201-Roman: a line end while a set of pairs is designated is not
// in the standard, and readers disagree on it. ICU's decoder returns to ASCII
// there, glibc's stays in the set and reads the next line's bytes as pairs,
// so no reading of such a file is the one meant.
bool lineEndInPairs(const QByteArray &bytes)
{
    bool inPairs = false;
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        const int escape = escapeSequenceLength(bytes, i);
        if (escape > 0) {
            const QByteArray sequence = bytes.mid(i, escape);
            if (designatesG0(sequence))
                inPairs = sequence.at(1) == '$';
            i += escape - 1;
        } else if ((c == '\n' || c == '\r') && inPairs) {
            return true;
        }
    }
    return false;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    return c == '/' ? 63 : -1;
}

// A strict UTF-7 decoder: false for bytes beyond ASCII, a "+" that opens no
// run, and a run that ends with spare bits set. UTF-7 spells one text in many
// ways (any character may go in base64, the "-" after a run is optional), so
// ICU's reading is checked against this one instead of against a second
// encoding.
bool decodeUtf7Strictly(const QByteArray &bytes, QString *text)
{
    text->clear();
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (uchar(c) >= 0x80)
            return false;
        if (c != '+') {
            *text += QLatin1Char(c);
            continue;
        }
        if (i + 1 < size && bytes.at(i + 1) == '-') {
            *text += QLatin1Char('+');
            ++i;
            continue;
        }
        quint32 bits = 0;
        int count = 0;
        int digits = 0;
        int value;
        while (i + 1 < size && (value = base64Value(bytes.at(i + 1))) >= 0) {
            bits = (bits << 6) | quint32(value);
            count += 6;
            ++digits;
            ++i;
            if (count >= 16) {
                count -= 16;
                *text += QChar(ushort(bits >> count));
                bits &= (1u << count) - 1;
            }
        }
        if (digits == 0 || count >= 6 || bits != 0)
            return false;
        if (i + 1 < size && bytes.at(i + 1) == '-')
            ++i;
    }
    return true;
}

// Whether encoding the decoded text again gives the input back, allowing only
// another spelling of the shift sequences. Where it does not, the decoder
// skipped or reinterpreted some of the input. `again` receives the text
// encoded again.
bool givesBack(const QTextCodec *codec, const QString &text, const QByteArray &bytes, QByteArray *again)
{
    int unencodable = 0;
    *again = encodeText(codec, text.constData(), text.size(), &unencodable);
    if (unencodable > 0)
        return false;
    if (*again == bytes)
        return true;
    const QByteArray name = codec->name();
    if (!isIso2022(name) && !isHz(name))
        return false;
    return withoutShiftSequences(name, *again) == withoutShiftSequences(name, bytes);
}

// The BMP characters that a table codec writes, uncounted, as bytes that do
// not read back as them: bit u of `units` set for each.
struct OneWayUnits
{
    std::vector<quint64> units = std::vector<quint64>(65536 / 64, 0);
    bool any = false;
    // Whether the codec writes some character beyond U+FFFF: those are
    // compared in full. In a codec that writes none, every surrogate pair
    // is counted as unencodable already.
    bool beyondBmp = false;

    bool holds(ushort unit) const { return (units[unit >> 6] >> (unit & 63)) & 1u; }
    void add(ushort unit)
    {
        units[unit >> 6] |= quint64(1) << (unit & 63);
        any = true;
    }
};

// Whether the codec writes any character beyond U+FFFF at all.
bool writesBeyondBmp(const QTextCodec *codec)
{
    for (uint plane = 1; plane <= 0x10; ++plane) {
        QVector<uint> codePoints(0x10000);
        std::iota(codePoints.begin(), codePoints.end(), plane << 16);
        const QString run = QString::fromUcs4(codePoints.constData(), codePoints.size());
        int unencodable = 0;
        encodeText(codec, run.constData(), run.size(), &unencodable);
        if (unencodable < codePoints.size())
            return true;
    }
    return false;
}

// A codec without state writes a run of characters as the run of their own
// bytes, so a run that reads back whole, or whose every character is counted
// as unencodable, holds no one-way character; only the others are split.
void findOneWayUnits(const QTextCodec *codec, uint first, uint last, OneWayUnits *found)
{
    QString run;
    run.reserve(int(last - first));
    for (uint unit = first; unit < last; ++unit) {
        if (!QChar::isSurrogate(unit))
            run += QChar(ushort(unit));
    }
    if (run.isEmpty())
        return;
    int unencodable = 0;
    const QByteArray bytes = encodeText(codec, run.constData(), run.size(), &unencodable);
    if (unencodable >= run.size())
        return;
    if (unencodable == 0) {
        QTextCodec::ConverterState state;
        if (correctedToUnicode(codec, bytes.constData(), bytes.size(), &state) == run)
            return;
    }
    if (last - first == 1) {
        if (unencodable == 0)
            found->add(ushort(first));
        return;
    }
    const uint middle = first + (last - first) / 2;
    findOneWayUnits(codec, first, middle, found);
    findOneWayUnits(codec, middle, last, found);
}

// Built once per codec and process.
const OneWayUnits &oneWayUnitsOf(const QTextCodec *codec)
{
    static QHash<QByteArray, OneWayUnits> known;
    const QByteArray name = codec->name();
    auto found = known.find(name);
    if (found == known.end()) {
        OneWayUnits units;
        findOneWayUnits(codec, 0, 0x10000, &units);
        units.beyondBmp = writesBeyondBmp(codec);
        found = known.insert(name, units);
    }
    return found.value();
}

bool holdsOneWayUnit(const OneWayUnits &oneWay, const QString &text)
{
    if (!oneWay.any && !oneWay.beyondBmp)
        return false;
    const ushort *units = text.utf16();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (oneWay.holds(units[i]) || (oneWay.beyondBmp && QChar::isSurrogate(units[i])))
            return true;
    }
    return false;
}

} // namespace

bool readsBack(const QTextCodec *codec, const QString &text, const QByteArray &bytes)
{
    // Qt's own UTF and Latin-1 encoders count whatever they cannot write.
    if (utfForm(codec) != UtfForm::None || codec->mibEnum() == 4)
        return true;
    if (!convertsWithState(codec)) {
        const OneWayUnits &oneWay = oneWayUnitsOf(codec);
        if (!holdsOneWayUnit(oneWay, text))
            return true;
    }
    QString back;
    return decodeText(codec, bytes, &back) && back == text;
}

bool convertsWithState(const QTextCodec *codec)
{
    const QByteArray name = codec->name();
    return needsClosingSequence(name) || name == "SCSU" || name == "BOCU-1" || name == "CESU-8"
        || name == "TSCII";
}

bool decodeText(const QTextCodec *codec, const QByteArray &bytes, QString *text, QByteArray *encodedAgain)
{
    if (encodedAgain)
        *encodedAgain = QByteArray();
    QTextCodec::ConverterState state;
    if (isUtf16(codec))
        return decodeUtf16(codec, bytes, text);
    if (utfForm(codec) == UtfForm::Utf8 && decodeUtf8InPieces(codec, bytes, text))
        return true;
    *text = correctedToUnicode(codec, bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return false;
    if (isUtf32(codec) && hasInvalidUtf32Unit(codec, bytes))
        return false;
    // The UTF-32 decoders pass unpaired surrogates through without counting them.
    if (isUtf32(codec))
        return !hasUnpairedSurrogate(unitsOf(text->constData()), text->size());
    if (countsInvalidInput(codec))
        return true;
    // ICU silently holds an incomplete last sequence back; a line feed
    // fed after it flushes it out as a substitute.
    if (correctedToUnicode(codec, "\n", 1, &state).contains(replacementChar))
        return false;
    if (codec->name() == "UTF-7") {
        QString strict;
        return decodeUtf7Strictly(bytes, &strict) && strict == *text;
    }
    if (codec->name().startsWith("ISO-2022-JP") && lineEndInPairs(bytes))
        return false;
    // Converting back also catches every substitute these decoders made.
    if (convertsWithState(codec)) {
        QByteArray again;
        const bool faithful = givesBack(codec, *text, bytes, &again);
        if (encodedAgain)
            *encodedAgain = std::move(again);
        return faithful;
    }
    // Some codecs can encode U+FFFD and substitute it for invalid input too.
    if (!containsUnit(unitsOf(text->constData()), text->size(), replacementChar.unicode()))
        return true;
    return text->count(replacementChar) <= encodedReplacements(codec, bytes);
}

QByteArray encodeText(const QTextCodec *codec, const QChar *chars, int length, int *unencodable)
{
    *unencodable = 0;
    // ICU's ISO-2022-KR encoder opens with its designation even for no text:
    // an empty document is an empty file in every codec.
    if (length == 0)
        return QByteArray();
    if (isUtf32(codec)) {
        const bool bigEndian = byteOrderOf(utfForm(codec)) == QSysInfo::BigEndian;
        return encodeUtf32(chars, length, bigEndian, unencodable);
    }
    if (isUtf16(codec))
        return encodeUtf16(codec, chars, length, unencodable);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray bytes = correctedFromUnicode(codec, chars, length, &state);
    *unencodable = state.invalidChars + state.remainingChars;
    const QByteArray name = codec->name();
    if (length > 0 && needsClosingSequence(name))
        bytes += closingSequence(codec, &state);
    if (name.startsWith("ISO-2022-JP"))
        bytes = withLinesEndedInAscii(bytes);
    // ICU's HZ encoder opens with a return to ASCII, where the decoder starts
    // anyway; strict decoders refuse it.
    if (isHz(name) && bytes.startsWith("~}"))
        bytes.remove(0, 2);
    return bytes;
}

int escapeSequenceLength(const QByteArray &bytes, int i)
{
    const int size = bytes.size();
    if (bytes.at(i) != '\x1B')
        return 0;
    int j = i + 1;
    while (j < size && bytes.at(j) >= 0x20 && bytes.at(j) <= 0x2F)
        ++j;
    return j < size && bytes.at(j) >= 0x30 && bytes.at(j) <= 0x7E ? j + 1 - i : 0;
}

int firstUnfaithfulPosition(const QTextCodec *codec, const QString &text, const QByteArray &bytes)
{
    QString back;
    const bool decoded = decodeText(codec, bytes, &back);
    const int common = qMin(text.size(), back.size());
    int i = 0;
    while (i < common && text.at(i) == back.at(i))
        ++i;
    if (i == text.size() && i == back.size() && decoded)
        return -1;
    if (text.isEmpty())
        return 0;
    if (i >= text.size())
        i = qMax(0, text.size() - 1);
    if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
        --i;
    return i;
}

UtfForm utfForm(const QTextCodec *codec)
{
    switch (codec->mibEnum()) {
    case 106:
        return UtfForm::Utf8;
    case 1013:
        return UtfForm::Utf16BE;
    case 1014:
        return UtfForm::Utf16LE;
    case 1015:
        return UtfForm::Utf16;
    case 1017:
        return UtfForm::Utf32;
    case 1018:
        return UtfForm::Utf32BE;
    case 1019:
        return UtfForm::Utf32LE;
    default:
        return UtfForm::None;
    }
}

QSysInfo::Endian byteOrderOf(UtfForm form, const QByteArray &bytes)
{
    switch (form) {
    case UtfForm::Utf16BE:
    case UtfForm::Utf32BE:
        return QSysInfo::BigEndian;
    case UtfForm::Utf16LE:
    case UtfForm::Utf32LE:
        return QSysInfo::LittleEndian;
    case UtfForm::Utf16:
        if (bytes.startsWith("\xFE\xFF"))
            return QSysInfo::BigEndian;
        if (bytes.startsWith("\xFF\xFE"))
            return QSysInfo::LittleEndian;
        break;
    case UtfForm::Utf32:
        if (bytes.startsWith(QByteArrayLiteral("\0\0\xFE\xFF")))
            return QSysInfo::BigEndian;
        if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\0\0")))
            return QSysInfo::LittleEndian;
        break;
    case UtfForm::None:
    case UtfForm::Utf8:
        break;
    }
    return QSysInfo::ByteOrder;
}

QSysInfo::Endian unitOrder(const QTextCodec *codec, const QByteArray &bytes)
{
    const UtfForm form = utfForm(codec);
    return isGeneric(form) ? byteOrderOf(form, bytes) : QSysInfo::ByteOrder;
}

const QTextCodec *codecInOrder(const QTextCodec *codec, QSysInfo::Endian order)
{
    const bool bigEndian = order == QSysInfo::BigEndian;
    switch (utfForm(codec)) {
    case UtfForm::Utf16:
        return QTextCodec::codecForName(bigEndian ? "UTF-16BE" : "UTF-16LE");
    case UtfForm::Utf32:
        return QTextCodec::codecForName(bigEndian ? "UTF-32BE" : "UTF-32LE");
    default:
        return codec;
    }
}

QByteArray encodedInText(const QTextCodec *codec, const QString &piece)
{
    const QString lead = QStringLiteral("A");
    const QString both = lead + piece;
    int unencodable = 0;
    const QByteArray alone = encodeText(codec, lead.constData(), lead.size(), &unencodable);
    const QByteArray bytes = encodeText(codec, both.constData(), both.size(), &unencodable);
    if (bytes.startsWith(alone))
        return bytes.mid(alone.size());
    return encodeText(codec, piece.constData(), piece.size(), &unencodable);
}

QByteArray fixedByteOrderMark(const QTextCodec *codec, QSysInfo::Endian order)
{
    const UtfForm form = utfForm(codec);
    if (form == UtfForm::None || form == UtfForm::Utf8)
        return QByteArray();
    const QChar mark(QChar::ByteOrderMark);
    int unencodable = 0;
    return encodeText(codecInOrder(codec, order), &mark, 1, &unencodable);
}
