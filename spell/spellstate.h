#ifndef SPELLSTATE_H
#define SPELLSTATE_H

#include <QMap>
#include <QString>
#include <QTextCharFormat>

// The spell checking objects shared by the whole program: where the
// dictionaries and the user's own word list are, and the marks of the
// checks. Built before main() runs, in the order listed, all in one
// translation unit; none is ever written to the settings.

extern const QString userDataFolder;
extern const QString defaultDictionaryName;
// The two pseudo-dictionaries of the dictionary menu.
extern const QString userDictionaryName;
extern const QString html5DictionaryName;
// Dictionary display name to .dic / .aff path, from one scan of the dictionary folder.
extern QMap<QString, QString> dictionaryDicPaths;
extern QMap<QString, QString> dictionaryAffPaths;
extern const QString userDictionaryPath;
// Marks of a misspelled word (red spell-check underline) and of HTML5 markup
// that the whole-document check finds left open (pink background).
extern QTextCharFormat misspelledFormat;
extern QTextCharFormat currentWordFormat;

#endif // SPELLSTATE_H
