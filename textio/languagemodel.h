#ifndef LANGUAGEMODEL_H
#define LANGUAGEMODEL_H

#include "costtable.h"

#include <QByteArray>
#include <QVector>

#include <vector>

// How likely each character of a language's text is after the one before
// it, learnt from real text of the language. The costs are in sixteenths
// of a bit: a text that costs fewer bits is likelier to be text of the
// language. Characters are symbols as symbolOf() makes them.
class LanguageModel
{
public:
    // The kinds of letters the languages are written in.
    enum Family { Latin, Cyrillic, Greek, Hebrew, Arabic, Thai, EastAsian, FamilyCount };

    // Every language known, built once a process.
    static const QVector<LanguageModel> &all();

    // What the models see of a character: letters in lower case, every
    // ASCII digit as '0', other ASCII characters as a word boundary (' ');
    // characters beyond ASCII as they are.
    static char16_t symbolOf(char16_t c);
    // The family of a letter beyond ASCII, or -1 for none of them.
    static int familyOf(char16_t letter);

    QByteArray name() const { return languageName; }
    Family family() const { return languageFamily; }
    // What `next` costs after `previous`.
    int cost(char16_t previous, char16_t next) const
    {
        if (previous < 0x80 && next < 0x80)
            return asciiPairs[previous * 0x80 + next];
        return hashedCost(previous, next);
    }

    // What `c` costs with nothing known of the character before it.
    int singleCost(char16_t c) const
    {
        const int single = singles.find(c, -1);
        if (single >= 0)
            return single;
        return !common.empty() && ((common[c >> 6] >> (c & 63)) & 1u) ? commonCost : unknown;
    }

private:
    LanguageModel(const char *name, const char *family, const char *table);
    static quint32 key(char16_t previous, char16_t next) { return quint32(previous) << 16 | next; }
    int hashedCost(char16_t previous, char16_t next) const
    {
        const int pair = pairs.find(key(previous, next), -1);
        return pair >= 0 ? pair : backoff.find(previous, 0) + singleCost(next);
    }
    void addCommonCharacters(const char *codecName, int firstLead, int lastLead, int firstTrail, int lastTrail);

    QByteArray languageName;
    Family languageFamily = Latin;
    int unknown = 0;
    CostTable singles;
    CostTable backoff;
    CostTable pairs;
    // The pairs of ASCII symbols, which most text is made of, looked up
    // without hashing.
    QVector<quint16> asciiPairs;
    // The Chinese characters and Hangul syllables in everyday use in the
    // language, one bit each: what a text holds that the text the costs were
    // learnt from did not.
    std::vector<quint64> common;
    int commonCost = 0;
};

#endif // LANGUAGEMODEL_H
