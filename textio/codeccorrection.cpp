#include "codeccorrection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Bytes that Qt's codec reads as `qtReads` and other programs as `meant`.
struct Reading
{
    const char *bytes;
    uint qtReads;
    uint meant;
};

// The IBM PC tables of ICU swap the controls 1A, 1C and 7F round, as the
// code pages did for their own screens; files and other programs keep
// them as ASCII has them.
const Reading rotatedControls[] = {
    {"\x1A", 0x1C, 0x1A},
    {"\x1C", 0x7F, 0x1C},
    {"\x7F", 0x1A, 0x7F},
};

// ISO-2022-KR's single bytes are ASCII.
const Reading iso2022KrBackslash[] = {
    {"\\", 0x20A9, 0x5C},
};

// The codes GB18030-2005 gave characters that the first edition had mapped
// to the private use area.
const Reading gb18030Codes[] = {
    {"\xA6\xD9", 0xE78D, 0xFE10},  {"\xA6\xDA", 0xE78E, 0xFE12},  {"\xA6\xDB", 0xE78F, 0xFE11},
    {"\xA6\xDC", 0xE790, 0xFE13},  {"\xA6\xDD", 0xE791, 0xFE14},  {"\xA6\xDE", 0xE792, 0xFE15},
    {"\xA6\xDF", 0xE793, 0xFE16},  {"\xA6\xEC", 0xE794, 0xFE17},  {"\xA6\xED", 0xE795, 0xFE18},
    {"\xA6\xF3", 0xE796, 0xFE19},  {"\xFE\x51", 0xE816, 0x20087}, {"\xFE\x52", 0xE817, 0x20089},
    {"\xFE\x53", 0xE818, 0x200CC}, {"\xFE\x59", 0xE81E, 0x9FB4},  {"\xFE\x61", 0xE826, 0x9FB5},
    {"\xFE\x66", 0xE82B, 0x9FB6},  {"\xFE\x67", 0xE82C, 0x9FB7},  {"\xFE\x6C", 0xE831, 0x215D7},
    {"\xFE\x6D", 0xE832, 0x9FB8},  {"\xFE\x76", 0xE83B, 0x2298F}, {"\xFE\x7E", 0xE843, 0x9FB9},
    {"\xFE\x90", 0xE854, 0x9FBA},  {"\xFE\x91", 0xE855, 0x241FE}, {"\xFE\xA0", 0xE864, 0x9FBB},
};

// The UTF-16 units worth a second look, one bit each: a text that holds none
// of them needs no correction.
class UnitSet
{
public:
    void add(uint codePoint)
    {
        const ushort unit = QChar::requiresSurrogates(codePoint) ? QChar::highSurrogate(codePoint) : ushort(codePoint);
        bits[unit >> 6] |= quint64(1) << (unit & 63);
    }
    bool holds(ushort unit) const { return (bits[unit >> 6] >> (unit & 63)) & 1u; }
    // The first of `units` from `from` on that the set holds; `length` for none.
    int firstIn(const ushort *units, int length, int from) const
    {
        const quint64 *table = bits.data();
        for (int i = from; i < length; ++i) {
            const ushort unit = units[i];
            if ((table[unit >> 6] >> (unit & 63)) & 1u)
                return i;
        }
        return length;
    }

private:
    std::vector<quint64> bits = std::vector<quint64>(65536 / 64, 0);
};

struct Correction
{
    QHash<uint, uint> read;  // what Qt reads -> what is meant
    QHash<uint, uint> write; // what is meant -> what Qt writes it from
    QSet<uint> unwritable;   // what only Qt's table gives a byte
    UnitSet readUnits;
    UnitSet writeUnits;
    // What Qt reads bytes as that the encoding leaves undefined.
    UnitSet undefined;
    bool anyUndefined = false;

    bool isEmpty() const { return read.isEmpty() && !anyUndefined; }
};

// Bytes the encoding defines no character for, which Qt's table reads as a
// C1 control (the Windows code pages, 81 in windows-1252) or a private use
// character (FF in GBK, Big5 and TIS-620) where iconv refuses them: read so,
// a file would be saved in UTF-8 with characters nobody wrote. They are
// refused as other undefined bytes are.
void addUndefined(const QTextCodec *codec, Correction *correction)
{
    const QByteArray name = codec->name();
    QList<uint> undefined;
    if (name.startsWith("windows-125") || name == "TIS-620" || name == "windows-949") {
        for (uint c = 0x80; c < 0xA0; ++c)
            undefined << c;
    }
    // The lone bytes FF and the like; the user rows of these encodings are
    // characters, which the save asks about as outside the standard.
    if (name == "GBK")
        undefined << 0xF8F5;
    else if (name == "Big5")
        undefined << 0xF8F8;
    else if (name == "windows-949")
        undefined << 0xF8F7;
    else if (name == "IBM918")
        undefined << 0xF8FB;
    else if (name == "TIS-620")
        undefined << 0xF8C1 << 0xF8C2 << 0xF8C3 << 0xF8C4 << 0xF8C5 << 0xF8C6 << 0xF8C7 << 0xF8C8;
    for (const uint c : undefined) {
        correction->undefined.add(c);
        correction->writeUnits.add(c);
    }
    correction->anyUndefined = !undefined.isEmpty();
}

