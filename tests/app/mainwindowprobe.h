#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "mainwindow.h"
#include "qarnbasictextedit.h"
#include "spellchecker.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

// Reaches the main window's private state for the tests (a friend of
// MainWindow). Form objects are found by object name, as users of the form do.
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

    // The editor's record of the undo steps: the last one not undone, and
    // where the cursor stood once each was made.
    int undoIndex() const { return editor()->history().currentStep(); }
    QVector<int> undoCursorPositions() const { return editor()->history().stepCursors(); }
    // Whether the window's slot for new undo steps was connected to the
    // editor; it is not afterwards.
    bool disconnectUndoStepSlot()
    {
        return QObject::disconnect(editor(), &QarnBasicTextEdit::addedUndoCmd, &window,
                                   &MainWindow::undoCmdAdded);
    }
    bool shiftPressed() const { return window.shiftPressed; }
    bool firstSettingsLoad() const { return window.settingsHold.has_value(); }
    QStringList userDictionaryWords() const { return window.spelling->userWords(); }
    QStringList activeDictionaries() const { return window.spelling->activeDictionaries(); }
    QStringList spellerNames() const { return window.spelling->spellerNames(); }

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

    QString currentFileName() const { return window.currentFileName; }
    bool &showEncodingReminder() { return window.showEncodingReminder; }
    auto &openFileNameChooser() { return window.openFileNameChooser; }
    auto &saveFileNameChooser() { return window.saveFileNameChooser; }
    QByteArray readCodec() const { return window.readCodec; }
    QByteArray writeCodec() const { return window.writeCodec; }
    QByteArray localeCodec() const { return window.localeCodec; }
    QMenu *convertFromMenu() const { return window.convertFromMenu; }
    QMenu *convertToMenu() const { return window.convertToMenu; }
    void setReadCodec(const QByteArray &name) { window.setReadCodec(name); }
    void setWriteCodec(const QByteArray &name) { window.setWriteCodec(name); }

    // Whether loading the settings connected the Delete key to the word
    // check; finds out by undoing that connection.
    bool takeDeleteKeyConnection()
    {
        return QObject::disconnect(editor(), &QarnBasicTextEdit::deleteKeyPressed, &window,
                                   &MainWindow::rtCheckCurrentWord);
    }

    TessoraHelpMainWindow *helpWindow() const { return window.helpWindow; }
    QString &helpProjectPath() { return window.helpProjectPath; }
    CloseMessageDialog *&closeMessageDialog() { return window.closeMessageDialog; }
    QMenu *recentDocumentsMenu() const { return window.recentDocumentsMenu; }
    // The seam that stands in for the print dialog's and the preview's loops.
    auto &printDialogRunner() { return window.printDialogRunner; }

private:
    MainWindow &window;
};

#endif // MAINWINDOWPROBE_H
