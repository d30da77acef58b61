#include "programstate.h"

#include "dictionarycatalogue.h"
#include "platform.h"

// Keep this file the only definition site: the order below is the order of
// construction, and userDictionaryPath depends on userDataFolder.

const QString programVersion = QStringLiteral("1.01");
const QString settingsOrganization = QStringLiteral("Tessora");
const QString settingsDomain = QStringLiteral("tessora.example");
const QString settingsApplication = QStringLiteral("TessoraTextEditor");
const QString recentFilesKey = QStringLiteral("recentFiles");
const QString feedbackUrl = QStringLiteral("https://tessora.example/feedback");
const QString videoTutorialUrl = QStringLiteral("https://tessora.example/video-tutorial");
const QString helpArchivePath = QStringLiteral(":/TextData/Edit_Help_1.0.zip");
const QString shopUrl = QStringLiteral("https://tessora.example/shop");
const QString updateUrl = QStringLiteral("https://tessora.example/download");

QByteArray lastReadCodec = QByteArrayLiteral("NONE");

const QHash<QString, QString> settingsGroups = {
    {QStringLiteral("mainwindow"), QStringLiteral("mainwindow")},
    {QStringLiteral("fontbase"), QStringLiteral("fontbase")},
    {QStringLiteral("printOptions"), QStringLiteral("print")},
};

const QString userDataFolder = Platform::userDataFolder();
const QString defaultDictionaryName = QStringLiteral("en_US English/United States");
// Each map scans the dictionary folder on its own; both see the same pairs
// unless the folder changes between the two scans.
QMap<QString, QString> dictionaryDicPaths =
    dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".dic"));
QMap<QString, QString> dictionaryAffPaths =
    dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".aff"));
const QString userDictionaryPath = userDataFolder + QStringLiteral("/userDict.dic");
QTextCharFormat misspelledFormat;
QTextCharFormat currentWordFormat;

bool showBomDialog = true;
