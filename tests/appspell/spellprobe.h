#ifndef SPELLPROBE_H
#define SPELLPROBE_H

#include "../app/mainwindowprobe.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"
#include "spellchecker.h"
#include "zorspeller.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

// The spell-checking state of a main window for the tests: the window's
// through MainWindowProbe, the spell checker's own as its friend.
class SpellProbe : public MainWindowProbe
{
public:
    using MainWindowProbe::MainWindowProbe;

    QMenu *dictionaryMenu() const { return menu("menuSelect_Dictionary"); }
    QMenu *suggestionMenu() const { return spellingMenus()->suggestionMenu(); }
    // Whether the settings (and with them the dictionaries) have been
    // loaded by the constructor's zero-delay timer.
    bool settingsLoaded() const { return !firstSettingsLoad(); }

    // The lists the word test goes by, to be changed in place: the answers
    // the spell checker keeps are forgotten, as a change made through it
    // forgets them.
    QStringList &activeDictionaries()
    {
        spelling()->forgetAnswers();
        return spelling()->active;
    }
    QHash<QString, ZORSpeller *> &spellers() { return spelling()->spellers; }
    QStringList &ignoreWords()
    {
        spelling()->forgetAnswers();
        return spelling()->ignored;
    }
    QStringList &userDictionaryWords()
    {
        spelling()->forgetAnswers();
        return spelling()->userDictionary;
    }
    // Forgets the word test's answers, so that a check that follows asks
    // the dictionaries afresh.
    void forgetAnswers() { spelling()->forgetAnswers(); }
    // How often the word test's set was made from the whole user dictionary.
    int userDictionarySetsBuilt() const { return spelling()->userDictionaryLookup.builds(); }
    // Run just before the written user dictionary replaces the old one.
    auto &beforeUserDictionaryCommit() { return spelling()->beforeUserDictionaryCommit; }
    // Told of every word a speller is asked about.
    auto &spellerQuestions() { return spelling()->spellerQuestions; }
    // How many marks the editor holds.
    int heldMarks() const { return editor()->marks().size(); }

    // The marks as (start, end, format is the misspelling mark) triples, in
    // list order, as text "start-end:m" or "start-end:o" (open markup) or
    // "start-end:x" (anything else).
    QStringList marks() const;
};

// The words of the window's editor that carry a misspelling mark, in text
// order, one entry per mark.
QStringList markedWords(MainWindow &window);

// Shows the editor's whole text a page at a time, as a user scrolling
// through it does, and then the part shown before: the real-time check,
// which checks text as it comes on screen, has then checked all of it.
void showWholeText(QPlainTextEdit *editor);

// Types `text` into the widget key by key, characters beyond ASCII too.
void typeText(QWidget *widget, const QString &text);

#endif // SPELLPROBE_H
