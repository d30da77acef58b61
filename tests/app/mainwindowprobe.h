#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "mainwindow.h"
#include "qarnbasictextedit.h"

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

    int &undoIndex() { return window.undoIndex; }
    QVector<int> &undoCursorPositions() { return window.undoCursorPositions; }
    bool shiftPressed() const { return window.shiftPressed; }
    bool firstSettingsLoad() const { return window.firstSettingsLoad; }
    QStringList userDictionaryWords() const { return window.userDictionaryWords; }
    QStringList activeDictionaries() const { return window.activeDictionaries; }
    QStringList spellerNames() const { return window.spellers.keys(); }

    int &marginUnit() { return window.marginUnit; }
    int &marginLeft() { return window.marginLeft; }
    float &marginLeftF() { return window.marginLeftF; }
    int defaultMarginUnit() const { return window.defaultMarginUnit; }
    QList<int> intMargins() const
    {
        return {window.marginLeft, window.marginRight, window.marginTop, window.marginBottom};
    }
    void setMargins(const QList<int> &whole, const QList<float> &fractional)
    {
        window.marginLeft = whole.at(0);
        window.marginRight = whole.at(1);
        window.marginTop = whole.at(2);
        window.marginBottom = whole.at(3);
        window.marginLeftF = fractional.at(0);
        window.marginRightF = fractional.at(1);
        window.marginTopF = fractional.at(2);
        window.marginBottomF = fractional.at(3);
    }
    QList<float> floatMargins() const
    {
        return {window.marginLeftF, window.marginRightF, window.marginTopF, window.marginBottomF};
    }
    bool &headerEnabled() { return window.headerEnabled; }
    QTextDocument *&headerDocument() { return window.headerDocument; }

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

private:
    MainWindow &window;
};

#endif // MAINWINDOWPROBE_H
