#include "tessorartfutils.h"

#include <algorithm>

#include <QtGlobal>

#include <limits>

TessoraRTFUtils::TessoraRTFUtils(QObject *parent)
    : QObject(parent)
{
}

TessoraRTFUtils::~TessoraRTFUtils() = default;

// ---------------------------------------------------------------------------
// Character reference decoding

namespace {

constexpr uint replacementCharacter = 0xFFFD;
constexpr uint lastCodePoint = 0x10FFFF;

bool isReferenceChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '#';
}

void appendCodePoint(QString &out, uint codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out += QChar(QChar::highSurrogate(codePoint));
        out += QChar(QChar::lowSurrogate(codePoint));
    } else {
        out += QChar(ushort(codePoint));
    }
}

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    return value < base ? value : -1;
}

// The replacement of a numeric reference, its name being the characters
// after "#" (begin to end). False when the reference stays as written: no
// digits, or any character that is no digit of the base.
bool numericReplacement(const QChar *begin, const QChar *end, uint *codePoint)
{
    int base = 10;
    if (begin != end && (*begin == QLatin1Char('x') || *begin == QLatin1Char('X'))) {
        base = 16;
        begin += 1;
    } else if (end - begin >= 2 && *begin == QLatin1Char('0')
               && (begin[1] == QLatin1Char('x') || begin[1] == QLatin1Char('X'))) {
        base = 16;
        begin += 2;
    }
    if (begin == end)
        return false;
    quint32 value = 0;
    for (const QChar *p = begin; p != end; ++p) {
        const int digit = digitValue(*p, base);
        if (digit < 0)
            return false;
        // Saturate just past the last code point: any larger number reads
        // the same, and the multiplication cannot overflow.
        value = qMin<quint32>(value * quint32(base) + quint32(digit), lastCodePoint + 1);
    }
    const bool scalar = value != 0 && value <= lastCodePoint && !(value >= 0xD800 && value <= 0xDFFF);
    *codePoint = scalar ? value : replacementCharacter;
    return true;
}

} // namespace

QString TessoraRTFUtils::decodeEntities(QString text)
{
    const QChar *const data = text.constData();
    const int length = text.size();
    const QHash<QString, int> &firsts = entityCodePoints();
    const QHash<QString, int> &seconds = entitySecondCodePoints();

    QString out;
    int copied = 0; // text before this index is in `out` (once something was replaced)
    int scan = 0;
    while (true) {
        const int amp = text.indexOf(QLatin1Char('&'), scan);
        if (amp < 0)
            break;
        int end = amp + 1;
        while (end < length && isReferenceChar(data[end]))
            ++end;
        scan = end;
        if (end == amp + 1 || end == length || data[end] != QLatin1Char(';'))
            continue; // not a reference; a run never holds "&", so go on behind it
        scan = end + 1;

        QString replacement;
        const QChar *nameBegin = data + amp + 1;
        const QChar *nameEnd = data + end;
        if (*nameBegin == QLatin1Char('#')) {
            uint codePoint = 0;
            if (!numericReplacement(nameBegin + 1, nameEnd, &codePoint))
                continue;
            appendCodePoint(replacement, codePoint);
        } else {
            const QString name(nameBegin, int(nameEnd - nameBegin));
            const auto first = firsts.constFind(name);
            if (first == firsts.constEnd())
                continue;
            appendCodePoint(replacement, uint(first.value()));
            const auto second = seconds.constFind(name);
            if (second != seconds.constEnd())
                appendCodePoint(replacement, uint(second.value()));
        }
        if (out.isNull())
            out.reserve(length);
        out.append(data + copied, amp - copied);
        out += replacement;
        copied = end + 1;
    }
    if (out.isNull())
        return text;
    out.append(data + copied, length - copied);
    return out;
}

// ---------------------------------------------------------------------------
// Roman numerals

