/*
 * Builds and drives an editor's spelling menus: checkable dictionary entries, context-menu word
 * entries, and commands that edit the ignore and user word lists. The word at the cursor goes
 * through checkWord() into the suggestions list and then into a new submenu. Ignore Word and Add
 * Word carry that word as action data until ignoreWord() or addWord() reads it back.
 * createDictionaryMenu() must run before showDictionaries() or switchDictionary(), which use the
 * menu it stores.
 */
#include "spellingmenus.h"

#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "spellstate.h"
#include "updateignorewordsdialog.h"
#include "updateuserdictionarydialog.h"
#include "wordwalk.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

// The close entry is recognised by this data rather than by its text, which goes through tr().
const QString closeEntryData = QStringLiteral("close");

QIcon closeIcon()
{
    return QIcon(QStringLiteral(":/MainMenu/application-exit.png"));
}

} // namespace

SpellingMenus::SpellingMenus(QarnBasicTextEdit *editor, SpellChecker *spelling, RealTimeSpelling *realTime,
                             QObject *parent)
    : QObject(parent)
    , editor(editor)
    , spelling(spelling)
    , realTime(realTime)
    , onIcon(QPixmap(QStringLiteral(":/MainMenu/current_selection.png")))
{
    const QString paragraph = QStringLiteral("<p style=\"font-size:12pt;\">%1</p>");
    addEntry = new QAction(tr("Add Word to User Dictionary"), this);
    addEntry->setToolTip(paragraph.arg(tr("Add this word to your permanent User Dictionary.")));
    ignoreEntry = new QAction(tr("Ignore word in document"), this);
    ignoreEntry->setToolTip(
        paragraph.arg(tr("Ignore (don't spell check) this word for this document editing session only.")));
}

SpellingMenus::~SpellingMenus() = default;

void SpellingMenus::createDictionaryMenu(QMenu *menu)
{
    dictionaryMenu = menu;
    // One checkable entry per key of dictionaryDicPaths, in that container's order, with the name
    // as both text and data.
    for (auto it = dictionaryDicPaths.cbegin(); it != dictionaryDicPaths.cend(); ++it) {
        QAction *entry = menu->addAction(it.key());
        entry->setCheckable(true);
        entry->setData(it.key());
    }
    QAction *html5 = menu->addAction(html5DictionaryName);
    html5->setCheckable(true);
    html5->setData(html5DictionaryName);
    menu->addSeparator();
    menu->addSeparator();
    menu->addSeparator();
    QAction *close = menu->addAction(closeIcon(), tr("CLOSE DICTIONARIES"));
    close->setData(closeEntryData);
}

void SpellingMenus::showDictionaries(const QStringList &stored)
{
    const QList<QAction *> entries = dictionaryMenu->actions();
    QStringList offered;
    for (const QAction *entry : entries)
        offered.append(entry->text());

    QStringList kept;
    // Only names that some entry bears are kept, each once: stored ["A", "X", "A"] with only A
    // offered gives ["A"].
    for (const QString &name : stored) {
        if (offered.contains(name) && !kept.contains(name))
            kept.append(name);
    }
    spelling->setActiveDictionaries(kept);

    for (QAction *entry : entries) {
        const bool on = kept.contains(entry->text());
        entry->setChecked(on);
        entry->setIcon(on ? onIcon : QIcon());
        // The close entry gets its own icon back after the pass above cleared it.
        if (entry->data().toString() == closeEntryData)
            entry->setIcon(closeIcon());
    }
}

void SpellingMenus::switchDictionary(QAction *entry, bool shiftHeld)
{
    const QString name = entry->text();
    // Qt toggles a checkable entry before triggering it, so this is already the new state. The
    // close entry is not checkable, reads false and goes to switchOff().
    const bool on = entry->isChecked();
    const bool closeEntry = entry->data().toString() == closeEntryData;
    entry->setIcon(on ? onIcon : QIcon());
    const bool switched = on ? spelling->switchOn(name) : spelling->switchOff(name);
    // When the checker refuses a dictionary switch, the menu is not reopened; the close entry
    // carries on regardless.
    if (!switched && !closeEntry)
        return;
    if (!closeEntry || shiftHeld)
        dictionaryMenu->show();
    // The icon set above was cleared because the close entry is never checked; this restores it.
    if (closeEntry)
        entry->setIcon(closeIcon());
}

