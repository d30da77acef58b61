#include "languagemodel.h"

#include "languagemodeldata.h"

#include <QString>
#include <QStringList>
#include <QTextCodec>

namespace {

// A token of the tables: one character ('_' for the word boundary, '^' and
// four hex digits for a space, formatting character or mark) and a cost.
bool readToken(const QString &token, char16_t *symbol, int *cost)
{
    if (token.size() < 2)
        return false;
    const char16_t c = token.at(0).unicode();
    int length = 1;
    bool ok = true;
    if (c == u'^' && token.size() > 5) {
        *symbol = char16_t(token.midRef(1, 4).toUInt(&ok, 16));
        length = 5;
    } else {
        *symbol = c == u'_' ? u' ' : c;
    }
    *cost = token.midRef(length).toInt(&ok);
    return ok;
}

LanguageModel::Family familyNamed(const QByteArray &name)
{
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
    const QStringList lines = QString::fromUtf8(table).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return;
    unknown = lines.at(0).toInt();
    char16_t symbol = 0;
    int cost = 0;
    for (const QString &token : lines.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (readToken(token, &symbol, &cost))
            singles.insert(symbol, cost);
    }
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList tokens = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        char16_t previous = 0;
        if (tokens.isEmpty() || !readToken(tokens.at(0), &previous, &cost))
            continue;
        backoff.insert(previous, cost);
        for (int j = 1; j < tokens.size(); ++j) {
            if (readToken(tokens.at(j), &symbol, &cost))
                pairs.insert(key(previous, symbol), cost);
        }
    }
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
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            pairs += char(lead);
            pairs += char(trail);
        }
    }
    QTextCodec::ConverterState state;
    common.assign(65536 / 64, 0);
    for (const QChar c : codec->toUnicode(pairs.constData(), pairs.size(), &state)) {
        const QChar::Script script = c.script();
        if (script == QChar::Script_Han || script == QChar::Script_Hangul) {
            common[c.unicode() >> 6] |= quint64(1) << (c.unicode() & 63);
        }
    }
    commonCost = 14 * 16;
}

const QVector<LanguageModel> &LanguageModel::all()
{
    static const QVector<LanguageModel> models = [] {
        QVector<LanguageModel> built;
        for (int i = 0; i < languageModelDataCount; ++i) {
            const LanguageModelData &data = languageModelData[i];
            built << LanguageModel(data.name, data.family, data.table);
        }
        return built;
    }();
    return models;
}

char16_t LanguageModel::symbolOf(char16_t c)
{
    if (c < 0x80) {
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + 32);
        if (c >= u'a' && c <= u'z')
            return c;
        return c >= u'0' && c <= u'9' ? u'0' : u' ';
    }
    const QChar character(c);
    if (character.isLetter() || character.isMark())
        return character.toLower().unicode();
    return c;
}

int LanguageModel::familyOf(char16_t letter)
{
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
