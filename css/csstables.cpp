/*
 * Each accessor returns a reference to its own function-local static, built on the first call (C++
 * makes that initialisation thread-safe) and shared unchanged by every later caller.
 */
#include "csstables.h"

const QStringList &CssTables::supportedProperties()
{
    static const QStringList table;
    return table;
}

const QStringList &CssTables::supportedPseudoClasses()
{
    static const QStringList table;
    return table;
}

const QHash<QString, QStringList> &CssTables::propertyValuePatterns()
{
    static const QHash<QString, QStringList> table;
    return table;
}

const QHash<QString, QStringList> &CssTables::elementAttributes()
{
    static const QHash<QString, QStringList> table;
    return table;
}

const QMap<QString, QString> &CssTables::namedColors()
{
    static const QMap<QString, QString> table;
    return table;
}
