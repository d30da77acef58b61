#ifndef TESSORAINDEXTREEWIDGET_H
#define TESSORAINDEXTREEWIDGET_H

#include <QTreeWidget>

// The tree of the index and search panes: the pointer becomes a pointing
// hand over the items that lead to a page (child items) and stays an arrow
// over the top-level items and empty space.
class TessoraIndexTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TessoraIndexTreeWidget(QWidget *parent = nullptr);
    ~TessoraIndexTreeWidget() override;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

#endif // TESSORAINDEXTREEWIDGET_H
