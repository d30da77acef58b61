/*
 * Runs scripts/link-dictionaries.sh and reads what it links through the catalogue. debianNames
 * builds a system folder of fake dictionary pairs, symlinks and French affix headers in a
 * temporary folder, runs the script twice with HUNSPELL_FOLDER and XDG_DATA_HOME pointed at
 * temporary folders, and compares the keys dictionaryPaths finds in the link folder with the names
 * expected. freshStartMenu runs the script over the machine's own dictionaries, then starts a
 * separate probe program and compares the menu entries it prints, and those it marks on, with what
 * the installed packages call for. Both go through linkDictionaries, which waits on the script for
 * at most the test budget.
 */
#include "dictionarycatalogue.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The run command's link script: the names it gives Debian's dictionaries
// are the ones the catalogue knows, and a fresh start lists them.
class TestLinkDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void debianNames_data();
    void debianNames();
    void freshStartMenu();
};

namespace {

QString sourceDir()
{
    // An empty or unset TESSORA_SOURCE_DIR falls back to the folder compiled in as
    // TESSORA_SOURCE_DIR_DEFAULT.
    const QString fromCtest = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    return fromCtest.isEmpty() ? QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT) : fromCtest;
}

// Runs the link script; an empty `systemFolder` leaves the script's default.
bool linkDictionaries(const QString &systemFolder, const QString &dataHome)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!systemFolder.isEmpty())
        environment.insert(QStringLiteral("HUNSPELL_FOLDER"), systemFolder);
    // XDG_DATA_HOME is set in every call, and linkFolder builds the link folder from that same
    // value.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    script.setProcessEnvironment(environment);
    // The script is run through sh with no arguments; the environment alone tells it where to read
    // and where to link.
    script.start(QStringLiteral("sh"), {sourceDir() + QStringLiteral("/scripts/link-dictionaries.sh")});
    // A script that runs past the budget, crashes or exits non-zero all give false.
    return script.waitForFinished(TestBudget::milliseconds()) && script.exitStatus() == QProcess::NormalExit
           && script.exitCode() == 0;
}

QString linkFolder(const QString &dataHome)
{
    // The trailing "/" lets this string go straight to dictionaryPaths, whose keys are compared
    // below.
    return dataHome + QStringLiteral("/Tessora/TextEditor/DICT/");
}

bool isInstalled(const QString &package)
{
    QProcess query;
    query.start(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package});
    // Only a status string ending in "ok installed" counts; a timeout, no output or any other
    // status gives false.
    return query.waitForFinished(TestBudget::milliseconds()) && query.readAllStandardOutput().endsWith("ok installed");
}

} // namespace

void TestLinkDictionaries::debianNames_data()
{
    // System pairs ("name" a file pair, "alias>name" a link to one, "name:title"
    // a French affix file with that title line) -> the catalogue's keys.
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QStringList>("keys");

    // All five English regions are known names; the expected keys are listed in QMap's code-unit
    // order, as dictionaryPaths returns them.
    QTest::newRow("English") << QStringList{"en_US", "en_GB", "en_AU", "en_CA", "en_ZA"}
        << QStringList{"en_AU English/Australia", "en_CA English/Canada", "en_GB English/Great Britain",
                       "en_US English/United States", "en_ZA English/South Africa"};
    // Some system names are linked under a different locale: "es" ends up as es_ANY and "ko" as
    // ko_KR.
    QTest::newRow("named apart") << QStringList{"de_DE", "ru_RU", "tr_TR", "ar", "la", "es", "ko"}
        << QStringList{"ar Arabic", "de_DE German", "es_ANY Spanish/Generic", "ko_KR Korean/Korea(republic)",
                       "la Latin", "ru_RU Russian", "tr_TR Turkish/Turkey"};
    // With both German pairs present a single key results, under the catalogue's German name.
    QTest::newRow("frami before plain German") << QStringList{"de_DE", "de_DE_frami"}
        << QStringList{"de_DE German"};
    // "de_AT>de_DE" makes de_AT.dic and de_AT.aff symlinks to de_DE's files; pairs that are links
    // add no key of their own.
    QTest::newRow("regional aliases") << QStringList{"de_DE", "de_AT>de_DE", "de_CH>de_DE", "es_ES", "es_MX>es_ES"}
        << QStringList{"de_DE German", "es_ES Spanish/Spain"};
    // Names the catalogue does not know are linked under their own system names.
    QTest::newRow("unknown names kept") << QStringList{"pl_PL", "es_US", "nl"}
        << QStringList{"es_US", "nl", "pl_PL"};
    QTest::newRow("Norwegian") << QStringList{"nb_NO", "nn_NO"}
        << QStringList{QStringLiteral("nb_NO Norsk bokm\u00e5l/Norway"), "nn_NO Norsk nynorsk/Norway"};
    // The four French variants differ only in the title written into the affix file's header; each
    // row has fr plus two regional links to it, and expects the one key for that title, which is
    // also the row's name.
    for (const auto &variant : {std::make_pair("CLASSIQUE", "fr French/Classique"),
                                std::make_pair("MODERNE", "fr French/Moderne"),
                                std::make_pair("R\u00c9FORME 1990", "fr French/Reforme1990"),
                                std::make_pair("TOUTES VARIANTES", "fr French/Toutes Variantes")}) {
        QTest::newRow(variant.second)
            << QStringList{QStringLiteral("fr:") + QString::fromUtf8(variant.first), "fr_FR>fr", "fr_BE>fr"}
            << QStringList{variant.second};
    }
}

