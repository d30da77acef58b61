#ifndef INPUTGUARD_H
#define INPUTGUARD_H

#include <QEvent>

// What a window that holds the user off while work runs under it lets
// through: such a window filters the application's events and drops the
// user's input meant for any object but its own.
namespace InputGuard {

// Keys, shortcuts, clicks, the wheel, context menus, input methods, drops
// and touches: everything by which a user could start a command.
bool isUserInput(QEvent::Type type);

// Whether `object` is `window` or lies inside it. The window's platform
// window counts too: a click reaches it before the widget under the pointer.
bool belongsTo(const QObject *object, const QObject *window, const QObject *platformWindow);

} // namespace InputGuard

#endif // INPUTGUARD_H
