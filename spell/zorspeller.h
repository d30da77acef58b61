#ifndef ZORSPELLER_H
#define ZORSPELLER_H

#include "scriptcoverage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class Hunspell;
class QTextCodec;

// The spell checker of one Hunspell dictionary (an .aff/.dic pair).
//
// Words travel to Hunspell in the encoding that the affix file declares, and
// suggestions come back through the same codec. The verdict on the last word
// looked up is kept, because the editor asks about the word at the cursor
// several times in a row.
//
// It never reports a failure: a missing, unreadable, empty or cut-off pair
// gives a checker that rejects every word and suggests nothing. Words holding
// a UTF-16 surrogate (characters outside the Basic Multilingual Plane, or
// broken halves of them) and words the dictionary's encoding cannot represent
// are rejected without asking Hunspell.
class ZORSpeller : public QObject
{
    Q_OBJECT

public:
    ZORSpeller(const QString &affPath, const QString &dicPath, QObject *parent = nullptr);
    ~ZORSpeller() override;

    bool isCorrect(const QString &word);
    // The info flags Hunspell gave with its verdict on the word: checked as
    // a compound, or found through its initial capital.
    bool isCompound(const QString &word);
    bool hasInitialCapital(const QString &word);
    // Hunspell's suggestions in its own order (at most 15); never cached.
    QStringList suggest(const QString &word);

    // Loads a further .dic file over the same affix file.
    void addDictionary(const QString &dicPath, const QString &key = QString());
    // Changes the word list in memory, for the life of this speller; with a
    // model word the new word takes that word's affixes.
    void addWord(const QString &word, const QString &modelWord = QString());
    void removeWord(const QString &word);

    // Whether the dictionary accepts a word with a capital initial, and one
    // all in capitals, whenever it accepts the word in lower case, as
    // Hunspell takes case: it marks no word to be kept in its own case,
    // has no rule for the German sharp s in capitals, and is not of a
    // language whose dotted and dotless i Hunspell cases apart.
    bool acceptsCaseVariants() const { return caseVariants; }

    // The encoding the affix file declares (Hunspell's default when it
    // declares none), and its version text (null when it has none).
    QString encoding() const;
    QString version() const;

    // The scripts the dictionary's words are written in: those of the
    // letters its affix file lists (TRY, WORDCHARS), or where it lists none,
    // of the first words of its list; every script for a pair that could not
    // be loaded, or whose letters are none of a script of their own.
    const ScriptCoverage &scripts() const { return letterScripts; }

    // Number of words handed to Hunspell's spell check since construction;
    // shows what the one-word cache saves.
    int lookupCount() const { return lookups; }

private:
    void clearCache();
    bool lookUp(const QString &word);
    void check(const QString &word);
    bool encode(const QString &word, std::string *bytes) const;
    QString decode(const std::string &bytes) const;

    QString cachedWord;
    bool cachedCorrect = false;
    bool cachedInitialCapital = false;
    bool cachedCompound = false;
    const int compoundFlag = 1;
    const int initialCapitalFlag = 16;
    // Null when the pair could not be loaded.
    std::unique_ptr<Hunspell> hunspell;
    QTextCodec *codec = nullptr;
    bool utf8 = true;
    bool caseVariants = false;
    int lookups = 0;
    ScriptCoverage letterScripts;
};

#endif // ZORSPELLER_H
