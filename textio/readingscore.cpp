#include "readingscore.h"

#include "languagemodel.h"

#include <QString>
#include <QVector>

namespace {

// What the symbols hold in place of a character beyond U+FFFF: a
// noncharacter, which no text holds and no model knows.
constexpr char16_t beyondBmp = 0xFFFF;

// What no text holds: NULs and other controls, unassigned code points,
// private use, lone surrogates.
bool isForeign(char16_t c)
{
    if (c < 0x80)
        return (c < 0x20 && !(c >= u'\t' && c <= u'\r')) || c == 0x7F;
    if (c == beyondBmp)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

// The family of a mark: Arabic vowel signs are of no script of their own,
// but of the Arabic block.
int markFamily(char16_t c)
{
    if (c >= 0x0610 && c <= 0x06FF)
        return LanguageModel::Arabic;
    return LanguageModel::familyOf(c);
}

bool isLetter(char16_t c)
{
    return c < 0x80 ? ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') : QChar(c).isLetter();
}

// A capital straight after a small letter of the same word ("GrÜße" for
// "Grüße"): seldom in text, common where a table puts capitals where a
// text's small letters were.
constexpr int capitalInWordCost = 8 * 16;
// A word of letters of two scripts ("Galiγia" for "Galiçia"): what a table
// of another script makes of a letter.
constexpr int scriptInWordCost = 16 * 16;

struct Symbols
{
    QVector<char16_t> symbols;
    // Costs beyond the model's of each symbol: a capital inside a word, a
    // letter of another script than the one before it in the word.
    QVector<int> penalty;
    // Where each line ends: the index of the boundary symbol that stands for
    // its line end, the last symbol's index for the last line.
    QVector<int> lineEnds;
    bool families[LanguageModel::FamilyCount] = {};
    qint64 letters = 0;
    qint64 words = 0;
    bool foreign = false;
};

Symbols symbolsOf(const QString &text)
{
    Symbols read;
    read.symbols.reserve(text.size() + 2);
    read.penalty.reserve(text.size() + 2);
    read.symbols << u' ';
    read.penalty << 0;
    bool lastSmall = false;
    bool inWord = false;
    int lastFamily = -1;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        QChar character = text.at(i);
        // A character beyond U+FFFF (an emoji, a rare Chinese character) is
        // one the models never saw: it stands for them all.
        if (character.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            const uint codePoint = QChar::surrogateToUcs4(character, text.at(++i));
            const QChar::Category category = QChar::category(codePoint);
            if (category == QChar::Other_PrivateUse || category == QChar::Other_NotAssigned) {
                read.foreign = true;
                return read;
            }
            character = QChar(beyondBmp);
        }
        const char16_t c = character.unicode();
        if (character.isSurrogate() || isForeign(c)) {
            read.foreign = true;
            return read;
        }
        const bool letter = isLetter(c);
        const bool mark = character.isMark();
        read.letters += letter;
        read.words += letter && !inWord;
        inWord = letter || (inWord && mark);
        // A Thai tone mark or a Hebrew point is of its script as its letters
        // are (on a Latin letter, what a Thai or Hebrew table makes of an
        // accented one); a letter of a script no model knows (what TSCII
        // makes of Latin letters) is of a script of its own.
        int family = letter ? LanguageModel::familyOf(c) : (mark ? markFamily(c) : -1);
        if (family >= 0 && c >= 0x80)
            read.families[family] = true;
        if (family < 0 && letter && c >= 0x80)
            family = LanguageModel::FamilyCount;
        const bool capital = letter && character.isUpper();
        int penalty = capital && lastSmall ? capitalInWordCost : 0;
        if (family >= 0 && lastFamily >= 0 && family != lastFamily && family != LanguageModel::EastAsian
            && lastFamily != LanguageModel::EastAsian)
            penalty += scriptInWordCost;
        lastSmall = letter && character.isLower();
        lastFamily = letter || mark ? (family >= 0 ? family : lastFamily) : -1;
        const char16_t symbol = LanguageModel::symbolOf(c);
        const bool lineEnd = c == u'\n' || (c == u'\r' && !(i + 1 < size && text.at(i + 1) == QLatin1Char('\n')));
        if (symbol == u' ' && read.symbols.last() == u' ') {
            if (lineEnd && (read.lineEnds.isEmpty() || read.lineEnds.last() != read.symbols.size() - 1))
                read.lineEnds << read.symbols.size() - 1;
            continue;
        }
        read.symbols << symbol;
        read.penalty << penalty;
        if (lineEnd)
            read.lineEnds << read.symbols.size() - 1;
    }
    if (read.symbols.last() != u' ') {
        read.symbols << u' ';
        read.penalty << 0;
    }
    if (read.lineEnds.isEmpty() || read.lineEnds.last() != read.symbols.size() - 1)
        read.lineEnds << read.symbols.size() - 1;
    // A Chinese character or kana inside a word of Latin letters ("verf\u9ee6bar")
    // is what a table of two-byte codes makes of a letter and the one after it.
    for (int i = 1; i + 1 < read.symbols.size(); ++i) {
        const char16_t c = read.symbols.at(i);
        if (c >= 0x80 && LanguageModel::familyOf(c) == LanguageModel::EastAsian
            && LanguageModel::familyOf(read.symbols.at(i - 1)) == LanguageModel::Latin
            && LanguageModel::familyOf(read.symbols.at(i + 1)) == LanguageModel::Latin)
            read.penalty[i] += scriptInWordCost;
        // A symbol inside a word ("ge\u0E56ffnet" for "geöffnet"), or a digit
        // beyond ASCII, a mathematical sign or a line or block drawing
        // character against a letter ("address\u2518" or "address\u0665" for
        // "address\u2026"), is what a table of another language makes of a
        // letter or a punctuation mark.
        const QChar character(c);
        if (c >= 0x80 && c != beyondBmp && !character.isLetter() && !character.isMark()
            && (character.isSymbol() || character.isNumber())) {
            const bool before = isLetter(read.symbols.at(i - 1));
            const bool after = isLetter(read.symbols.at(i + 1));
            const bool touching = character.isNumber() || character.category() == QChar::Symbol_Math
                || (c >= 0x2500 && c <= 0x259F);
            if ((before && after) || (touching && (before || after)))
                read.penalty[i] += scriptInWordCost;
        }
    }
    return read;
}


// What the reading costs as text of the language. The ASCII words of a text
// in another script than Latin are mostly English (names, terms, commands),
// and what they cost there is what they cost in English: how well the
// language's own text holds them is no reason to prefer one reading's
// script over another's.
// Chinese characters, kana and Hangul syllables say more alone than letters
// do: a reading in the wrong table, or of random bytes, is of thousands of
// characters at about the same rate, kana no likelier than any Chinese
// character of the table, a text mostly of its language's common ones. What
// one of some thirty thousand costs at random.
constexpr int anyIdeographCost = 15 * 16;

// A character beyond U+FFFF (a rare Chinese character, which Big5-HKSCS
// and GB18030 make of two bytes of a Latin text) counts as one too.
bool isIdeographOrSyllable(char16_t c)
{
    return (c >= 0x3041 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xAC00 && c <= 0xD7A3) || c == beyondBmp;
}

struct Costs
{
    qint64 pairs = 0;    // of each character after the one before it
    qint64 evidence = 0; // how much cheaper each letter is after the one before it than alone
    qint64 ownEvidence = 0; // of it, what the letters and marks beyond ASCII earn
};

// The costs of each line of the reading in the language.
QVector<Costs> lineCostsIn(const LanguageModel &model, const Symbols &read)
{
    const LanguageModel &ascii = model.family() == LanguageModel::Latin ? model : LanguageModel::all().first();
    QVector<Costs> lines(read.lineEnds.size());
    const char16_t *symbols = read.symbols.constData();
    int line = 0;
    Costs *costs = lines.data();
    const int size = read.symbols.size();
    for (int i = 1; i < size; ++i) {
        const char16_t previous = symbols[i - 1];
        const char16_t next = symbols[i];
        const LanguageModel &used = next < 0x80 && previous < 0x80 ? ascii : model;
        const int cost = used.cost(previous, next) + read.penalty.at(i);
        costs->pairs += cost;
        // Punctuation and symbols are weighed by what they cost, not by what
        // they tell: a quote mark after a word is as likely as alone. Where a
        // word ends tells as much as its letters.
        // What makes a symbol unlikely where it stands tells against the text.
        if (isLetter(next) || next == u' ' || next == beyondBmp)
            costs->evidence += (isIdeographOrSyllable(next) ? anyIdeographCost : used.singleCost(next)) - cost;
        else
            costs->evidence -= read.penalty.at(i);
        if (next >= 0x80 && next != beyondBmp && (isLetter(next) || QChar(next).isMark()))
            costs->ownEvidence += (isIdeographOrSyllable(next) ? anyIdeographCost : used.singleCost(next)) - cost;
        if (i == read.lineEnds.at(line) && line + 1 < lines.size())
            costs = &lines[++line];
    }
    return lines;
}

} // namespace

