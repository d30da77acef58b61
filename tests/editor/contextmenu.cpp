/*
 * Sends a synthetic mouse context-menu event at (5, 5) of the edit's viewport, then looks among
 * the top-level widgets for a visible QMenu.
 */
#include "contextmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>

QMenu *openContextMenu(QPlainTextEdit &edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit.viewport(), &event);
    QMenu *menu = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The last visible menu found wins.
        if (qobject_cast<QMenu *>(widget) && widget->isVisible())
            menu = static_cast<QMenu *>(widget);
    }
    return menu;
}
