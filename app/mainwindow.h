#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "encodingstate.h"
#include "realtimespelling.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class CharacterDialogs;
class CodecMenus;
class DocumentOpener;
class DocumentSaver;
class FileQuestions;
class FindReplace;
class FindReplaceDialog;
class HelpWindowHolder;
class HtmlEntityMenu;
class TextMarks;
class PrintSetup;
class QAction;
class QMenu;
class QarnBasicTextEdit;
class QPrinter;
class ProgressWindow;
class QTextDocument;
class RecentFiles;
class SpellChecker;
class SpellingMenus;
class StartupSequence;
class StoredView;
class ZORSpeller;

namespace Ui {
class MainWindow;
}

// The application's one main window. It owns the open document's state (file
// name, read and write codecs, undo positions, print options, spell checkers)
// and its slots are the commands of every menu. The commands of the editing
// tools, character insertion, spell checking and printing live in their own
// source files (mainwindowtools.cpp, mainwindowcharacters.cpp,
// mainwindowspell.cpp, mainwindowprint.cpp); the document and save commands
// in mainwindowdocument.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *target, QEvent *event) override;

    // Opens the file named on the command line.
    void openFile(const QString &path);
    // Opens the file once the window is first on the screen, so that the
    // text is laid out at the window's real size and the window shows
    // without waiting for a big file; the settings load after it.
    void openFileOnceShown(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void loadSettings();
    void saveSettings();
    void checkIfModified(bool modified);
    void receiveUndoAvailable(bool available);
    void receiveRedoAvailable(bool available);
    void receiveCopyAvailable(bool available);
    void receiveTextChange();
    void receiveSelectionChanged();
    void rtCheckCurrentWord();
    void receiveFindNext(const QString &find, bool matchCase, bool wholeWord, bool searchDown);
    void receiveReplaceText(const QString &find, const QString &replace, bool matchCase,
                            bool wholeWord, bool searchDown);
    void receiveReplaceAllText(const QString &find, const QString &replace, bool matchCase,
                               bool wholeWord);
    void receiveReplaceFindText(const QString &find, const QString &replace, bool matchCase,
                                bool wholeWord, bool searchDown);
    void actionRecentDocumentTriggered(QAction *action);
    void on_actionPrint_triggered();
    void on_actionFont_triggered();
    void on_actionHeader_Footer_triggered();
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSave_as_triggered();
    void on_actionExit_triggered();
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionCopy_triggered();
    void on_actionCut_triggered();
    void on_actionPaste_triggered();
    void on_actionSelect_All_triggered();
    void on_actionReplace_triggered();
    void on_actionDelete_triggered();
    void on_actionHighlight_triggered();
    void on_actionGo_To_Line_triggered();
    void on_actionDate_Time_triggered();
    void on_actionWord_Wrap_triggered();
    void on_actionPrint_Options_triggered();
    void qarnPrint(QPrinter *printer);
    void on_actionFind_Next_triggered();
    void on_actionPrint_Preview_triggered();
    void on_actionCurrent_Font_triggered();
    void on_actionGeneral_Punctuation_2_triggered();
    void on_actionSuperscripts_and_Subscripts_2_triggered();
    void on_actionCurrency_Symbols_2_triggered();
    void on_actionLetterlike_Symbols_2_triggered();
    void on_actionNumber_Forms_2_triggered();
    void on_actionArrows_2_triggered();
    void on_actionMathematical_Operators_2_triggered();
    void on_actionMiscellaneous_Technical_2_triggered();
    void on_actionControl_Pictures_2_triggered();
    void on_actionEnclosed_Alphanumerics_2_triggered();
    void on_actionBox_Drawing_2_triggered();
    void on_actionBlock_Elements_2_triggered();
    void on_actionGeometric_Shapes_2_triggered();
    void on_actionMisc_Symbols_triggered();
    void on_actionMath_Symbols_A_triggered();
    void on_actionDingbats_triggered();
    void on_actionArrows_A_triggered();
    void on_actionBraille_Patterns_triggered();
    void on_actionArrows_B_triggered();
    void on_actionMath_Symbols_B_triggered();
    void on_actionMath_Operators_Sup_triggered();
    void on_actionMisc_Symbols_2_triggered();
    void on_actionIdeographic_Characters_triggered();
    void insertCodePoint(int codePoint);
    void readCodecTriggered(QAction *action);
    void writeCodecTriggered(QAction *action);
    void on_actionInsert_Date_Time_triggered();
    void on_actionInsert_Unicode_triggered();
    void modifyDictionaries(QAction *action);
    void insertEntityCharacters(QAction *action);
    void undoCmdAdded();
    void on_actionTo_Lower_Case_triggered();
    void on_actionTo_Upper_Case_triggered();
    void showContextMenu(const QPoint &position);
    void processWordSuggestions(QAction *action);
    void on_actionEnable_RT_Spelling_toggled(bool enabled);
    void on_actionCheck_Spelling_triggered();
    void onActionIgnoreWord();
    void onActionAddWord();
    void on_actionUpdate_Ignore_Words_triggered();
    void on_actionUpdate_User_Dictionary_triggered();
    void on_actionShop_triggered();
    void on_actionAbout_triggered();
    void helpWindowClosed();
    void internalSignalProcessing(const QString &command);
    void on_actionContent_Search_triggered(bool checked);
    void on_actionFeedback_triggered();
    void on_actionUpdate_triggered();
    void on_actionVideo_Tutorial_triggered();

private:
    // Encoding menus.
    void createCodecMenus();

    // Document commands.
    void updateRecentFiles(const QString &path);
    bool checkFileSave();
    void enableTextActions(const QString &text);
    enum class OpenFrom { StartFile, FileDialog, RecentDocuments };
    void openDocument(const QString &path, OpenFrom from);
    void showText(const QString &text);
    bool confirmBreakCharacters(const QString &text);
    void showNotice(const QString &text);
    void loadWholeText();
    void showSavedName(const QString &fileName);

    // Edit commands.
    static QString fontFamilyStyleSheet(const QFont &font);
    void placeCursorAfterStep();
    void placeCursor(const QTextCursor &cursor);
    void stepThroughHistory(void (QarnBasicTextEdit::*step)());

    // Editing tools.
    bool mayChangeCase(bool upper) const;
    void changeSelectionCase(bool upper);

    // Character insertion.
    void createEntityMenu();
    void createCharacterDialogs();

    // Spell checking.
    void createDictionaryMenu();
    void saveUserDictionary();
    void checkDocumentWords(int from, int last, ProgressWindow *progress);

    // Construction steps.
    void createRecentDocumentsMenu();
    void connectEditor();
    void disableTextActions();
    void setStandardShortcuts();
    void loadUserDictionary();

    // Settings.
    void restoreView();
    void loadOtherSettings();
    void loadDictionaries(const QStringList &stored);

    // Help.
    void deleteHelpWindow();
    void openWebPage(const QString &address);

    QStringList fontSubstitutes;
    Ui::MainWindow *ui;
    // Real-time spelling: the words at the cursor and those of every edit.
    RealTimeSpelling *realTimeSpelling = nullptr;
    std::unique_ptr<StoredView> storedView;
    // The start file and the settings in their order; until the settings
    // have loaded the dictionaries, it holds every check.
    std::unique_ptr<StartupSequence> startup;
    bool showEncodingReminder = true;
    QMenu *editFunctionsMenu = nullptr;
    RecentFiles *recentFiles = nullptr;
    CharacterDialogs *characterDialogs = nullptr;
    HtmlEntityMenu *entityMenu = nullptr;
    FindReplaceDialog *findReplaceDialog = nullptr;
    bool findDialogShown = false;
    FindReplace *findReplace = nullptr;
    bool documentModified = false;
    QString currentFileName;
    PrintSetup *printSetup = nullptr;
    // The document's read and write codecs, line ends and byte order, and
    // the menus that choose the codecs.
    EncodingState encoding;
    CodecMenus *codecMenus = nullptr;
    // Save, Save As and the question before the document goes.
    DocumentSaver *documentSaver = nullptr;
    // The encoding reminder, the read and the questions before a file opens.
    std::unique_ptr<DocumentOpener> opener;
    QPixmap currentSelectionPixmap;
    bool shiftPressed = false;
    // The dictionaries, the word lists and the word test.
    SpellChecker *spelling = nullptr;
    // The dictionary menu, the context menu's spelling entries and the
    // commands that edit the word lists.
    SpellingMenus *spellingMenus = nullptr;
    // The help window of Content/Search, on the help project.
    HelpWindowHolder *helpWindows = nullptr;

    // Stand-in for the file dialog of Open (parent, caption, folder,
    // filter); when empty, the file dialog is shown.
    using FileNameChooser = std::function<QString(QWidget *, const QString &, const QString &,
                                                  const QString &)>;
    FileNameChooser openFileNameChooser;
    // Where the reader and the writer put their questions and tell their
    // failures: the program's dialogs, unless a stand-in takes their place.
    std::unique_ptr<FileQuestions> questionDialogs;
    FileQuestions *fileQuestions = nullptr;

    // The tests reach the window's state through this one class.
    friend class MainWindowProbe;
};

#endif // MAINWINDOW_H
