#ifndef CONTEXTMENU_H
#define CONTEXTMENU_H

class QMenu;
class QPlainTextEdit;

// Right-clicks near the top left of `edit` and returns the context menu
// that opened, or nullptr when none did.
QMenu *openContextMenu(QPlainTextEdit &edit);

#endif // CONTEXTMENU_H
