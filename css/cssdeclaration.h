#ifndef CSSDECLARATION_H
#define CSSDECLARATION_H

#include <QMetaType>
#include <QString>

// One declaration of a style rule as it was written, before its value is
// checked: the property lower-cased but not trimmed, the value untouched.
struct CssDeclaration
{
    QString property;
    QString value;
};

Q_DECLARE_METATYPE(CssDeclaration)

#endif // CSSDECLARATION_H
