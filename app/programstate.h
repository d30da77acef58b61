#ifndef PROGRAMSTATE_H
#define PROGRAMSTATE_H

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QTextCharFormat>

// Objects shared by the whole program. They are built before main() runs, in
// the order listed, all in one translation unit, so their construction order
// is fixed; none is ever written to the settings.

extern const QString programVersion;
extern const QString settingsOrganization;
extern const QString settingsDomain;
extern const QString settingsApplication;
extern const QString recentFilesKey;
extern const QString feedbackUrl;
extern const QString videoTutorialUrl;
extern const QString helpArchivePath;
extern const QString shopUrl;
extern const QString updateUrl;

// Codec of the open document's last successful read; "NONE" when the document
// was not read from a file.
extern QByteArray lastReadCodec;

// Settings group names by key: "mainwindow", "fontbase" and "printOptions" (stored as "print").
extern const QHash<QString, QString> settingsGroups;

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

// Cleared for the rest of the process once the user asks to always follow a
// byte order mark.
extern bool showBomDialog;

#endif // PROGRAMSTATE_H
