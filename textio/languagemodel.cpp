/*
 * Parses each language's text table into three cost tables: single characters, a back-off per
 * previous character, and character pairs. For four East Asian languages it adds a bitset of
 * everyday characters, then fills a grid of every ASCII pair. A pair's cost is its own entry if
 * the table has one; otherwise it is the previous character's back-off plus the next one's single
 * cost. A single cost falls back to the common-character cost, then to the table's unknown cost.
 * all() builds every model once.
 */
#include "languagemodel.h"

#include "languagemodeldata.h"

#include <QTextCodec>

namespace {

// The tables are read once a process, at the first refusal that gives
// advice: a plain walk over their bytes, as splitting them into strings
// would take a good part of a second.
class TableReader
{
public:
    explicit TableReader(const char *table) : at(table) {}

    // Moves to the next line's first token; false at the end.
    bool nextLine()
    {
        // nextLine always passes over the rest of the line `at` is in, so the constructor's first
        // call skips the table's first line.
        while (*at == ' ')
            ++at;
        if (*at == '\n') {
            ++at;
        } else if (*at) {
            while (*at && *at != '\n')
                ++at;
            if (*at)
                ++at;
        }
        while (*at == '\n')
            ++at;
        return *at != 0;
    }

    // Reads the line's next token: one character ('_' for the word
    // boundary, '^' and four hex digits for a space, formatting character
    // or mark) and a cost, or a cost alone. False at the line's end.
    bool token(char16_t *symbol, int *cost, bool withSymbol = true)
    {
        while (*at == ' ')
            ++at;
        if (*at == 0 || *at == '\n')
            return false;
        if (withSymbol)
            *symbol = readSymbol();
        int value = 0;
        // The digits follow the symbol directly, and anything after them up to a space is skipped.
        // For example, "e12" gives 'e' with cost 12, and "^00A05" gives U+00A0 with cost 5.
        while (*at >= '0' && *at <= '9')
            value = value * 10 + (*at++ - '0');
        *cost = value;
        while (*at && *at != ' ' && *at != '\n')
            ++at;
        return true;
    }

private:
    char16_t readSymbol()
    {
        const uchar lead = uchar(*at);
        // Only upper-case hex is accepted; otherwise '^' is read as an ordinary character.
        if (lead == '^' && isHex(at[1]) && isHex(at[2]) && isHex(at[3]) && isHex(at[4])) {
            const char16_t code = char16_t(hex(at[1]) << 12 | hex(at[2]) << 8 | hex(at[3]) << 4 | hex(at[4]));
            at += 5;
            return code;
        }
        if (lead == '_') {
            ++at;
            // '_' stands for the word boundary, which symbolOf() turns every other ASCII character
            // into.
            return u' ';
        }
        // UTF-8 of a character of the BMP: one to three bytes.
        if (lead < 0x80) {
            ++at;
            return lead;
        }
        if (lead < 0xE0) {
            // For example, "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9.
            const char16_t c = char16_t((lead & 0x1F) << 6 | (uchar(at[1]) & 0x3F));
            at += 2;
            return c;
        }
        const char16_t c = char16_t((lead & 0x0F) << 12 | (uchar(at[1]) & 0x3F) << 6 | (uchar(at[2]) & 0x3F));
        at += 3;
        return c;
    }
    static bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
    static int hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

    const char *at;
};

LanguageModel::Family familyNamed(const QByteArray &name)
{
    // The order follows Family, so "CJK" maps to EastAsian at index 6. A name not listed falls
    // back to Latin.
    static const QByteArray names[] = {"Latin", "Cyrillic", "Greek", "Hebrew", "Arabic", "Thai", "CJK"};
    for (int i = 0; i < LanguageModel::FamilyCount; ++i) {
        if (names[i] == name)
            return LanguageModel::Family(i);
    }
    return LanguageModel::Latin;
}

} // namespace

