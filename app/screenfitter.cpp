#include "screenfitter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr char scrollAreaName[] = "screenFitterScrollArea";

// The window a dialog opens over: the one it belongs to, else the active
// one, as the dialog places itself over that one.
const QWidget *anchorOf(const QWidget *dialog)
{
    const QWidget *anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!anchor)
        anchor = QApplication::activeWindow();
    return anchor ? anchor : dialog;
}

QSize frameOf(const QWidget *window)
{
    return (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
}

// The title bar and borders. The window system puts them on as a window is
// first shown; until then, those of the window it opens over tell.
QSize frameExtent(const QWidget *window, const QWidget *anchor)
{
    const QSize own = frameOf(window);
    return own.isNull() ? frameOf(anchor) : own;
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

} // namespace

ScreenFitter::ScreenFitter(QObject *parent)
    : QObject(parent)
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
        || event->spontaneous() || !target->isWidgetType())
        return false;
    // A message box sizes itself for its screen whenever its layout changes,
    // from its own layout: one put in a scroll area would shrink to the area.
    auto *dialog = qobject_cast<QDialog *>(target);
    if (!dialog || !dialog->isWindow() || qobject_cast<QMessageBox *>(dialog))
        return false;
    if (type == QEvent::Show) {
        // A dialog without a parent would centre itself on the screen,
        // wherever the window it is about may be.
        if (!dialog->parentWidget() && !dialog->testAttribute(Qt::WA_Moved))
            centreOverAnchor(dialog);
        // Before the dialog places itself: it then centres the size given
        // here, within the screen. One that was placed already is moved.
        fit(dialog, dialog->testAttribute(Qt::WA_Moved));
        // Its place is checked again once it is shown: the dialog places
        // itself by a guess at its frame, over a window that may reach past
        // the screen's edge.
        fitLater(dialog);
    } else if (dialog->isVisible()) {
        // Its contents grown (a part switched on, more options shown): the
        // layout would make it larger than the screen, or squeeze text that
        // wraps into the window. Fitted once the layout is done with them.
        fitLater(dialog);
    }
    return false;
}

// Placed as a dialog places itself over its parent. The place is no choice
// of the user's: shown again, the dialog is centred again.
void ScreenFitter::centreOverAnchor(QDialog *dialog)
{
    const QWidget *anchor = anchorOf(dialog);
    if (anchor == dialog || !anchor->isVisible() || anchor->isMinimized())
        return;
    const QSize outer = dialog->size() + frameExtent(dialog, anchor);
    QPoint topLeft = anchor->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Until the window system has framed the dialog, a move places its
    // inside, below the title bar that the frame then adds.
    if (frameOf(dialog).isNull())
        topLeft += anchor->geometry().topLeft() - anchor->frameGeometry().topLeft();
    dialog->move(topLeft);
    const QPointer<QDialog> later(dialog);
    QMetaObject::invokeMethod(
        this,
        [later] {
            if (later)
                later->setAttribute(Qt::WA_Moved, false);
        },
        Qt::QueuedConnection);
}

void ScreenFitter::fitLater(QDialog *dialog)
{
    const QPointer<QDialog> later(dialog);
    QMetaObject::invokeMethod(
        this,
        [later] {
            if (later && later->isVisible())
                fit(later, true);
        },
        Qt::QueuedConnection);
}

void ScreenFitter::fit(QDialog *dialog, bool place)
{
    const QWidget *anchor = anchorOf(dialog);
    QScreen *screen = anchor->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - frameExtent(dialog, anchor);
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
    if (place) {
        const QRect outer = dialog->frameGeometry();
        const QPoint topLeft = placeWithin(available, outer.topLeft(), outer.size());
        if (topLeft != outer.topLeft())
            dialog->move(topLeft);
    }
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
