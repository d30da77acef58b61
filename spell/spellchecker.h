#ifndef SPELLCHECKER_H
#define SPELLCHECKER_H

#include "scriptcoverage.h"
#include "wordcheck.h"
#include "wordlookup.h"
#include "wordverdicts.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QTextCharFormat;
class QTextDocument;
class ZORSpeller;

// What the spell checker knows and how it judges a word: the switched-on
// dictionaries in the user's order with a speller for each one of the
// catalogue, the user dictionary and its file, the ignore list of the
// document being edited, and the word test over all of them, whose
// answers it keeps until one of those changes: a word is asked about once
// however often the checks meet it. It shows nothing: the main window's
// menus, dialogs and marks go through it.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    // The characters around a word that the "HTML5" pseudo-dictionary looks
    // at: one and two before the word, one after it (null where the text
    // ends).
    struct MarkupNeighbours
    {
        QString before;
        QString twoBefore;
        QString after;
    };
    // Asked only when the rule needs them: most words are no markup name.
    using Neighbours = std::function<MarkupNeighbours()>;

    explicit SpellChecker(QObject *parent = nullptr);

    // The switched-on dictionaries' display names, each once, in the order
    // they were switched on; the pseudo-dictionaries among them.
    const QStringList &activeDictionaries() const { return active; }
    // Takes `names` as the switched-on dictionaries; no speller is made.
    void setActiveDictionaries(const QStringList &names);
    // Switches a dictionary on, with a speller from the catalogue's pair for
    // it unless it is a pseudo-dictionary; false when it was on already.
    bool switchOn(const QString &name);
    // Switches it off, and deletes its speller; false when it was not on.
    bool switchOff(const QString &name);
    // A speller for each switched-on dictionary of the catalogue that has
    // none.
    void createSpellers();
    ZORSpeller *speller(const QString &name) const { return spellers.value(name); }
    QStringList spellerNames() const { return spellers.keys(); }

    const QStringList &ignoreWords() const { return ignored; }
    const QStringList &userWords() const { return userDictionary; }
    // Puts a word at its sorted place in the list; false when it is there
    // already. The user dictionary's file is not written.
    bool ignoreWord(const QString &word);
    bool addUserWord(const QString &word);
    void setIgnoreWords(const QStringList &words);
    void setUserWords(const QStringList &words);

    // The word test: true when one of the switched-on dictionaries accepts
    // the word. A word that does not start with a letter is accepted at
    // once; with no dictionary on, no other word is. A word whose letters
    // are all of scripts none of the dictionaries is written in (Han, kana,
    // Thai beside English and German) is not theirs to judge, and is
    // accepted: "User Dictionary" is written in the scripts of its words,
    // "HTML5" in those of the names it knows. Where none tells a script
    // (only an empty user dictionary is on), every word is judged. The answer is kept
    // for the next time the word comes, unless the text around the word
    // decided it, which holds for that place alone.
    bool accepts(const QString &word, const Neighbours &neighbours);
    // The same; for a rejected word, `suggestions` gets those of every
    // speller that rejected it, each once, in the dictionaries' order.
    bool checkWord(const QString &word, const Neighbours &neighbours, QStringList *suggestions);
    // The characters around the word from `start` to `end` of `document`.
    static MarkupNeighbours textNeighbours(const QTextDocument *document, int start, int end);
    // The verdict a check over `document` goes by: `misspelled` for a
    // rejected word and, when `openMarkup` is given and "HTML5" is on,
    // `openMarkup` for an accepted markup name left open.
    WordCheck::Verdict verdict(const QTextDocument *document, const QTextCharFormat &misspelled,
                               const QTextCharFormat *openMarkup = nullptr);
    // The rule of every check of the editor's marks over `document`, with
    // the verdict's marks in the program's formats: the misspelling mark
    // and, with `openMarkup`, the mark of markup left open (Check Spelling).
    WordCheck wordCheck(const QTextDocument *document, bool openMarkup = false);

    // Reads the user dictionary from `path`, which later writes go to, and
    // empties the ignore list. A missing file is made empty. Empty when all
    // went well or the file simply could not be opened; otherwise what to
    // tell the user. A file that exists but was not read whole is never
    // written over.
    QString loadUserDictionary(const QString &path);
    bool userDictionaryUnreadable() const { return unreadable; }
    // Writes the user dictionary whole, one word per line in UTF-8. Empty
    // when written; otherwise why not (the file is then as it was).
    QString saveUserDictionary();

    // Run when the new user dictionary is written, just before it replaces
    // the old one: a test makes the replacing fail there.
    std::function<void()> beforeUserDictionaryCommit;
    // Told of every word a speller is asked about.
    std::function<void(const QString &)> spellerQuestions;

private:
    void makeSpeller(const QString &name);
    // The answer kept for `word`, or the one for every word that does not
    // start with a letter; none when there is none, `place` then telling
    // where it goes.
    std::optional<bool> knownAnswer(QStringView word, WordVerdicts::Place *place) const
    {
        if (word.isEmpty() || !word.at(0).isLetter())
            return true;
        return answers.find(word, place);
    }
    bool answer(const QString &word, const Neighbours &neighbours, WordVerdicts::Place place);
    WordVerdicts::Answer test(const QString &word, const Neighbours &neighbours, bool *lookedAround);
    bool isMarkupName(const QString &word, const Neighbours &neighbours, bool *lookedAround) const;
    const ScriptCoverage &coverage();
    // The answers kept go whenever what decides them changes, and with them
    // the scripts the dictionaries cover.
    void forgetAnswers()
    {
        answers.clear();
        coverageKnown = false;
    }

    QStringList active;
    QHash<QString, ZORSpeller *> spellers;
    QStringList userDictionary;
    WordLookup userDictionaryLookup;
    QStringList ignored;
    WordLookup ignoredLookup;
    QString userDictionaryPath;
    bool unreadable = false;
    WordVerdicts answers;
    ScriptCoverage covered;
    bool coverageKnown = false;

    friend class SpellProbe;
};

#endif // SPELLCHECKER_H
