#ifndef DICTIONARYCATALOGUE_H
#define DICTIONARYCATALOGUE_H

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The Hunspell dictionaries the editor offers: the .dic/.aff pairs of one
// folder, each under its display name. The display names are what the user
// sees in the Select Dictionary menu and what the "dictionaries" setting
// stores, so they must never change once released (hence "Burgaria" and
// "Hungrian").

struct KnownDictionary
{
    QString displayName;
    QString baseName;
};

// The 51 pairs that have a display name of their own, in display-name order.
const QVector<KnownDictionary> &knownDictionaries();

// Base names of the folder's pairs: every entry ending in ".dic" (any letter
// case) that has an entry of the same base name ending in ".aff" (exactly),
// in the folder's listing order, sorted by name ignoring case. Empty for a
// missing or unreadable folder.
QStringList findDictionaries(const QString &folder);

// Display name to the path of each pair's file with `extension` (".dic" or
// ".aff"). Known pairs go under their display name, any other under its base
// name less a trailing "_utf8". `folder` ends in "/".
QMap<QString, QString> dictionaryPaths(const QString &folder, const QString &extension);

#endif // DICTIONARYCATALOGUE_H
