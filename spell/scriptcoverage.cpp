/*
 * Keeps one bit per script that a set of dictionaries has letters of, and says whether a word
 * falls among them; building and testing both walk letters through one helper that joins surrogate
 * pairs into one code point and skips everything else.
 */
#include "scriptcoverage.h"

namespace {

// Calls `visit` with the script of each letter of `text`, surrogate pairs
// read whole, until it returns false.
template<typename Visit>
void forEachLetterScript(QStringView text, Visit visit)
{
    for (int i = 0; i < text.size(); ++i) {
        uint point = text.at(i).unicode();
        // A high surrogate with no low one after it is judged as it stands.
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            point = QChar::surrogateToUcs4(ushort(point), text.at(++i).unicode());
        if (QChar::isLetter(point) && !visit(QChar::script(point)))
            return;
    }
}

} // namespace

ScriptCoverage ScriptCoverage::all()
{
    ScriptCoverage coverage;
    coverage.scripts.set();
    return coverage;
}

void ScriptCoverage::addLettersOf(QStringView text)
{
    forEachLetterScript(text, [this](QChar::Script script) {
        if (hasOwnScript(script))
            scripts.set(script);
        return true;
    });
}

bool ScriptCoverage::covers(QStringView word) const
{
    bool ownScript = false;
    bool covered = false;
    forEachLetterScript(word, [&](QChar::Script script) {
        if (!hasOwnScript(script))
            return true;
        ownScript = true;
        covered = scripts.test(script);
        // The walk stops at the first letter of a covered script.
        return !covered;
    });
    // A word of digits alone has no letter to visit, so `ownScript` stays false and it counts as
    // covered.
    return covered || !ownScript;
}
