#ifndef CSSRULE_H
#define CSSRULE_H

#include "cssvalue.h"

#include <QHash>
#include <QMetaType>
#include <QString>

// One selector of an accepted rule with the rule's converted declarations,
// keyed by longhand property name. A rule with a selector list yields one
// CssRule per selector, all with equal declarations.
struct CssRule
{
    QString selector;
    QHash<QString, CssValue> declarations;
};

Q_DECLARE_METATYPE(CssRule)

#endif // CSSRULE_H
