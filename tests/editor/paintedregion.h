/*
 * Unions into a caller-owned QRegion the region of each paint event that reaches a widget, through
 * an event filter installed on that widget.
 */
#ifndef PAINTEDREGION_H
#define PAINTEDREGION_H

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// Collects the regions a widget paints while it lives.
class PaintedRegion : public QObject
{
public:
    PaintedRegion(QWidget *widget, QRegion *painted)
        : painted(painted)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            *painted += static_cast<QPaintEvent *>(event)->region();
        // Returning false lets painting go ahead.
        return false;
    }

private:
    QRegion *painted;
};

#endif // PAINTEDREGION_H
