/*
 * Sets the pointer shape on each mouse move over the tree from the item under it, after the base
 * class has handled the move.
 */
#include "tessoraindextreewidget.h"

#include <QMouseEvent>

TessoraIndexTreeWidget::TessoraIndexTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    // Without mouse tracking, move events arrive only while a button is held, so the pointer would
    // not change on hover.
    setAttribute(Qt::WA_MouseTracking);
}

TessoraIndexTreeWidget::~TessoraIndexTreeWidget() = default;

void TessoraIndexTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    const QTreeWidgetItem *item = itemAt(event->pos());
    setCursor(item && item->parent() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
