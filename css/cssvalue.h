#ifndef CSSVALUE_H
#define CSSVALUE_H

#include <QMetaType>
#include <QString>
#include <QVariant>

// One converted declaration value. The renderer compares `kind` as a plain
// integer, so the codes are fixed (3 is unused on purpose).
struct CssValue
{
    enum Kind {
        Text = 0,
        Color = 1,
        Number = 2,
        Url = 4,
        FontFamilyList = 5
    };

    QString property;
    int kind = Text;
    QVariant value;
};

Q_DECLARE_METATYPE(CssValue)

#endif // CSSVALUE_H
