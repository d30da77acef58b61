#ifndef CHARACTERTESTSUPPORT_H
#define CHARACTERTESTSUPPORT_H

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QStringList>
#include <QtTest>

// The family of the fixture font gridtest.ttf, whose character map holds
// exactly U+003C, U+0041, U+2190, U+D7FE, U+D7FF and U+E000; a font with a known map
// makes "supported" independent of the fonts a machine has.
inline QString gridTestFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(CHARACTERS_FIXTURES "/gridtest.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qFatal("cannot load the fixture font gridtest.ttf");
        return families.first();
    }();
    return family;
}

inline QFont gridTestFont(int pointSize = 12)
{
    QFont font(gridTestFamily());
    font.setPointSize(pointSize);
    return font;
}

// The tool tip of a grid cell, for the code point written as the Unicode
// data files write it (four or more upper-case hexadecimal digits).
inline QString cellToolTip(const QString &hexDigits)
{
    return QStringLiteral("<p style=\"font-size:12pt;font-weight:bold;\">Unicode Value: 0x")
        + hexDigits + QStringLiteral("</p>");
}

// The texts of a menu's entries, in their order.
inline QStringList menuTexts(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    return entries;
}

// A submenu of reference names gets its entries as it opens.
inline QMenu *openedMenu(QMenu *menu)
{
    emit menu->aboutToShow();
    return menu;
}

#endif // CHARACTERTESTSUPPORT_H