void TestLinkDictionaries::debianNames()
{
    QFETCH(QStringList, system);
    QFETCH(QStringList, keys);

    QTemporaryDir systemDir;
    QTemporaryDir dataHome;
    QVERIFY(systemDir.isValid() && dataHome.isValid());
    for (const QString &entry : system) {
        // An entry is split on ">" and ":", and a missing separator gives an empty part:
        // "de_AT>de_DE" gives name de_AT and target de_DE, "fr:MODERNE" gives name fr and title
        // MODERNE, "pl_PL" gives the name alone.
        const QString name = entry.section(QLatin1Char('>'), 0, 0).section(QLatin1Char(':'), 0, 0);
        const QString aliasOf = entry.section(QLatin1Char('>'), 1);
        const QString title = entry.section(QLatin1Char(':'), 1);
        for (const QString &extension : {QStringLiteral(".dic"), QStringLiteral(".aff")}) {
            const QString path = systemDir.filePath(name + extension);
            if (!aliasOf.isEmpty()) {
                // The link target is a bare file name, so it resolves inside the same system
                // folder.
                QVERIFY(QFile::link(aliasOf + extension, path));
                continue;
            }
            // Each .dic holds a count of one and the entry's name as its word; each .aff gets the
            // French header line with the entry's title, empty when the entry has none, then SET
            // UTF-8.
            QByteArray content = "1\n" + name.toUtf8() + "\n";
            if (extension == QLatin1String(".aff")) {
                content = "# AFFIXES DU DICTIONNAIRE ORTHOGRAPHIQUE FRAN\xc3\x87" "AIS \xe2\x80\x9c"
                          + title.toUtf8() + "\xe2\x80\x9d v7.0\nSET UTF-8\n";
            }
            QVERIFY(writeFile(path, content));
        }
    }
    // The script reads the system folder given here instead of its default.
    QVERIFY(linkDictionaries(systemDir.path(), dataHome.path()));
    // Running it again changes nothing.
    QVERIFY(linkDictionaries(systemDir.path(), dataHome.path()));

    const QString folder = linkFolder(dataHome.path());
    const QMap<QString, QString> dicPaths = dictionaryPaths(folder, QStringLiteral(".dic"));
    QCOMPARE(dicPaths.keys(), keys);
    QCOMPARE(dictionaryPaths(folder, QStringLiteral(".aff")).keys(), keys);
    // Exactly two files per key must be in the link folder after both runs, so aliases and
    // superseded pairs such as plain de_DE leave nothing behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2 * keys.size());
}

void TestLinkDictionaries::freshStartMenu()
{
    // The run command links into the user's data folder, which is this test's own.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The link folder under this data home is removed and rebuilt, so the check refuses to run
    // unless XDG_DATA_HOME lies under the temporary folder.
    QVERIFY2(dataHome.startsWith(QDir::tempPath()), "run through tests/run-isolated.sh");
    QDir(linkFolder(dataHome)).removeRecursively();
    // The empty system folder leaves HUNSPELL_FOLDER unset, so the script links from its own
    // default folder.
    QVERIFY(linkDictionaries(QString(), dataHome));

    // Debian's packages of this machine, and the names they should show under.
    const QList<QPair<bool, QString>> installed = {
        {hasSystemDictionary(QStringLiteral("en_US")), "en_US English/United States"},
        {hasSystemDictionary(QStringLiteral("de_DE")), "de_DE German"},
        {hasSystemDictionary(QStringLiteral("ru_RU")), "ru_RU Russian"},
        {hasSystemDictionary(QStringLiteral("pl_PL")), "pl_PL"},
        {isInstalled(QStringLiteral("hunspell-fr-classical")), "fr French/Classique"},
        {isInstalled(QStringLiteral("hunspell-fr-modern")), "fr French/Moderne"},
        {isInstalled(QStringLiteral("hunspell-fr-revised")), "fr French/Reforme1990"},
        {isInstalled(QStringLiteral("hunspell-fr-comprehensive")), "fr French/Toutes Variantes"},
    };
    QStringList expected;
    for (const auto &dictionary : installed) {
        if (dictionary.first)
            expected.append(dictionary.second);
    }
    // Only dictionaries present on this machine are expected, and en_US must be among them for the
    // test to mean anything.
    QVERIFY2(expected.contains(QStringLiteral("en_US English/United States")), "hunspell-en-us is not installed");
    expected.sort();
    // The expected menu: "User Dictionary" first, the linked dictionaries sorted, then "HTML5" and
    // "CLOSE DICTIONARIES" last.
    expected.prepend(QStringLiteral("User Dictionary"));
    expected << QStringLiteral("HTML5") << QStringLiteral("CLOSE DICTIONARIES");

    QProcess probe;
    // DICTIONARYMENU_PROBE names a program started as a separate process with this process's
    // environment, and so reads the link folder just rebuilt.
    probe.start(QStringLiteral(DICTIONARYMENU_PROBE), QStringList());
    QVERIFY(probe.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(probe.exitCode(), 0);
    QStringList entries;
    QStringList on;
    // Each output line gives an entry's text up to its first tab; a line ending in a tab and "on"
    // marks that entry as switched on.
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        entries.append(line.section(u'\t', 0, 0));
        if (line.endsWith(QStringLiteral("\ton")))
            on.append(entries.last());
    }
    QCOMPARE(entries, expected);
    // A first start switches on the user dictionary and American English.
    QCOMPARE(on, QStringList({"User Dictionary", "en_US English/United States"}));
}

TESSORA_TEST(TestLinkDictionaries)
#include "tst_linkdictionaries.moc"
