#ifndef CHARACTERTESTSUPPORT_H
#define CHARACTERTESTSUPPORT_H

#include <QFont>
#include <QFontDatabase>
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

#endif // CHARACTERTESTSUPPORT_H