QString qtReading(const QTextCodec *codec, const char *bytes)
{
    QTextCodec::ConverterState state;
    return codec->toUnicode(bytes, int(qstrlen(bytes)), &state);
}

// A group is corrected only when Qt reads every one of its bytes as the table
// says: a rotation mended in part would break the round trip.
template<size_t N>
void addWhereQtDiffers(const QTextCodec *codec, const Reading (&group)[N], Correction *correction)
{
    for (const Reading &reading : group) {
        const QString qt = qtReading(codec, reading.bytes);
        if (qt.size() != 1 || qt.at(0).unicode() != reading.qtReads)
            return;
    }
    for (const Reading &reading : group) {
        correction->read.insert(reading.qtReads, reading.meant);
        correction->write.insert(reading.meant, reading.qtReads);
    }
}

Correction correctionOf(const QTextCodec *codec)
{
    Correction correction;
    const QByteArray name = codec->name();
    addWhereQtDiffers(codec, rotatedControls, &correction);
    if (name == "ISO-2022-KR")
        addWhereQtDiffers(codec, iso2022KrBackslash, &correction);
    if (name == "GB18030")
        addWhereQtDiffers(codec, gb18030Codes, &correction);
    addUndefined(codec, &correction);
    for (auto it = correction.read.cbegin(); it != correction.read.cend(); ++it) {
        correction.readUnits.add(it.key());
        correction.writeUnits.add(it.value());
        if (!correction.write.contains(it.key())) {
            correction.unwritable.insert(it.key());
            correction.writeUnits.add(it.key());
        }
    }
    return correction;
}

// Built once per codec and process.
const Correction &correctionFor(const QTextCodec *codec)
{
    static QHash<QByteArray, Correction> known;
    const QByteArray name = codec->name();
    auto found = known.find(name);
    if (found == known.end())
        found = known.insert(name, correctionOf(codec));
    return found.value();
}

// A character replaced by one of another length: the high surrogate of a
// pair for one beyond U+FFFF, or a single unit for a pair.
struct Resized
{
    int position;
    int length;    // of what stood there
    uint codePoint; // what stands there now
};

void putCodePoint(QChar *at, uint codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        at[0] = QChar(QChar::highSurrogate(codePoint));
        at[1] = QChar(QChar::lowSurrogate(codePoint));
    } else {
        at[0] = QChar(ushort(codePoint));
    }
}

int unitsOf(uint codePoint)
{
    return QChar::requiresSurrogates(codePoint) ? 2 : 1;
}

// Moves the text to make room for, or close up after, the replacements of
// other lengths, all longer or all shorter than what they replace: one
// move of each run between them, from the end for longer ones.
void resize(QString *text, const std::vector<Resized> &changes)
{
    const int oldSize = text->size();
    int newSize = oldSize;
    for (const Resized &change : changes)
        newSize += unitsOf(change.codePoint) - change.length;
    if (newSize > oldSize) {
        text->resize(newSize);
        QChar *chars = text->data();
        int end = oldSize;
        int write = newSize;
        for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
            const int after = change->position + change->length;
            write -= end - after;
            std::memmove(chars + write, chars + after, size_t(end - after) * sizeof(QChar));
            write -= unitsOf(change->codePoint);
            putCodePoint(chars + write, change->codePoint);
            end = change->position;
        }
        return;
    }
    QChar *chars = text->data();
    int write = changes.front().position;
    int read = write;
    for (const Resized &change : changes) {
        std::memmove(chars + write, chars + read, size_t(change.position - read) * sizeof(QChar));
        write += change.position - read;
        putCodePoint(chars + write, change.codePoint);
        write += unitsOf(change.codePoint);
        read = change.position + change.length;
    }
    std::memmove(chars + write, chars + read, size_t(oldSize - read) * sizeof(QChar));
    text->resize(write + oldSize - read);
}