bool SpellingMenus::checkWord(const QString &word, const QTextCursor &cursor)
{
    // The neighbours are worked out only if checkWord() calls the lambda. It holds the cursor by
    // reference, so it is valid only during this call.
    return spelling->checkWord(
        word,
        [&cursor] {
            const WordWalk::Stop around = WordWalk::at(cursor.document(), cursor.position());
            return SpellChecker::textNeighbours(cursor.document(), around.wordStart, around.wordEnd);
        },
        &suggestions);
}

void SpellingMenus::addWordEntries(QMenu *menu)
{
    const QTextCursor cursor = editor->textCursor();
    // With a selection there is no single word, so no entries are added.
    if (cursor.hasSelection())
        return;
    const QString word = WordWalk::at(cursor.document(), cursor.position()).word;
    const bool accepted = checkWord(word, cursor);
    // Each call makes a new submenu; the unique_ptr deletes the previous one and its connection,
    // so an earlier suggestionMenu() pointer no longer holds.
    suggestionsShown = std::make_unique<QMenu>(tr("suggest"));
    for (const QString &suggestion : qAsConst(suggestions))
        suggestionsShown->addAction(suggestion)->setData(suggestion);
    connect(suggestionsShown.get(), &QMenu::triggered, this, &SpellingMenus::suggestionChosen);
    // The submenu is built even when it is empty, but it is only added to the menu when there are
    // suggestions.
    if (!suggestions.isEmpty())
        menu->addMenu(suggestionsShown.get());
    // An accepted word may still get suggestions, but never Ignore Word or Add Word.
    if (accepted)
        return;
    ignoreEntry->setData(word);
    menu->addAction(ignoreEntry);
    addEntry->setData(word);
    menu->addAction(addEntry);
}

void SpellingMenus::ignoreWord()
{
    // The word is trimmed, and an empty one is dropped before the checker sees it.
    const QString word = ignoreEntry->data().toString().trimmed();
    if (!word.isEmpty() && spelling->ignoreWord(word))
        realTime->clearWordAt(editor->textCursor());
}

bool SpellingMenus::addWord()
{
    const QString word = addEntry->data().toString().trimmed();
    if (word.isEmpty() || !spelling->addUserWord(word))
        return false;
    realTime->clearWordAt(editor->textCursor());
    return true;
}

bool SpellingMenus::editIgnoreWords()
{
    const QStringList old = spelling->ignoreWords();
    updateIgnoreWordsDialog dialog(old);
    // The member pointer chooses which list the edited words replace, so both commands share
    // takeEditedList().
    return takeEditedList(dialog, old, &SpellChecker::setIgnoreWords);
}

bool SpellingMenus::editUserWords()
{
    const QStringList old = spelling->userWords();
    UpdateUserDictionaryDialog dialog(old);
    return takeEditedList(dialog, old, &SpellChecker::setUserWords);
}

bool SpellingMenus::takeEditedList(WordListDialog &dialog, const QStringList &old,
                                   void (SpellChecker::*take)(const QStringList &))
{
    // 1 is QDialog::Accepted; any other result leaves the list as it was.
    if (dialog.exec() != 1)
        return false;
    (spelling->*take)(dialog.wordList());
    renewMarks(old, dialog.wordList());
    return true;
}

// A word that entered a list loses its marks, and one that left it is
// tested again: while real-time checking is on, the whole text is checked
// again as it comes on screen, however long it is.
void SpellingMenus::renewMarks(const QStringList &old, const QStringList &edited)
{
    // Comparing sets ignores order and duplicates: ["a", "b"] against ["b", "a", "a"] is equal and
    // triggers no recheck.
    if (QSet<QString>(old.cbegin(), old.cend()) != QSet<QString>(edited.cbegin(), edited.cend()))
        realTime->checkAllAgain();
}
