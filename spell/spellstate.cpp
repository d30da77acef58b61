#include "spellstate.h"

#include "dictionarycatalogue.h"
#include "platform.h"

#include <QBrush>
#include <QColor>

// Keep this file the only definition site: the order below is the order of
// construction, and userDictionaryPath depends on userDataFolder.

const QString userDataFolder = Platform::userDataFolder();
const QString defaultDictionaryName = QStringLiteral("en_US English/United States");
const QString userDictionaryName = QStringLiteral("User Dictionary");
const QString html5DictionaryName = QStringLiteral("HTML5");
// Each map scans the dictionary folder on its own; both see the same pairs
// unless the folder changes between the two scans.
QMap<QString, QString> dictionaryDicPaths =
    dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".dic"));
QMap<QString, QString> dictionaryAffPaths =
    dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".aff"));
const QString userDictionaryPath = userDataFolder + QStringLiteral("/userDict.dic");
QTextCharFormat misspelledFormat = [] {
    QTextCharFormat format;
    format.setUnderlineColor(QColor(QStringLiteral("red")));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    return format;
}();
QTextCharFormat currentWordFormat = [] {
    QTextCharFormat format;
    format.setBackground(QBrush(QColor(QStringLiteral("#ffc0c0"))));
    format.setForeground(QBrush(QColor(QStringLiteral("black"))));
    return format;
}();