// `text` with each character `replacement` names replaced, where `units`
// holds its first unit. Most texts hold few or none of them, and most
// replacements are as long as what they replace: those are made where they
// stand, and the text is moved only for the others (characters beyond
// U+FFFF), never copied whole, which for a large file would cost more than
// its decoding.
template<typename Replacement>
QString replaced(QString text, const UnitSet &units, Replacement replacement)
{
    const int length = text.size();
    int i = units.firstIn(text.utf16(), length, 0);
    if (i == length)
        return text;
    QChar *chars = text.data();
    std::vector<Resized> changes;
    bool longer = false;
    bool shorter = false;
    for (; i < length; i = units.firstIn(text.utf16(), length, i + 1)) {
        const bool pair = chars[i].isHighSurrogate() && i + 1 < length && chars[i + 1].isLowSurrogate();
        const int was = pair ? 2 : 1;
        const uint codePoint = replacement(pair ? QChar::surrogateToUcs4(chars[i], chars[i + 1]) : chars[i].unicode());
        if (unitsOf(codePoint) == was)
            putCodePoint(chars + i, codePoint);
        else
            changes.push_back(Resized{i, was, codePoint});
        longer |= unitsOf(codePoint) > was;
        shorter |= unitsOf(codePoint) < was;
        i += was - 1;
    }
    if (changes.empty())
        return text;
    if (!(longer && shorter)) {
        resize(&text, changes);
        return text;
    }
    // Both at once: built anew.
    QString result;
    result.reserve(length + int(changes.size()));
    int copied = 0;
    for (const Resized &change : changes) {
        result.append(chars + copied, change.position - copied);
        QChar put[2];
        putCodePoint(put, change.codePoint);
        result.append(put, unitsOf(change.codePoint));
        copied = change.position + change.length;
    }
    result.append(chars + copied, length - copied);
    return result;
}

} // namespace

QString correctedToUnicode(const QTextCodec *codec, const char *data, int size, QTextCodec::ConverterState *state)
{
    const Correction &correction = correctionFor(codec);
    QString text = codec->toUnicode(data, size, state);
    if (correction.anyUndefined && state
        && correction.undefined.firstIn(text.utf16(), text.size(), 0) < text.size())
        ++state->invalidChars;
    if (correction.read.isEmpty())
        return text;
    return replaced(std::move(text), correction.readUnits,
                    [&correction](uint codePoint) { return correction.read.value(codePoint, codePoint); });
}

QString correctedToUnicode(const QTextCodec *codec, const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    return correctedToUnicode(codec, bytes.constData(), bytes.size(), &state);
}

namespace {

// The characters of `chars` corrected for writing, as `correction` says:
// one Qt's table lacks or would write otherwise counts in `unwritable`.
QString correctedForWriting(const Correction &correction, const QChar *chars, int length, int *unwritable)
{
    return replaced(QString(chars, length), correction.writeUnits, [&correction, unwritable](uint codePoint) {
        if (correction.unwritable.contains(codePoint)
            || (codePoint < 0x10000 && correction.undefined.holds(ushort(codePoint)))) {
            ++*unwritable;
            return uint('?');
        }
        return correction.write.value(codePoint, codePoint);
    });
}

} // namespace

QByteArray correctedFromUnicode(const QTextCodec *codec, const QChar *chars, int length,
                                QTextCodec::ConverterState *state)
{
    const Correction &correction = correctionFor(codec);
    const ushort *units = reinterpret_cast<const ushort *>(chars);
    if (correction.isEmpty() || correction.writeUnits.firstIn(units, length, 0) == length)
        return codec->fromUnicode(chars, length, state);
    int unwritable = 0;
    if (!state) {
        const QString mapped = correctedForWriting(correction, chars, length, &unwritable);
        return codec->fromUnicode(mapped.constData(), mapped.size(), state);
    }
    // A piece at a time, each corrected in a copy of its own: a copy of a
    // large text whole would cost as much as its encoding. The state carries
    // the codec's shift state from one piece to the next; what each piece
    // counts in it is added up, whether the codec adds to the counts or sets
    // them.
    constexpr int pieceSize = 64 * 1024;
    const int invalidBefore = state->invalidChars;
    int invalid = 0;
    QByteArray bytes;
    for (int start = 0; start < length;) {
        int end = qMin(length, start + pieceSize);
        if (end < length && chars[end].isLowSurrogate())
            ++end;
        state->invalidChars = 0;
        state->remainingChars = 0;
        QByteArray piece;
        if (correction.writeUnits.firstIn(units, end, start) == end) {
            piece = codec->fromUnicode(chars + start, end - start, state);
        } else {
            const QString mapped = correctedForWriting(correction, chars + start, end - start, &unwritable);
            piece = codec->fromUnicode(mapped.constData(), mapped.size(), state);
        }
        invalid += state->invalidChars;
        // The rest is written at about the rate of the first piece.
        if (start == 0 && end < length)
            bytes.reserve(int(qMin<qint64>(std::numeric_limits<int>::max() - 1,
                                           qint64(piece.size()) * length / end + pieceSize)));
        bytes += piece;
        start = end;
    }
    state->invalidChars = invalidBefore + invalid + unwritable;
    return bytes;
}
