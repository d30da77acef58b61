#ifndef SPELLINGMENUS_H
#define SPELLINGMENUS_H

#include <QIcon>
#include <QObject>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QTextCursor;
class QarnBasicTextEdit;
class RealTimeSpelling;
class SpellChecker;
class WordListDialog;

// The spelling menus of an editor: the dictionary menu, the spelling
// entries of the editor's context menu (the suggestions for the word at the
// cursor, Ignore Word and Add Word) and the commands that edit the two word
// lists, each bringing the marks up to date. The text itself is never
// changed here: a suggestion chosen is handed on (suggestionChosen()).
class SpellingMenus : public QObject
{
    Q_OBJECT

public:
    SpellingMenus(QarnBasicTextEdit *editor, SpellChecker *spelling, RealTimeSpelling *realTime,
                  QObject *parent = nullptr);
    ~SpellingMenus() override;

    // Appends an entry for each dictionary of the catalogue, "HTML5" and
    // "CLOSE DICTIONARIES" to `menu`, the dictionary menu, whose entries are
    // switched through switchDictionary().
    void createDictionaryMenu(QMenu *menu);
    // Takes the stored names that the menu offers, each once, as the
    // switched-on dictionaries, and marks them in the menu.
    void showDictionaries(const QStringList &stored);
    // Switches the entry's dictionary on or off, keeping the check marks in
    // step, and opens the menu again so that several can be switched in a
    // row: after "CLOSE DICTIONARIES" only with `shiftHeld`.
    void switchDictionary(QAction *entry, bool shiftHeld);

    // The word test of `word`, at `cursor` for the "HTML5" rule; the
    // suggestions for a rejected word are kept in wordSuggestions().
    bool checkWord(const QString &word, const QTextCursor &cursor);
    const QStringList &wordSuggestions() const { return suggestions; }
    // Appends to `menu` the entries for the word at the editor's cursor,
    // unless it has a selection: the submenu "suggest" when the word test
    // gave suggestions, and Ignore Word and Add Word when it rejected it.
    void addWordEntries(QMenu *menu);
    QMenu *suggestionMenu() const { return suggestionsShown.get(); }
    QAction *addWordAction() const { return addEntry; }
    QAction *ignoreWordAction() const { return ignoreEntry; }

    // The word of Ignore Word joins the ignore list, and the word at the
    // cursor loses its marks.
    void ignoreWord();
    // The word of Add Word joins the user dictionary, and the word at the
    // cursor loses its marks; false when it was there already (nothing to
    // write).
    bool addWord();
    // Edit a word list in its dialog. Once accepted, the list is the one
    // edited and, while real-time checking is on, the marks follow it; false
    // when the dialog was cancelled.
    bool editIgnoreWords();
    bool editUserWords();

signals:
    // A suggestion's entry of the submenu was chosen.
    void suggestionChosen(QAction *entry);

private:
    bool takeEditedList(WordListDialog &dialog, const QStringList &old,
                        void (SpellChecker::*take)(const QStringList &));
    void renewMarks(const QStringList &old, const QStringList &edited);

    QarnBasicTextEdit *editor;
    SpellChecker *spelling;
    RealTimeSpelling *realTime;
    QMenu *dictionaryMenu = nullptr;
    QIcon onIcon;
    QStringList suggestions;
    std::unique_ptr<QMenu> suggestionsShown;
    QAction *addEntry;
    QAction *ignoreEntry;
};

#endif // SPELLINGMENUS_H
