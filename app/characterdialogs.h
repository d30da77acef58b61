#ifndef CHARACTERDIALOGS_H
#define CHARACTERDIALOGS_H

#include <QObject>
#include <QPointer>

#include <functional>

class CloseMessageDialog;
class QAction;
class QDialog;
class QFont;
class QWidget;

// The character dialogs of the Insert Character menus: Insert Unicode and
// the grid of each block, which block each menu action opens, and the
// "Closing Dialog" window shown while a closed grid is torn down. Every
// character chosen comes out as codePointChosen().
class CharacterDialogs : public QObject
{
    Q_OBJECT

public:
    // The dialogs are children of `window` and show their characters in the
    // font `font` gives at the time they open.
    CharacterDialogs(QWidget *window, std::function<QFont()> font);

    // The block the action of that object name opens a grid of ("family" for
    // the editor font's own characters); empty for any other action.
    static QString blockOf(const QString &actionName);

    // Runs the grid `action` opens, until it is closed.
    void runGrid(const QAction *action);
    void runInsertUnicode();

    // Grids whose deferred deletion is still pending, and the closing window,
    // would otherwise be deleted as children of a window that is half
    // destroyed; the window calls this first.
    void deleteGrids();

signals:
    void codePointChosen(int codePoint);

private:
    void endClosingMessage();
    void deleteAfterPendingEvents(QDialog *dialog);

    QWidget *window;
    std::function<QFont()> font;
    QPointer<CloseMessageDialog> closingMessage;
};

#endif // CHARACTERDIALOGS_H
