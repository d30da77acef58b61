#include "savedifference.h"

#include "codeccorrection.h"
#include "textconversion.h"

#include <QHash>
#include <QPair>
#include <QTextCodec>

#include <cstring>
#include <vector>

namespace {

// What a codec does to valid input written back. Exact: every byte comes
// back. Marked: the characters whose bits are set have more than one byte
// form, and a text holding one of them is compared in full; the others come
// back. Compared: every text is compared in full.
struct CodecProfile
{
    enum Kind { Exact, Marked, Compared };
    Kind kind = Compared;
    std::vector<quint64> marked;

    bool isMarked(ushort unit) const { return (marked[unit >> 6] >> (unit & 63)) & 1u; }
    void mark(ushort unit) { marked[unit >> 6] |= quint64(1) << (unit & 63); }
};

// Qt's own UTF and Latin-1 codecs: the reader refuses what they would not
// give back (unpaired surrogates, overlong forms), so valid input is exact.
bool isOwnExactCodec(const QTextCodec *codec)
{
    return utfForm(codec) != UtfForm::None || codec->mibEnum() == 4;
}

QString decodeAlone(const QTextCodec *codec, const QByteArray &sequence)
{
    QTextCodec::ConverterState state;
    return correctedToUnicode(codec, sequence.constData(), sequence.size(), &state);
}

QByteArray encodeAlone(const QTextCodec *codec, const QString &text)
{
    int unencodable = 0;
    return encodeText(codec, text.constData(), text.size(), &unencodable);
}

// Visits every byte sequence of up to three bytes that the codec reads as a
// whole (a shorter one it holds back is lengthened by every byte), and marks
// the characters of those it would write otherwise. Printable ASCII next to
// an invalid byte is left unmarked: it writes back as itself, and the byte
// before it makes the reader refuse the file anyway. False when a sequence
// needs a fourth byte: such codecs are compared in full.
bool markOneWayCharacters(const QTextCodec *codec, const QByteArray &prefix, CodecProfile *profile)
{
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray sequence = prefix + char(byte);
        const QString decoded = decodeAlone(codec, sequence);
        if (decoded.isEmpty()) {
            if (sequence.size() == 3 || !markOneWayCharacters(codec, sequence, profile))
                return false;
            continue;
        }
        if (encodeAlone(codec, decoded) == sequence)
            continue;
        for (const QChar c : decoded) {
            const ushort unit = c.unicode();
            const bool plain = (unit >= 0x20 && unit < 0x7F) || unit == '\t' || unit == '\n' || unit == '\r';
            if (!plain || decoded.size() == 1)
                profile->mark(unit);
        }
    }
    return true;
}

CodecProfile profileOf(const QTextCodec *codec)
{
    CodecProfile profile;
    if (isOwnExactCodec(codec)) {
        profile.kind = CodecProfile::Exact;
        return profile;
    }
    if (convertsWithState(codec))
        return profile;
    profile.marked.assign(65536 / 64, 0);
    if (!markOneWayCharacters(codec, QByteArray(), &profile)) {
        profile.kind = CodecProfile::Compared;
        profile.marked.clear();
        return profile;
    }
    bool any = false;
    for (const quint64 word : profile.marked)
        any |= word != 0;
    profile.kind = any ? CodecProfile::Marked : CodecProfile::Exact;
    return profile;
}

QHash<QByteArray, CodecProfile> &profiles()
{
    static QHash<QByteArray, CodecProfile> learnt;
    return learnt;
}

bool profileKnown(const QTextCodec *codec)
{
    return profiles().contains(codec->name());
}

// Built once per codec and process: the walk over its byte sequences takes
// a tenth of a second or more for the largest tables.
const CodecProfile &cachedProfile(const QTextCodec *codec)
{
    const QByteArray name = codec->name();
    auto found = profiles().find(name);
    if (found == profiles().end())
        found = profiles().insert(name, profileOf(codec));
    return found.value();
}

bool holdsMarked(const CodecProfile &profile, const QString &text)
{
    const ushort *units = text.utf16();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (profile.isMarked(units[i]))
            return true;
    }
    return false;
}

int characterLength(const QString &text, int position)
{
    return text.at(position).isHighSurrogate() && position + 1 < text.size()
            && text.at(position + 1).isLowSurrogate() ? 2 : 1;
}

// How many bytes of each a change takes, when the file's bytes and the
// saved ones both begin with it and then go on alike: the shortest change
// after which the next bytes agree (up to 16 of them, or to the end of both).
// Escape and shift sequences make the two differ by a few bytes at a time,
// and quoting a fixed number of bytes of each would name bytes that stay.
QPair<int, int> changedLengths(const QByteArray &from, const QByteArray &to)
{
    constexpr int longest = 64;
    constexpr int agreeing = 16;
    const auto agree = [&](int a, int b) {
        const int length = qMin(agreeing, qMax(from.size() - a, to.size() - b));
        return from.mid(a, length) == to.mid(b, length);
    };
    for (int total = 1; total <= 2 * longest; ++total) {
        for (int a = qMax(0, total - longest); a <= qMin(total, longest); ++a) {
            const int b = total - a;
            if (a <= from.size() && b <= to.size() && agree(a, b))
                return qMakePair(a, b);
        }
    }
    return qMakePair(qMin(from.size(), 4), qMin(to.size(), 4));
}