QString TessoraRTFUtils::toRoman(int number)
{
    if (number < 1)
        return QString();
    // Past the largest numeral the digits take over: one "M" per thousand
    // would let a page's start value make markers of millions of letters.
    if (number > largestRoman)
        return QString::number(number);
    static const char *const hundreds[10] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char *const tens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char *const units[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    const int rest = number % 1000;
    QString result(number / 1000, QLatin1Char('M'));
    result += QLatin1String(hundreds[rest / 100]);
    result += QLatin1String(tens[rest / 10 % 10]);
    result += QLatin1String(units[rest % 10]);
    return result;
}

namespace {

int romanLetterValue(QChar c)
{
    switch (c.unicode()) {
    case 'M': return 1000;
    case 'D': return 500;
    case 'C': return 100;
    case 'L': return 50;
    case 'X': return 10;
    case 'V': return 5;
    case 'I': return 1;
    default: return 0;
    }
}

} // namespace

int TessoraRTFUtils::fromRoman(QString text)
{
    if (text.isEmpty())
        return -1;
    // toRoman's digits for numbers past the largest numeral read back as
    // their value, so a list keeps counting past it.
    const bool allDigits = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (allDigits) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok ? int(qMin<qint64>(value, std::numeric_limits<int>::max()))
                  : std::numeric_limits<int>::max();
    }
    const QString upper = text.toUpper();
    // At most 1000 per character of a string of at most 2^31 characters:
    // the total fits 64 bits, and it never falls below 0.
    qint64 total = 0;
    const int length = upper.size();
    for (int i = 0; i < length; ++i) {
        const int value = romanLetterValue(upper.at(i));
        if (i + 1 < length && value < romanLetterValue(upper.at(i + 1)))
            total -= value;
        else
            total += value;
    }
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------------------
// List item markers

namespace {

enum class ListStyle { None, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

ListStyle listStyle(const QString &type)
{
    if (type == QLatin1String("decimal"))
        return ListStyle::Decimal;
    if (type == QLatin1String("lower-alpha") || type == QLatin1String("lower-latin"))
        return ListStyle::LowerAlpha;
    if (type == QLatin1String("upper-alpha") || type == QLatin1String("upper-latin"))
        return ListStyle::UpperAlpha;
    if (type == QLatin1String("lower-roman"))
        return ListStyle::LowerRoman;
    if (type == QLatin1String("upper-roman"))
        return ListStyle::UpperRoman;
    return ListStyle::None;
}

QString alphabeticMarker(int number, char baseLetter)
{
    QString result;
    while (number > 0) {
        number -= 1;
        result.prepend(QChar(ushort(baseLetter + number % 26)));
        number /= 26;
    }
    return result;
}

int alphabeticValue(const QString &marker, char baseLetter)
{
    // Horner's rule gives the sum of digit * 26^place. Past 2^40 in either
    // direction no later digit (at most 65535 in magnitude) can bring the
    // total back into int range, so it is held there and the result saturates.
    constexpr qint64 bound = qint64(1) << 40;
    qint64 total = 0;
    for (const QChar c : marker) {
        const qint64 digit = qint64(c.unicode()) - baseLetter + 1;
        total = qBound(-bound, total * 26 + digit, bound);
    }
    return int(qBound<qint64>(std::numeric_limits<int>::min(), total, std::numeric_limits<int>::max()));
}

} // namespace

QString TessoraRTFUtils::listMarker(int number, QString type)
{
    switch (listStyle(type)) {
    case ListStyle::Decimal: return QString::number(number);
    case ListStyle::LowerAlpha: return alphabeticMarker(number, 'a');
    case ListStyle::UpperAlpha: return alphabeticMarker(number, 'A');
    case ListStyle::UpperRoman: return toRoman(number);
    case ListStyle::LowerRoman: return toRoman(number).toLower();
    case ListStyle::None: break;
    }
    return QString();
}

int TessoraRTFUtils::listMarkerValue(QString marker, QString type)
{
    switch (listStyle(type)) {
    case ListStyle::Decimal: return marker.toInt(nullptr, 10);
    case ListStyle::LowerAlpha: return alphabeticValue(marker, 'a');
    case ListStyle::UpperAlpha: return alphabeticValue(marker, 'A');
    case ListStyle::LowerRoman:
    case ListStyle::UpperRoman: return fromRoman(marker.toLower());
    case ListStyle::None: break;
    }
    return -1;
}
