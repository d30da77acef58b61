/*
 * Gives each shared constant its value: the program version, the names the settings store is filed
 * under, web and help locations, and the table of settings groups.
 */
#include "programstate.h"

// Keep this file the only definition site: the order below is the order of
// construction.

const QString programVersion = QStringLiteral("1.01");
const QString settingsOrganization = QStringLiteral("Tessora");
const QString settingsDomain = QStringLiteral("tessora.example");
const QString settingsApplication = QStringLiteral("TessoraTextEditor");
const QString recentFilesKey = QStringLiteral("recentFiles");
const QString feedbackUrl = QStringLiteral("https://tessora.example/feedback");
const QString videoTutorialUrl = QStringLiteral("https://tessora.example/video-tutorial");
// The ":/" prefix makes this a path inside Qt's resource system, not on disk.
const QString helpArchivePath = QStringLiteral(":/TextData/Edit_Help_1.0.zip");
const QString shopUrl = QStringLiteral("https://tessora.example/shop");
const QString updateUrl = QStringLiteral("https://tessora.example/download");

// A lookup by key gets the stored group name; only "printOptions" is stored under another name,
// and value() gives an empty string for any key not listed.
const QHash<QString, QString> settingsGroups = {
    {QStringLiteral("mainwindow"), QStringLiteral("mainwindow")},
    {QStringLiteral("fontbase"), QStringLiteral("fontbase")},
    {QStringLiteral("printOptions"), QStringLiteral("print")},
};
