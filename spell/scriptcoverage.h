#ifndef SCRIPTCOVERAGE_H
#define SCRIPTCOVERAGE_H

#include <QChar>
#include <QStringView>

#include <bitset>

// The scripts (Latin, Cyrillic, Han, ...) whose letters a set of
// dictionaries holds words in. A word written in none of them is not theirs
// to judge: every dictionary would reject each run of Han or kana, or a
// Thai sentence, which has no spaces, as one unknown word.
class ScriptCoverage
{
public:
    // Covers every script: what a dictionary whose letters are not known
    // holds is left for it to judge.
    static ScriptCoverage all();

    // Adds the scripts of the letters of `text`.
    void addLettersOf(QStringView text);
    void add(const ScriptCoverage &other) { scripts |= other.scripts; }
    bool isEmpty() const { return scripts.none(); }

    // Whether one of the letters of `word` is of a script covered, or none
    // is of a script of its own (letters all scripts share).
    bool covers(QStringView word) const;

private:
    // The script of letters of none in particular, Common and the like,
    // are left out.
    static bool hasOwnScript(QChar::Script script) { return script > QChar::Script_Common; }

    std::bitset<QChar::ScriptCount> scripts;
};

#endif // SCRIPTCOVERAGE_H
