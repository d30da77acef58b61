/*
 * Gives actions the platform's standard shortcuts, and removes from one action every sequence that
 * other actions already hold.
 */
#include "standardkeys.h"

#include <QAction>

namespace StandardKeys {

void give(const QList<Assignment> &keys)
{
    for (const Assignment &key : keys)
        key.first->setShortcuts(key.second);
}

void dropTaken(QAction *action, const QList<QAction *> &others)
{
    QList<QKeySequence> taken;
    for (const QAction *other : others) {
        // `others` may contain `action` itself; skipping it keeps the action from dropping its own
        // keys.
        if (other != action)
            taken += other->shortcuts();
    }
    QList<QKeySequence> free;
    for (const QKeySequence &sequence : action->shortcuts()) {
        if (!taken.contains(sequence))
            free.append(sequence);
    }
    action->setShortcuts(free);
}

} // namespace StandardKeys
