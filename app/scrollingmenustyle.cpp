/*
 * Turns the scrollable-menu hint on and hands every other hint to the proxied base style.
 */
#include "scrollingmenustyle.h"

ScrollingMenuStyle::ScrollingMenuStyle() = default;

int ScrollingMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    if (hint == SH_Menu_Scrollable)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
