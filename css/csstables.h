#ifndef CSSTABLES_H
#define CSSTABLES_H

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// The vocabulary of the help viewer's CSS subset. Each table is built once,
// on first use or before main() (whichever comes first), and never changes
// afterwards; lookups are exact and case-sensitive.
class CssTables
{
public:
    CssTables() = delete;

    static const QStringList &supportedProperties();
    static const QStringList &supportedPseudoClasses();
    static const QHash<QString, QStringList> &propertyValuePatterns();
    static const QHash<QString, QStringList> &elementAttributes();
    static const QMap<QString, QString> &namedColors();
};

#endif // CSSTABLES_H