// The difference found at byte `offset` of the file, in a range of the
// text that starts at `start` and at byte `rangeOffset`.
SaveDifference differenceAt(const QTextCodec *codec, const QString &text, int start, const QByteArray &bytes,
                            qint64 rangeOffset, qint64 offset, const QByteArray &again)
{
    SaveDifference difference;
    // The characters wholly before the differing byte came back as they were.
    const QString before = decodeAlone(codec, bytes.mid(int(rangeOffset), int(offset - rangeOffset)));
    difference.position = qMin(start + before.size(), text.size());
    // After the last character the rest of both is named, whatever its length:
    // only shift sequences can stand there.
    if (difference.position >= text.size()) {
        difference.fileBytes = bytes.mid(int(offset));
        difference.savedBytes = again.mid(int(offset - rangeOffset));
        difference.atEnd = true;
        return difference;
    }
    if (convertsWithState(codec)) {
        const QByteArray file = bytes.mid(int(offset));
        const QByteArray saved = again.mid(int(offset - rangeOffset));
        const QPair<int, int> lengths = changedLengths(file, saved);
        difference.fileBytes = file.left(lengths.first);
        difference.savedBytes = saved.left(lengths.second);
        return difference;
    }
    // Both sides from the start of that character.
    const int length = characterLength(text, difference.position);
    const QString character = text.mid(difference.position, length);
    const qint64 characterOffset = rangeOffset + encodeAlone(codec, text.mid(start, difference.position - start)).size();
    difference.savedBytes = encodeAlone(codec, character);
    difference.fileBytes = bytes.mid(int(characterOffset), 4);
    for (int k = 1; k <= 4 && characterOffset + k <= bytes.size(); ++k) {
        if (decodeAlone(codec, bytes.mid(int(characterOffset), k)) == character) {
            difference.fileBytes = bytes.mid(int(characterOffset), k);
            break;
        }
    }
    return difference;
}

// The text encoded again a piece at a time, each piece compared with its
// range of the bytes, so that no second copy of the whole file is made.
// Codecs with state are encoded in one go: a piece would close its shift
// state where the file does not. `whole`, where not null, is that encoding.
SaveDifference compareInPieces(const QTextCodec *codec, const QString &text, const QByteArray &bytes,
                               const QByteArray &whole)
{
    const bool inOneGo = convertsWithState(codec);
    const int pieceSize = inOneGo ? text.size() : 64 * 1024;
    qint64 offset = 0;
    for (int start = 0; start < text.size();) {
        int end = qMin(text.size(), start + pieceSize);
        if (end < text.size() && text.at(end).isLowSurrogate())
            ++end;
        const QByteArray again = inOneGo && !whole.isNull() ? whole
                                                            : encodeAlone(codec, text.mid(start, end - start));
        const qint64 common = qMin<qint64>(again.size(), bytes.size() - offset);
        qint64 i = 0;
        const char *file = bytes.constData() + offset;
        if (std::memcmp(file, again.constData(), size_t(common)) != 0 || common < again.size()) {
            while (i < common && file[i] == again.at(int(i)))
                ++i;
            return differenceAt(codec, text, start, bytes, offset, offset + i, again);
        }
        offset += again.size();
        start = end;
    }
    if (offset == bytes.size())
        return SaveDifference();
    SaveDifference difference;
    difference.position = text.size();
    difference.fileBytes = bytes.mid(int(offset));
    difference.atEnd = true;
    return difference;
}

} // namespace

SaveDifference firstSaveDifference(const QTextCodec *codec, const QString &text, const QByteArray &bytes,
                                   const QByteArray &encodedAgain)
{
    // Learning a table codec's characters of two byte forms costs as much as
    // encoding a few million characters again: a smaller text is compared
    // in full until a larger one has had the codec learnt.
    constexpr int learnFrom = 4 * 1024 * 1024;
    if (text.size() < learnFrom && !isOwnExactCodec(codec) && !profileKnown(codec))
        return compareInPieces(codec, text, bytes, encodedAgain);
    const CodecProfile &profile = cachedProfile(codec);
    if (profile.kind == CodecProfile::Exact)
        return SaveDifference();
    if (profile.kind == CodecProfile::Marked && !holdsMarked(profile, text))
        return SaveDifference();
    return compareInPieces(codec, text, bytes, encodedAgain);
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
