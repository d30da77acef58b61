/*
 * Two checks a guarding window's event filter uses: which event types count as user input, and
 * whether an object lies in a window.
 */
#include "inputguard.h"

#include <QObject>

namespace InputGuard {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    // Only the start of a touch or a tablet press is listed; their later update and end events are
    // not user input here.
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

bool belongsTo(const QObject *object, const QObject *window, const QObject *platformWindow)
{
    // Walks up the QObject parent chain, so a child at any depth counts; a null object belongs to
    // no window.
    for (; object; object = object->parent()) {
        if (object == window || (platformWindow && object == platformWindow))
            return true;
    }
    return false;
}

} // namespace InputGuard
