#ifndef SYSTEMPATHS_H
#define SYSTEMPATHS_H

#include <QString>

// Where the system keeps the data files that tests and benchmarks use as
// fixtures and oracles: Debian's places by default. Each can be moved with an
// environment variable, for a system that keeps them elsewhere; every other
// place follows TESSORA_SYSTEM_SHARE, the folder they all lie under.
namespace SystemPaths {

// The folder of shared data, /usr/share (TESSORA_SYSTEM_SHARE), or a file or
// folder under it.
QString share(const QString &relative = QString());

// The Hunspell dictionary pairs, <share>/hunspell (TESSORA_HUNSPELL_FOLDER);
// with a base name ("en_US"), the pair's path without its extension.
QString hunspellFolder();
QString hunspellDictionary(const QString &baseName);

// The word lists, <share>/dict (TESSORA_WORD_LISTS); with a name, that list
// ("words", "american-english").
QString wordLists();
QString wordList(const QString &name = QStringLiteral("words"));

// The Unicode character database, <share>/unicode (TESSORA_UNICODE_DATA); with
// a name, that file ("Blocks.txt").
QString unicodeData(const QString &name = QString());

// Qt's HTML documentation, <share>/qt5/doc (TESSORA_QT_DOCS); with a relative
// path, that page.
QString qtDocs(const QString &relative = QString());

} // namespace SystemPaths

#endif // SYSTEMPATHS_H
