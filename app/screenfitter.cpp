#include "screenfitter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr char scrollAreaName[] = "screenFitterScrollArea";
// Where the dialog's frame was put as it was last shown.
constexpr char openedAtProperty[] = "screenFitterOpenedAt";

QWidget *mainWindowAbove(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

QSize frameOf(const QWidget *window)
{
    return (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
}

// A window asked for without a title bar gets no frame from the window
// system either.
bool unframed(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::FramelessWindowHint)
           || (flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint));
}

// The title bar and borders. The window system puts them on as a window is
// first shown; until then, those of the window it opens over tell.
QSize frameExtent(const QWidget *window, const QWidget *anchor)
{
    const QSize own = frameOf(window);
    return own.isNull() && !unframed(window) ? frameOf(anchor) : own;
}

// The least size the contents take at `width`: a size set on the dialog may
// be below what its layout needs, and the widgets would then overlap; text
// that wraps needs the more height the narrower it is, and would be cut off.
QSize neededSize(const QWidget *window, int width)
{
    QSize needed = window->minimumSize();
    if (const QLayout *layout = window->layout()) {
        needed = needed.expandedTo(layout->totalMinimumSize());
        if (layout->hasHeightForWidth())
            needed.setHeight(qMax(needed.height(), layout->totalHeightForWidth(width)));
    }
    return needed;
}

// The top-left point that keeps a frame of `size` inside `area`, as near to
// `wanted` as it can be; a frame larger than the area keeps its top left in.
QPoint placeWithin(const QRect &area, const QPoint &wanted, const QSize &size)
{
    const int x = qMax(area.left(), qMin(wanted.x(), area.right() + 1 - size.width()));
    const int y = qMax(area.top(), qMin(wanted.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

// A move of ours is no choice of the owner's: shown again, the dialog is
// centred again.
void moveUnasked(QWidget *dialog, const QPoint &topLeft)
{
    dialog->move(topLeft);
    dialog->setAttribute(Qt::WA_Moved, false);
}

} // namespace

ScreenFitter::ScreenFitter(QWidget *mainWindow)
    : QObject(mainWindow)
{
    qApp->installEventFilter(this);
}

// The filter sees every event of the application; it must not outlive us.
ScreenFitter::~ScreenFitter()
{
    qApp->removeEventFilter(this);
}

bool ScreenFitter::eventFilter(QObject *target, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::LayoutRequest)
        || event->spontaneous())
        return false;
    // A widget's window is shown after the widget's own show event, in which
    // a message box takes its size and a dialog centres itself over its
    // parent, and before the window system shows it: the moment to place it.
    if (target->isWindowType()) {
        if (type == QEvent::Show) {
            if (QDialog *dialog = dialogOf(static_cast<QWindow *>(target)))
                place(dialog);
        }
        return false;
    }
    if (!target->isWidgetType())
        return false;
    // A message box sizes itself for its screen whenever its layout changes,
    // from its own layout: one put in a scroll area would shrink to the area.
    auto *dialog = qobject_cast<QDialog *>(target);
    if (!dialog || !dialog->isWindow() || qobject_cast<QMessageBox *>(dialog))
        return false;
    if (type == QEvent::Show) {
        dialog->setProperty(openedAtProperty, QVariant());
        // Before the dialog places itself: it then centres the size given
        // here, within the screen.
        fit(dialog);
        // One its owner placed is moved onto the screen first.
        if (dialog->testAttribute(Qt::WA_Moved))
            keepOnScreen(dialog);
        // Its place is checked again once it is shown: it was placed by a
        // guess at its frame.
        fitLater(dialog);
    } else if (dialog->isVisible()) {
        // Its contents grown (a part switched on, more options shown): the
        // layout would make it larger than the screen, or squeeze text that
        // wraps into the window. Fitted once the layout is done with them.
        fitLater(dialog);
    }
    return false;
}

const QWidget *ScreenFitter::anchorOf(const QWidget *dialog) const
{
    if (const QWidget *above = mainWindowAbove(dialog->parentWidget()))
        return above;
    if (const QWidget *active = mainWindowAbove(QApplication::activeWindow()))
        return active;
    return qobject_cast<const QWidget *>(parent());
}

QDialog *ScreenFitter::dialogOf(const QWindow *window)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->windowHandle() == window)
            return qobject_cast<QDialog *>(widget);
    }
    return nullptr;
}

