#ifndef PROGRAMSTATE_H
#define PROGRAMSTATE_H

#include "readstate.h"
#include "spellstate.h"

#include <QHash>
#include <QString>

// Objects shared by the whole program. They are built before main() runs, in
// the order listed, all in one translation unit, so their construction order
// is fixed; none is ever written to the settings. The reader's state and the
// spell checking objects live in their own areas; this header brings them in
// for the application, which uses all of them.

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

// Settings group names by key: "mainwindow", "fontbase" and "printOptions" (stored as "print").
extern const QHash<QString, QString> settingsGroups;

#endif // PROGRAMSTATE_H
