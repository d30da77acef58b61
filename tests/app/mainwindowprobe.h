#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "codecmenus.h"
#include "documentsaver.h"
#include "findreplace.h"
#include "helpwindowholder.h"
#include "mainwindow.h"
#include "printsetup.h"
#include "recentfiles.h"
#include "qarnbasictextedit.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "startupsequence.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

// Reaches the main window's private state for the tests, the only friend of
// MainWindow: the tests of each area, and their own probes, come here. Form
// objects are found by object name, as users of the form do.
class MainWindowProbe
{
public:
    explicit MainWindowProbe(MainWindow &window)
        : window(window)
    {
    }

    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    QMenu *menu(const char *name) const { return window.findChild<QMenu *>(QLatin1String(name)); }
    QarnBasicTextEdit *editor() const
    {
        return window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    }

    // Runs a private slot as the event loop or a connection would.
    void call(const char *slot) const { QMetaObject::invokeMethod(&window, slot); }
    void loadSettings() const { window.loadSettings(); }

    // The document commands, run as their menu entries run them, whether
    // the entries are enabled or not.
    void openFile(const QString &path) { window.openFile(path); }
    void newDocument() { window.on_actionNew_triggered(); }
    void open() { window.on_actionOpen_triggered(); }
    void save() { window.on_actionSave_triggered(); }
    void saveAs() { window.on_actionSave_as_triggered(); }
    // The save commands and their steps.
    DocumentSaver &documentSaver() { return *window.documentSaver; }
    // The text as Save writes it.
    QString documentText() const { return editor()->joinedText(); }
    bool &documentModified() { return window.documentModified; }

    // The editor's record of the undo steps: the last one not undone, and
    // where the cursor stood once each was made.
    int undoIndex() const { return editor()->history().currentStep(); }
    QVector<int> undoCursorPositions() const { return editor()->history().stepCursors(); }
    bool &shiftPressed() { return window.shiftPressed; }
    // Whether the window's slot for new undo steps was connected to the
    // editor; it is not afterwards.
    bool disconnectUndoStepSlot()
    {
        return QObject::disconnect(editor(), &QarnBasicTextEdit::addedUndoCmd, &window,
                                   &MainWindow::undoCmdAdded);
    }
    bool firstSettingsLoad() const { return !window.startup->settingsLoaded(); }
    QStringList userDictionaryWords() const { return window.spelling->userWords(); }
    QStringList activeDictionaries() const { return window.spelling->activeDictionaries(); }
    QStringList spellerNames() const { return window.spelling->spellerNames(); }

    PrintSetup &printSetup() { return *window.printSetup; }

    QString currentFileName() const { return window.currentFileName; }
    bool &showEncodingReminder() { return window.showEncodingReminder; }
    auto &openFileNameChooser() { return window.openFileNameChooser; }
    // The document's codecs, and the menus that choose them.
    const EncodingState &encoding() const { return window.encoding; }
    CodecMenus *codecMenus() const { return window.codecMenus; }

    // The find and replace commands, as the dialog's signals call them.
    FindReplaceDialog *findReplaceDialog() const { return window.findReplaceDialog; }
    const FindReplace &findReplace() const { return *window.findReplace; }
    void findNext(const QString &text, bool matchCase, bool wholeWord, bool down)
    {
        window.receiveFindNext(text, matchCase, wholeWord, down);
    }
    void replace(const QString &text, const QString &with, bool matchCase, bool wholeWord, bool down)
    {
        window.receiveReplaceText(text, with, matchCase, wholeWord, down);
    }
    void replaceFind(const QString &text, const QString &with, bool matchCase, bool wholeWord, bool down)
    {
        window.receiveReplaceFindText(text, with, matchCase, wholeWord, down);
    }
    void replaceAll(const QString &text, const QString &with, bool matchCase, bool wholeWord)
    {
        window.receiveReplaceAllText(text, with, matchCase, wholeWord);
    }

    // Spell checking.
    SpellChecker *spelling() const { return window.spelling; }
    RealTimeSpelling *realTimeSpelling() const { return window.realTimeSpelling; }
    SpellingMenus *spellingMenus() const { return window.spellingMenus; }
    void saveUserDictionary() { window.saveUserDictionary(); }
    void rtCheckCurrentWord() { window.rtCheckCurrentWord(); }
    QMenu *editFunctionsMenu() const { return window.editFunctionsMenu; }
    void showContextMenu(const QPoint &position) { window.showContextMenu(position); }
    void processWordSuggestions(QAction *action) { window.processWordSuggestions(action); }

    HelpWindowHolder *helpWindows() const { return window.helpWindows; }
    RecentFiles &recentFiles() { return *window.recentFiles; }
    // Where the reader's and the writer's questions go: a stub put here
    // answers them in place of the dialogs.
    FileQuestions *&fileQuestions() { return window.fileQuestions; }

private:
    MainWindow &window;
};

#endif // MAINWINDOWPROBE_H