// Centred over the main window, within its screen, unless its owner has
// moved it. Where it opens is kept: the check once it is shown goes by it.
void ScreenFitter::place(QDialog *dialog)
{
    const QWidget *anchor = anchorOf(dialog);
    QScreen *screen = anchor ? anchor->screen() : nullptr;
    if (dialog->testAttribute(Qt::WA_Moved) || !screen || !anchor->isVisible()
        || anchor->isMinimized()) {
        dialog->setProperty(openedAtProperty, dialog->frameGeometry().topLeft());
        return;
    }
    const QSize outer = dialog->size() + frameExtent(dialog, anchor);
    const QRect over = anchor->frameGeometry();
    const QPoint centred = over.topLeft()
                           + QPoint((over.width() - outer.width()) / 2,
                                    (over.height() - outer.height()) / 2);
    const QPoint topLeft = placeWithin(screen->availableGeometry(), centred, outer);
    dialog->setProperty(openedAtProperty, topLeft);
    // Until the window system has framed the dialog, a move places its
    // inside, below the title bar that the frame then adds.
    if (frameOf(dialog).isNull() && !unframed(dialog))
        moveUnasked(dialog, topLeft + anchor->geometry().topLeft() - over.topLeft());
    else
        moveUnasked(dialog, topLeft);
}

void ScreenFitter::fitLater(QDialog *dialog)
{
    const QPointer<QDialog> later(dialog);
    QMetaObject::invokeMethod(
        this,
        [this, later] {
            if (later && later->isVisible()) {
                fit(later);
                keepOnScreen(later);
            }
        },
        Qt::QueuedConnection);
}

void ScreenFitter::fit(QDialog *dialog)
{
    const QWidget *anchor = anchorOf(dialog);
    QScreen *screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - frameExtent(dialog, anchor ? anchor : dialog);
    const QSize size = dialog->size();
    const QSize needed = neededSize(dialog, qMin(size.width(), room.width()));
    if (needed.width() > room.width() || needed.height() > room.height()) {
        putInScrollArea(dialog);
        // A scroll bar takes room from the other side.
        QSize fitted = size.expandedTo(needed);
        const int bar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dialog);
        if (fitted.height() > room.height())
            fitted.rwidth() += bar;
        if (fitted.width() > room.width())
            fitted.rheight() += bar;
        fitted = fitted.boundedTo(room);
        // A size the form set may now be as small as the screen, or as large
        // as its scroll bars need.
        dialog->setMinimumSize(dialog->minimumSize().boundedTo(fitted));
        dialog->setMaximumSize(dialog->maximumSize().expandedTo(fitted));
        dialog->resize(fitted);
    } else if (size.width() > room.width() || size.height() > room.height()) {
        dialog->resize(size.boundedTo(room));
    }
}

// While the window system frames and places a window it may report it for
// a moment at the screen's corner, its title bar above the screen. So a
// frame found off the screen goes back to where the dialog opened, brought
// within the screen, rather than the least way in from where it seems to be.
void ScreenFitter::keepOnScreen(QDialog *dialog)
{
    const QWidget *anchor = anchorOf(dialog);
    QScreen *screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect outer = dialog->frameGeometry();
    if (available.contains(outer))
        return;
    const QVariant openedAt = dialog->property(openedAtProperty);
    const QPoint wanted = openedAt.isValid() ? openedAt.toPoint() : outer.topLeft();
    const QPoint topLeft = placeWithin(available, wanted, outer.size());
    if (topLeft == outer.topLeft())
        return;
    if (dialog->testAttribute(Qt::WA_Moved))
        dialog->move(topLeft);
    else
        moveUnasked(dialog, topLeft);
}

// The dialog's own layout, or the widgets of a form placed by hand, go into
// a scroll area that fills the dialog. Done once: the area stays, and shows
// no bars while the contents fit.
void ScreenFitter::putInScrollArea(QDialog *dialog)
{
    if (dialog->findChild<QScrollArea *>(QLatin1String(scrollAreaName), Qt::FindDirectChildrenOnly))
        return;
    auto *body = new QWidget;
    if (QLayout *layout = dialog->layout()) {
        // Takes the layout from the dialog together with its widgets.
        body->setLayout(layout);
    } else {
        const QList<QWidget *> children = dialog->findChildren<QWidget *>(QString(),
                                                                          Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (child->isWindow())
                continue;
            const bool hidden = child->isHidden();
            child->setParent(body);
            child->setHidden(hidden);
        }
        body->setMinimumSize(dialog->size());
    }
    auto *area = new QScrollArea(dialog);
    area->setObjectName(QLatin1String(scrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

void ScreenFitter::moveOntoScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QRect outer = window->frameGeometry();
    QScreen *screen = nullptr;
    int shown = -1;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *candidate : screens) {
        const QRect common = candidate->availableGeometry().intersected(outer);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > shown) {
            shown = area;
            screen = candidate;
        }
    }
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = frameOf(window);
    const QSize size = window->size()
                           .boundedTo(available.size() - frame)
                           .expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QPoint topLeft = placeWithin(available, outer.topLeft(), size + frame);
    if (topLeft != outer.topLeft())
        window->move(topLeft);
}
