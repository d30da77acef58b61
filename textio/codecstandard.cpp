#include "codecstandard.h"

#include "textconversion.h"

#include <QList>
#include <QTextCodec>

#include <array>

namespace {

// The rows of JIS X 0208 that hold characters; 9 to 15 and 85 to 94 are empty.
bool isJisX0208Row(int row)
{
    return (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
}

// KS X 1001 leaves rows 13 to 15 empty and gives 41 and 94 to its users.
bool isKsX1001Row(int row)
{
    return (row >= 1 && row <= 12) || (row >= 16 && row <= 40) || (row >= 42 && row <= 93);
}

// What a byte is as the first of a character in Shift_JIS: a single byte
// (ASCII and JIS X 0201 katakana), or the first of a pair (81 to 9F and E0
// to EF) for two rows of JIS X 0208, the second byte telling which (9F and
// above for the even row), each of them allowed where the standard fills it.
enum ShiftJisLead : uchar { Outside = 0, OddRow = 1, EvenRow = 2, Single = 4 };

std::array<uchar, 256> shiftJisLeads()
{
    std::array<uchar, 256> leads{};
    for (int byte = 0; byte < 256; ++byte) {
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
            leads[size_t(byte)] = Single;
        } else if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF)) {
            const int oddRow = 2 * (byte - (byte <= 0x9F ? 0x81 : 0xC1)) + 1;
            leads[size_t(byte)] = uchar((isJisX0208Row(oddRow) ? OddRow : Outside)
                                        | (isJisX0208Row(oddRow + 1) ? EvenRow : Outside));
        }
    }
    return leads;
}

// A table rather than a walk through the ranges: a save of a large file pays
// for this pass over every byte.
bool shiftJisWithinStandard(const QByteArray &bytes)
{
    static const std::array<uchar, 256> leads = shiftJisLeads();
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const uchar lead = leads[data[i]];
        if (lead == Single)
            continue;
        if (++i >= size || !(lead & (data[i] >= 0x9F ? EvenRow : OddRow)))
            return false;
    }
    return true;
}

// Seven bits throughout; pairs of the 94-by-94 set after one of `pairs` (SO
// in ISO-2022-KR, ESC $ B and ESC $ @ in ISO-2022-JP) in the rows `isRow`
// allows, single bytes at the start and after one of `singles` (SI; ESC ( B
// and ESC ( J). `header`, where not empty, is the one other escape sequence
// allowed.
struct Iso2022Standard
{
    QList<QByteArray> pairs;
    QList<QByteArray> singles;
    QByteArray header;
    bool (*isRow)(int row);
};

bool iso2022WithinStandard(const Iso2022Standard &standard, const QByteArray &bytes)
{
    bool inPairs = false;
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes.at(i));
        const int escape = escapeSequenceLength(bytes, i);
        if (escape > 0 || byte < 0x20) {
            // An escape sequence, a shift or another control.
            const QByteArray shift = bytes.mid(i, qMax(escape, 1));
            if (standard.pairs.contains(shift))
                inPairs = true;
            else if (standard.singles.contains(shift))
                inPairs = false;
            else if (escape > 0 && shift != standard.header)
                return false;
            i += qMax(escape, 1) - 1;
        } else if (byte >= 0x80) {
            return false;
        } else if (inPairs && byte > 0x20 && byte < 0x7F) {
            if (!standard.isRow(byte - 0x20))
                return false;
            ++i;
        }
    }
    return true;
}

// ASCII and the Thai letters, digits and signs: A1 to DA and DF to FB.
bool tis620WithinStandard(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        if (!(byte < 0x80 || (byte >= 0xA1 && byte <= 0xDA) || (byte >= 0xDF && byte <= 0xFB)))
            return false;
    }
    return true;
}

// JIS X 0212, the second set EUC-JP reaches with 8F, fills rows 2, 6,
// 7, 9 to 11 and 16 to 77.
bool isJisX0212Row(int row)
{
    return row == 2 || row == 6 || row == 7 || (row >= 9 && row <= 11) || (row >= 16 && row <= 77);
}

// ASCII and C1 controls, 8E and a JIS X 0201 katakana, pairs of A1 to FE
// for JIS X 0208,
// 8F and a pair for JIS X 0212, each in the rows the standard fills: NEC's
// row 13 (AD) and IBM's rows 89 to 92 (F9 to FC) are not among them.
bool eucJpWithinStandard(const QByteArray &bytes)
{
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes.at(i));
        // C1 controls stand for themselves.
        if (byte < 0xA0 && byte != 0x8E && byte != 0x8F)
            continue;
        if (byte == 0x8E) {
            ++i;
            continue;
        }
        if (byte == 0x8F) {
            if (i + 1 >= size || !isJisX0212Row(uchar(bytes.at(i + 1)) - 0xA0))
                return false;
            i += 2;
            continue;
        }
        if (byte < 0xA1 || !isJisX0208Row(byte - 0xA0))
            return false;
        ++i;
    }
    return true;
}

// ASCII (and 80, U+0080), and pairs led by A1 to F9: the maker's and
// user's areas before and after (81 to A0, FA to FE) and a lone FF are not
// Big5.
bool big5WithinStandard(const QByteArray &bytes)
{
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes.at(i));
        if (byte <= 0x80)
            continue;
        if (byte < 0xA1 || byte > 0xF9)
            return false;
        ++i;
    }
    return true;
}

// ASCII, and pairs led by 81 to FE but for the user rows of KS X 1001 (C9
// and FE); a lone 80 (U+0080) is none of them.
bool windows949WithinStandard(const QByteArray &bytes)
{
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const uchar byte = uchar(bytes.at(i));
        if (byte < 0x80)
            continue;
        if (byte == 0x80 || byte == 0xC9 || byte == 0xFE || byte == 0xFF)
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool withinStandard(const QTextCodec *codec, const QByteArray &bytes)
{
    static const Iso2022Standard iso2022Jp{{"\x1B$B", "\x1B$@"}, {"\x1B(B", "\x1B(J"}, QByteArray(), isJisX0208Row};
    static const Iso2022Standard iso2022Kr{{"\x0E"}, {"\x0F"}, "\x1B$)C", isKsX1001Row};
    const QByteArray name = codec->name();
    if (name == "Shift_JIS")
        return shiftJisWithinStandard(bytes);
    if (name == "ISO-2022-JP")
        return iso2022WithinStandard(iso2022Jp, bytes);
    if (name == "ISO-2022-KR")
        return iso2022WithinStandard(iso2022Kr, bytes);
    if (name == "TIS-620")
        return tis620WithinStandard(bytes);
    if (name == "EUC-JP")
        return eucJpWithinStandard(bytes);
    if (name == "Big5")
        return big5WithinStandard(bytes);
    if (name == "windows-949")
        return windows949WithinStandard(bytes);
    return true;
}
