#ifndef STANDARDKEYS_H
#define STANDARDKEYS_H

#include <QKeySequence>
#include <QList>
#include <QPair>

class QAction;

// The platform's standard key sequences on the window's actions.
namespace StandardKeys {

using Assignment = QPair<QAction *, QKeySequence::StandardKey>;

// Each replaces what the form gave the action.
void give(const QList<Assignment> &keys);

// On some platforms a standard key of one action is also another action's
// own shortcut (Find Next's Ctrl+G is Go To Line's). Two actions on one key
// make it ambiguous and neither fires, so `action` gives up every key that
// one of `others` holds.
void dropTaken(QAction *action, const QList<QAction *> &others);

} // namespace StandardKeys

#endif // STANDARDKEYS_H
