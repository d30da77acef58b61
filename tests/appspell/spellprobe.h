#ifndef SPELLPROBE_H
#define SPELLPROBE_H

#include "mainwindow.h"
#include "qarnbasictextedit.h"
#include "spellchecker.h"
#include "zorspeller.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

// Reaches the spell-checking state of a main window for the tests (a friend
// of MainWindow).
class SpellProbe
{
public:
    explicit SpellProbe(MainWindow &window)
        : window(window)
    {
    }

    // Form objects by object name, as users of the form reach them.
    QarnBasicTextEdit *editor() const
    {
        return window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    }
    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    QMenu *dictionaryMenu() const
    {
        return window.findChild<QMenu *>(QStringLiteral("menuSelect_Dictionary"));
    }
    // Whether the settings (and with them the dictionaries) have been
    // loaded by the constructor's zero-delay timer.
    bool settingsLoaded() const { return !window.settingsHold.has_value(); }

    bool checkWord(const QString &word, const QTextCursor &cursor)
    {
        return window.checkWord(word, cursor);
    }
    QString previousCharacter(const QTextCursor &cursor) { return window.previousCharacter(cursor); }
    void removeMisspellingMark(const QTextCursor &cursor) { window.removeMisspellingMark(cursor); }
    void saveUserDictionary() { window.saveUserDictionary(); }
    void rtCheckCurrentWord() { window.rtCheckCurrentWord(); }
    void replaceAll(const QString &text, const QString &with, bool matchCase, bool wholeWord)
    {
        window.receiveReplaceAllText(text, with, matchCase, wholeWord);
    }

    // The lists the word test goes by, to be changed in place: the answers
    // the spell checker keeps are forgotten, as a change made through it
    // forgets them.
    QStringList &activeDictionaries()
    {
        window.spelling->forgetAnswers();
        return window.spelling->active;
    }
    QHash<QString, ZORSpeller *> &spellers() { return window.spelling->spellers; }
    QStringList &ignoreWords()
    {
        window.spelling->forgetAnswers();
        return window.spelling->ignored;
    }
    QStringList &userDictionaryWords()
    {
        window.spelling->forgetAnswers();
        return window.spelling->userDictionary;
    }
    // Forgets the word test's answers, so that a check that follows asks
    // the dictionaries afresh.
    void forgetAnswers() { window.spelling->forgetAnswers(); }
    // Whether text waits for the real-time check.
    bool checksQueued() const { return window.realTimeSpelling->hasQueued(); }
    // How often the word test's set was made from the whole user dictionary.
    int userDictionarySetsBuilt() const { return window.spelling->userDictionaryLookup.builds(); }
    QStringList wordSuggestions() const { return window.wordSuggestions; }
    // How many marks the editor holds.
    int heldMarks() const { return editor()->marks().size(); }
    bool &shiftPressed() { return window.shiftPressed; }
    // The seam that stands in for the file dialog of Open.
    auto &openFileNameChooser() { return window.openFileNameChooser; }
    // Run just before the written user dictionary replaces the old one.
    auto &beforeUserDictionaryCommit() { return window.spelling->beforeUserDictionaryCommit; }
    // Told of every word a speller is asked about.
    auto &spellerQuestions() { return window.spelling->spellerQuestions; }
    QAction *addWordAction() const { return window.addWordAction; }
    QAction *ignoreWordAction() const { return window.ignoreWordAction; }
    QMenu *suggestionMenu() const { return window.contextMenu; }
    QMenu *editFunctionsMenu() const { return window.editFunctionsMenu; }

    void showContextMenu(const QPoint &position) { window.showContextMenu(position); }
    void processWordSuggestions(QAction *action) { window.processWordSuggestions(action); }
    void modifyDictionaries(QAction *action) { window.modifyDictionaries(action); }

    // The marks as (start, end, format is the misspelling mark) triples, in
    // list order, as text "start-end:m" or "start-end:o" (open markup) or
    // "start-end:x" (anything else).
    QStringList marks() const;

private:
    MainWindow &window;
};

#endif // SPELLPROBE_H