bool ReadingScore::likely() const
{
    // Random letters follow one another no likelier in pairs than alone, so
    // gain nothing; text of a line of a few words gains tens of bits. One
    // word is no text, however its letters fit, unless its script is written
    // without spaces between words.
    const bool unspaced = family == LanguageModel::EastAsian || family == LanguageModel::Thai;
    if (foreign || language < 0 || letters < 8 || (words < 2 && !unspaced))
        return false;
    // Thai runs its words together, so its lines earn nothing where words
    // end, and its vowel signs and tone marks carry much of its spelling:
    // its letters and marks alone may show it, whatever the ASCII words
    // beside them (commands, names with capitals inside) cost. Only Thai
    // letters in Thai pairs earn that evidence; a table of another script,
    // or random bytes, put them in pairs no text has.
    constexpr qint64 bar = 8 * 16;
    return evidence >= bar || (family == LanguageModel::Thai && ownEvidence >= bar);
}

ReadingScore scoreReading(const QString &text)
{
    ReadingScore score;
    const QString normalized = text.normalized(QString::NormalizationForm_C);
    const Symbols read = symbolsOf(normalized);
    if (read.foreign)
        return score;
    score.foreign = false;
    bool anyFamily = false;
    for (const bool present : read.families)
        anyFamily |= present;
    const QVector<LanguageModel> &models = LanguageModel::all();
    // A line of a text in a language written in Latin letters may be in
    // English, as the ASCII words of other scripts' texts mostly are:
    // strings left untranslated, names, commands. Each such line is weighed
    // in the cheaper of the two, so that the letters of the language's own
    // lines decide between readings.
    const bool latin = anyFamily ? read.families[LanguageModel::Latin] : true;
    const QVector<Costs> english = latin ? lineCostsIn(models.first(), read) : QVector<Costs>();
    for (int i = 0; i < models.size(); ++i) {
        const LanguageModel::Family family = models.at(i).family();
        if (anyFamily ? !read.families[family] : family != LanguageModel::Latin)
            continue;
        const QVector<Costs> lines = i == 0 ? english : lineCostsIn(models.at(i), read);
        Costs costs;
        for (int line = 0; line < lines.size(); ++line) {
            const Costs &chosen =
                family == LanguageModel::Latin && english.at(line).pairs < lines.at(line).pairs ? english.at(line)
                                                                                                 : lines.at(line);
            costs.pairs += chosen.pairs;
            costs.evidence += chosen.evidence;
            costs.ownEvidence += chosen.ownEvidence;
        }
        if (score.language < 0 || costs.pairs < score.cost) {
            score.cost = costs.pairs;
            score.evidence = costs.evidence;
            score.ownEvidence = costs.ownEvidence;
            score.language = i;
            score.family = family;
        }
    }
    score.letters = read.letters;
    score.words = read.words;
    return score;
}
