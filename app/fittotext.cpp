/*
 * Grows a dialog to the size its layout needs, never shrinking it.
 */
#include "fittotext.h"

#include <QLayout>
#include <QWidget>

void fitToText(QWidget *dialog)
{
    QLayout *layout = dialog->layout();
    if (!layout)
        return;
    layout->activate();
    const int width = qMax(dialog->width(), layout->totalSizeHint().width());
    // At a given width, wrapped labels can need more height than the plain size hint gives.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalSizeHint().height();
    dialog->resize(width, qMax(dialog->height(), height));
}
