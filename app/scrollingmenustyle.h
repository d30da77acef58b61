#ifndef SCROLLINGMENUSTYLE_H
#define SCROLLINGMENUSTYLE_H

#include <QProxyStyle>

// The application's style, except that a menu taller than its screen
// scrolls. Without it Qt lays a long menu out in columns, and at a
// large scale factor the columns run off the screen's side, where their
// entries can be neither seen nor chosen.
class ScrollingMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ScrollingMenuStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

#endif // SCROLLINGMENUSTYLE_H
