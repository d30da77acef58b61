#ifndef PAGEWIDTHFITTER_H
#define PAGEWIDTHFITTER_H

#include <QObject>

class QTextDocument;
class QTextEdit;

// Keeps a page's widest picture or unbreakable line within reach. Rich text
// lets such content stick out of the box it stands in, past the view's
// right edge, without widening the page, so the view would offer no
// horizontal scroll bar for it. While the view is narrower than the page
// needs, the page is laid out as wide as it needs and the view scrolls;
// otherwise it follows the view's width.
class PageWidthFitter : public QObject
{
public:
    explicit PageWidthFitter(QTextEdit *view);

    // Call after the view was given another document.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int neededWidth(const QTextDocument *document);

    QTextEdit *view;
};

#endif // PAGEWIDTHFITTER_H
