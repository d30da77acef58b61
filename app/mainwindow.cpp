/*
 * Builds the main window's helpers around the form's editor and wires them together. Spelling,
 * find and replace, printing, the codec menus, saving and opening all work on the one editor and
 * share the window's encoding state. The order of construction matters: the saver needs the codec
 * menus, and connectEditor needs the find and replace helper and the saver already built. An event
 * filter on the whole application tracks the Shift key and keeps the editor from handling the
 * standard undo, redo, cut, copy and paste keys itself, so the window's actions take them.
 * Settings load from a zero-delay timer and are saved in the destructor.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "characterdialogs.h"
#include "documentopener.h"
#include "documentsaver.h"
#include "editcommand.h"
#include "filequestiondialogs.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "helpwindowholder.h"
#include "printsetup.h"
#include "programstate.h"
#include "recentfiles.h"
#include "screenfitter.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "standardkeys.h"
#include "startupsequence.h"
#include "storedview.h"
#include "textsizelimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPrinter>
#include <QTextDocument>
#include <QTextCodec>
#include <QTimer>
#include <QToolButton>

// fileQuestions starts as the dialogs that questionDialogs owns; this works because
// questionDialogs is declared, and so built, before it.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , questionDialogs(std::make_unique<FileQuestionDialogs>())
    , fileQuestions(questionDialogs.get())
{
    // The form must come first: every helper below takes its editor.
    ui->setupUi(this);
    spelling = new SpellChecker(this);
    realTimeSpelling = new RealTimeSpelling(ui->qarnPlainTextEdit, spelling, this);
    spellingMenus = new SpellingMenus(ui->qarnPlainTextEdit, spelling, realTimeSpelling, this);
    findReplace = new FindReplace(ui->qarnPlainTextEdit, realTimeSpelling, this);
    printSetup = new PrintSetup(ui->qarnPlainTextEdit, this);
    showEncodingReminder = true;

    createRecentDocumentsMenu();

    // Filled before StoredView is made, because StoredView receives this list.
    fontSubstitutes << QStringLiteral("Cambria") << QStringLiteral("Segoe UI")
                    << QStringLiteral("Segoe UI Symbol") << QStringLiteral("DejaVu Sans")
                    << QStringLiteral("Webdings") << QStringLiteral("Wingdings");
    currentSelectionPixmap = QPixmap(QStringLiteral(":/MainMenu/current_selection.png"));

    // Must run before the saver is made: the saver takes codecMenus, which is null until this
    // call.
    createCodecMenus();
    documentSaver = new DocumentSaver(ui->qarnPlainTextEdit, encoding, codecMenus, fileQuestions,
                                      documentModified, this, this);
    // Receives the reminder flag, which is already set above.
    opener = std::make_unique<DocumentOpener>(encoding, fileQuestions, showEncodingReminder);
    // Needs findReplace and documentSaver, since it hands each of them a whole-text loader.
    connectEditor();
    // With no text shown yet, there is nothing to undo, copy, find or select.
    disableTextActions();
    connect(spellingMenus->addWordAction(), &QAction::triggered, this, &MainWindow::onActionAddWord);
    connect(spellingMenus->ignoreWordAction(), &QAction::triggered, this, &MainWindow::onActionIgnoreWord);
    connect(spellingMenus, &SpellingMenus::suggestionChosen, this, &MainWindow::processWordSuggestions);
    setStandardShortcuts();

    QAction *insertCharacter = ui->menuInsert_Character->menuAction();
    ui->mainToolBar->insertAction(ui->actionFont, insertCharacter);
    // The button has no command of its own: a click anywhere on it opens the menu.
    if (auto *button = qobject_cast<QToolButton *>(ui->mainToolBar->widgetForAction(insertCharacter)))
        button->setPopupMode(QToolButton::InstantPopup);
    createEntityMenu();
    createCharacterDialogs();

    storedView = std::make_unique<StoredView>(this, fontSubstitutes);
    startup = std::make_unique<StartupSequence>(
        this, realTimeSpelling,
        StartupSequence::Steps{[this] { restoreView(); },
                               [this](const QString &path) { openFile(path); },
                               [this] { loadOtherSettings(); }});
    // With zero delay, loadSettings runs only once the event loop is running, after the
    // constructor has returned.
    QTimer::singleShot(0, this, &MainWindow::loadSettings);
    // Installed on the application rather than the editor, so the Shift key is tracked whichever
    // widget has focus.
    qApp->installEventFilter(this);
    // Every dialog, Qt's own among them, fits the screen it opens on.
    new ScreenFitter(this);

    // The user data folder is created before the user dictionary loads and the dictionary menu is
    // built.
    QDir().mkpath(userDataFolder);
    loadUserDictionary();
    createDictionaryMenu();

    // The editor's default menu is replaced: each right-click goes to showContextMenu instead.
    ui->qarnPlainTextEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->qarnPlainTextEdit, &QWidget::customContextMenuRequested, this,
            &MainWindow::showContextMenu);

    helpWindows = new HelpWindowHolder(helpArchivePath, ui->actionContent_Search, this);
    connect(helpWindows, &HelpWindowHolder::windowClosed, this, &MainWindow::helpWindowClosed);
    connect(helpWindows, &HelpWindowHolder::command, this, &MainWindow::internalSignalProcessing);
}

MainWindow::~MainWindow()
{
    // Settings are saved first, while the form and the helpers still exist.
    saveSettings();
    // The filter sees every event of the application; it must not outlive us.
    qApp->removeEventFilter(this);
    delete ui;
    delete findReplaceDialog;
    characterDialogs->deleteGrids();
    // Deleting the holder also deletes its help window, which has no parent; a deleted child
    // leaves its parent's list, so the QObject cleanup does not delete the holder a second time.
    delete helpWindows;
    helpWindows = nullptr;
    // Menus without a parent: nothing else releases them.
    delete editFunctionsMenu;
}

void MainWindow::createRecentDocumentsMenu()
{
    recentFiles = new RecentFiles(ui->menuFile, ui->actionSave, this);
    // Each entry chosen from the recent list reaches actionRecentDocumentTriggered as its own
    // action.
    connect(recentFiles->menu(), &QMenu::triggered, this,
            &MainWindow::actionRecentDocumentTriggered);
}

void MainWindow::connectEditor()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    // documentModified mirrors the document's modified flag, both when it is set and when it is
    // cleared.
    connect(editor, &QPlainTextEdit::modificationChanged, this, &MainWindow::checkIfModified);
    connect(editor, &QPlainTextEdit::redoAvailable, this, &MainWindow::receiveRedoAvailable);
    connect(editor, &QPlainTextEdit::undoAvailable, this, &MainWindow::receiveUndoAvailable);
    connect(editor, &QPlainTextEdit::copyAvailable, this, &MainWindow::receiveCopyAvailable);
    connect(editor, &QPlainTextEdit::textChanged, this, &MainWindow::receiveTextChange);
    connect(editor, &QPlainTextEdit::selectionChanged, this, &MainWindow::receiveSelectionChanged);
    connect(editor, &QarnBasicTextEdit::addedUndoCmd, this, &MainWindow::undoCmdAdded);
    // The paste check and the break check given to findReplace below both use
    // confirmBreakCharacters, so pasting and replacing ask the same question.
    editor->setPasteCheck([this](const QString &text) { return confirmBreakCharacters(text); });
    // The editor, find and replace, and the saver all bring in the rest of a partly read text
    // through this one loadWholeText.
    editor->setRestLoader([this] { loadWholeText(); });
    findReplace->setWholeTextLoader([this] { loadWholeText(); });
    documentSaver->setWholeTextLoader([this] { loadWholeText(); });
    connect(documentSaver, &DocumentSaver::saved, this, &MainWindow::showSavedName);
    findReplace->setBreakCheck([this](const QString &text) { return confirmBreakCharacters(text); });
    // A replacement marks the document modified directly, without waiting for modificationChanged.
    connect(findReplace, &FindReplace::replaced, this, [this] { documentModified = true; });
    // Each text about to go in is measured with growthOf and is let in only when mayPutIn allows
    // that growth; the lambda captures the editor, not the window.
    editor->setGrowthCheck(
        [editor](const QString &text) { return EditCommand::mayPutIn(editor, TextSizeLimit::growthOf(text)); });
    // The receiver is a static function; `this` only ties the connection's lifetime to the window.
    connect(editor, &QarnBasicTextEdit::editFailed, this, &EditCommand::tellEditFailed);
}

void MainWindow::disableTextActions()
{
    const QList<QAction *> actions = {
        ui->actionUndo,      ui->actionRedo,       ui->actionCut,
        ui->actionCopy,      ui->actionFind_Next,  ui->actionSelect_All,
        ui->actionReplace,   ui->actionHighlight,  ui->actionDelete,
    };
    for (QAction *action : actions)
        action->setEnabled(false);
}

void MainWindow::setStandardShortcuts()
{
    const QList<StandardKeys::Assignment> keys = {
        {ui->actionNew, QKeySequence::New},          {ui->actionOpen, QKeySequence::Open},
        {ui->actionSave, QKeySequence::Save},        {ui->actionPrint, QKeySequence::Print},
        {ui->actionUndo, QKeySequence::Undo},        {ui->actionRedo, QKeySequence::Redo},
        {ui->actionCut, QKeySequence::Cut},          {ui->actionCopy, QKeySequence::Copy},
        {ui->actionPaste, QKeySequence::Paste},      {ui->actionDelete, QKeySequence::Delete},
        {ui->actionFind_Next, QKeySequence::FindNext},
        // The find key opens Find and Replace: there is no separate Find.
        {ui->actionReplace, QKeySequence::Find},
        {ui->actionSelect_All, QKeySequence::SelectAll},
    };
    StandardKeys::give(keys);
    // The standard keys give way to the ones the form assigns.
    StandardKeys::dropTaken(ui->actionFind_Next, findChildren<QAction *>());
}

bool MainWindow::eventFilter(QObject *target, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every widget's key events pass through here: a Shift press sets the flag and a Shift release
    // clears it.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Shift)
            shiftPressed = (type == QEvent::KeyPress);
    }
    // Only the editor's keys are blocked; the same keys in other widgets, such as dialog line
    // edits, work as usual.
    if (target == ui->qarnPlainTextEdit
        && (type == QEvent::KeyPress || type == QEvent::KeyRelease
            || type == QEvent::ShortcutOverride)) {
        QKeyEvent *key = static_cast<QKeyEvent *>(event);
        // Handled by the editor itself, these keys would run QPlainTextEdit's own undo, redo, cut,
        // copy and paste instead of the window's actions.
        const QKeySequence::StandardKey blocked[] = {QKeySequence::Undo, QKeySequence::Redo,
                                                     QKeySequence::Cut, QKeySequence::Copy,
                                                     QKeySequence::Paste};
        for (QKeySequence::StandardKey standard : blocked) {
            // For Ctrl+Z, for example, the ShortcutOverride is ignored and filtered out, so the
            // shortcut system runs actionUndo; a press or release of Ctrl+Z is simply dropped.
            if (key->matches(standard)) {
                // An ignored override lets the window's action take the key.
                if (type == QEvent::ShortcutOverride)
                    key->ignore();
                return true;
            }
        }
    }
    // All other events, and the editor's other keys, go on as usual.
    return QMainWindow::eventFilter(target, event);
}

void MainWindow::checkIfModified(bool modified)
{
    documentModified = modified;
}

void MainWindow::receiveSelectionChanged()
{
    // After this, replaceMatch leaves the selection alone until a search selects a match again.
    findReplace->forgetMatch();
}
