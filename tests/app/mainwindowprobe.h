#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "codecmenus.h"
#include "findreplace.h"
#include "mainwindow.h"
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
    // Steps of the save commands.
    bool confirmSaveCodec() { return window.confirmSaveCodec(); }
    bool writeDocument(const QString &fileName) { return window.writeDocument(fileName); }
    void updateRecentFiles(const QString &path) { window.updateRecentFiles(path); }
    // The text as Save writes it.
    QString documentText() const { return window.documentText(); }
    bool &documentModified() { return window.documentModified; }
    bool saveCancelled() const { return window.saveCancelled; }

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

    PrintMargins &printMargins() { return window.printMargins; }
    int &marginUnit() { return window.printMargins.unit; }
    int &marginLeft() { return window.printMargins.left; }
    float &marginLeftF() { return window.printMargins.leftF; }
    int defaultMarginUnit() const { return PrintMargins().unit; }
    QList<int> intMargins() const
    {
        const PrintMargins &margins = window.printMargins;
        return {margins.left, margins.right, margins.top, margins.bottom};
    }
    void setMargins(const QList<int> &whole, const QList<float> &fractional)
    {
        PrintMargins &margins = window.printMargins;
        margins.left = whole.at(0);
        margins.right = whole.at(1);
        margins.top = whole.at(2);
        margins.bottom = whole.at(3);
        margins.leftF = fractional.at(0);
        margins.rightF = fractional.at(1);
        margins.topF = fractional.at(2);
        margins.bottomF = fractional.at(3);
    }
    QList<float> floatMargins() const
    {
        const PrintMargins &margins = window.printMargins;
        return {margins.leftF, margins.rightF, margins.topF, margins.bottomF};
    }
    bool &headerEnabled() { return window.headerEnabled; }
    QTextDocument *&headerDocument() { return window.headerDocument; }
    bool &footerEnabled() { return window.footerEnabled; }
    QTextDocument *&footerDocument() { return window.footerDocument; }
    bool &printLineNumbers() { return window.printLineNumbers; }
    // The printer and the copy of the document being printed, while a print
    // or a preview runs.
    QPrinter *printer() const { return window.printer; }
    QTextDocument *printDocument() const { return window.printDocument; }

    QString currentFileName() const { return window.currentFileName; }
    bool &showEncodingReminder() { return window.showEncodingReminder; }
    auto &openFileNameChooser() { return window.openFileNameChooser; }
    auto &saveFileNameChooser() { return window.saveFileNameChooser; }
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

    TessoraHelpMainWindow *helpWindow() const { return window.helpWindow; }
    QString &helpProjectPath() { return window.helpProjectPath; }
    QMenu *recentDocumentsMenu() const { return window.recentDocumentsMenu; }
    // The seam that stands in for the print dialog's and the preview's loops.
    auto &printDialogRunner() { return window.printDialogRunner; }
    // Where the reader's and the writer's questions go: a stub put here
    // answers them in place of the dialogs.
    FileQuestions *&fileQuestions() { return window.fileQuestions; }

private:
    MainWindow &window;
};

#endif // MAINWINDOWPROBE_H