LanguageModel::LanguageModel(const char *name, const char *family, const char *table)
    : languageName(name), languageFamily(familyNamed(family))
{
    TableReader reader(table);
    char16_t symbol = 0;
    int cost = 0;
    // Line two holds the unknown cost alone and line three the singles. Without them every table
    // stays empty and `unknown` stays 0.
    if (!reader.nextLine() || !reader.token(&symbol, &unknown, false) || !reader.nextLine())
        return;
    std::vector<std::pair<quint32, quint16>> entries;
    while (reader.token(&symbol, &cost))
        entries.emplace_back(symbol, quint16(cost));
    singles.build(entries);
    std::vector<std::pair<quint32, quint16>> backoffs;
    // `entries` is reused for the pairs, so the singles are cleared out of it first.
    entries.clear();
    while (reader.nextLine()) {
        char16_t previous = 0;
        // Each further line starts with the previous symbol and its back-off cost, followed by the
        // pairs that begin with it. A line with no token is skipped.
        if (!reader.token(&previous, &cost))
            continue;
        backoffs.emplace_back(previous, quint16(cost));
        while (reader.token(&symbol, &cost))
            entries.emplace_back(key(previous, symbol), quint16(cost));
    }
    backoff.build(backoffs);
    pairs.build(entries);
    // The first levels of GB 2312, Big5, JIS X 0208 and the Hangul of KS X
    // 1001: a few thousand characters each, one of which costs about 14 bits.
    if (languageName == "zh_CN")
        addCommonCharacters("GBK", 0xB0, 0xD7, 0xA1, 0xFE);
    else if (languageName == "zh_TW")
        addCommonCharacters("Big5", 0xA4, 0xC6, 0x40, 0xFE);
    else if (languageName == "ja")
        addCommonCharacters("EUC-JP", 0xB0, 0xCF, 0xA1, 0xFE);
    else if (languageName == "ko")
        addCommonCharacters("windows-949", 0xB0, 0xC8, 0xA1, 0xFE);
    // The grid is filled last because hashedCost reads all three tables and the common bits. Each
    // value is capped at 0xFFFF to fit in a quint16.
    asciiPairs.resize(0x80 * 0x80);
    for (char16_t previous = 0; previous < 0x80; ++previous) {
        for (char16_t next = 0; next < 0x80; ++next)
            asciiPairs[previous * 0x80 + next] = quint16(qMin(0xFFFF, hashedCost(previous, next)));
    }
}

void LanguageModel::addCommonCharacters(const char *codecName, int firstLead, int lastLead, int firstTrail,
                                        int lastTrail)
{
    const QTextCodec *codec = QTextCodec::codecForName(codecName);
    if (!codec)
        return;
    QByteArray pairs;
    // For example, GBK leads B0 to D7 and trails A1 to FE give 40 × 94 = 3760 byte pairs.
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            pairs += char(lead);
            pairs += char(trail);
        }
    }
    QTextCodec::ConverterState state;
    // This gives 1024 words of 64 bits, one bit per BMP code unit. It is assigned only when the
    // codec exists; otherwise `common` stays empty and singleCost skips it.
    common.assign(65536 / 64, 0);
    for (const QChar c : codec->toUnicode(pairs.constData(), pairs.size(), &state)) {
        const QChar::Script script = c.script();
        if (script == QChar::Script_Han || script == QChar::Script_Hangul) {
            // For example, U+4E00 sets bit 0 of word 312 (0x4E00 >> 6).
            common[c.unicode() >> 6] |= quint64(1) << (c.unicode() & 63);
        }
    }
    // 14 bits is 224 in sixteenths of a bit.
    commonCost = 14 * 16;
}

const QVector<LanguageModel> &LanguageModel::all()
{
    // A function-local static initialised by a lambda is built on first use only, and C++ makes
    // that initialisation happen once even across threads.
    static const QVector<LanguageModel> models = [] {
        QVector<LanguageModel> built;
        built.reserve(languageModelDataCount);
        for (int i = 0; i < languageModelDataCount; ++i) {
            const LanguageModelData &data = languageModelData[i];
            built.append(LanguageModel(data.name, data.family, data.table));
        }
        return built;
    }();
    return models;
}

char16_t LanguageModel::symbolOf(char16_t c)
{
    // For example, 'A' becomes 'a', '7' becomes '0', and '-' becomes ' '.
    if (c < 0x80) {
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + 32);
        if (c >= u'a' && c <= u'z')
            return c;
        return c >= u'0' && c <= u'9' ? u'0' : u' ';
    }
    const QChar character(c);
    // For example, 'É' (U+00C9) becomes 'é' (U+00E9). Non-ASCII punctuation and symbols are kept
    // as they are.
    if (character.isLetter() || character.isMark())
        return character.toLower().unicode();
    return c;
}

int LanguageModel::familyOf(char16_t letter)
{
    // Han, kana, Hangul and bopomofo all share EastAsian; scripts not listed give -1.
    switch (QChar::script(letter)) {
    case QChar::Script_Latin:
        return Latin;
    case QChar::Script_Cyrillic:
        return Cyrillic;
    case QChar::Script_Greek:
        return Greek;
    case QChar::Script_Hebrew:
        return Hebrew;
    case QChar::Script_Arabic:
        return Arabic;
    case QChar::Script_Thai:
        return Thai;
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return EastAsian;
    default:
        return -1;
    }
}
