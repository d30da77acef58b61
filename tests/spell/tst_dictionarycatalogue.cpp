/*
 * Checks the dictionary catalogue against folders written here: its fixed table of known
 * dictionaries, and how dictionaryPaths and findDictionaries turn a folder's .dic and .aff files
 * into catalogue keys. Each data row of folders names the files to lay out in a temporary folder
 * and the key map expected, with each key's value being the full paths of its pair. In these rows
 * a known base name is keyed by the table's display name, an unknown one by its base name with any
 * "_utf8" ending dropped, and a key appears only when both files of its pair are there.
 */
#include "dictionarycatalogue.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using PathMap = QMap<QString, QString>;

// The catalogue built from folders made up here.
class TestDictionaryCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void knownRows();
    void folders_data();
    void folders();
    void missingFolder();
    void everyKnownPair();
};

void TestDictionaryCatalogue::knownRows()
{
    const QVector<KnownDictionary> &rows = knownDictionaries();
    // The table must hold exactly 51 rows, and every base name must end in "_utf8".
    QCOMPARE(rows.size(), 51);
    QStringList names;
    QStringList bases;
    for (const KnownDictionary &row : rows) {
        names.append(row.displayName);
        bases.append(row.baseName);
        QVERIFY2(row.baseName.endsWith(QStringLiteral("_utf8")), qPrintable(row.baseName));
    }
    // The display names must already stand in the order QStringList::sort gives, which compares
    // code units and so puts capitals before lower case.
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    // removeDuplicates returns how many entries it dropped, so zero means no base name appears
    // twice.
    QCOMPARE(bases.removeDuplicates(), 0);
    // Stored in users' settings as they stand.
    QVERIFY(names.contains(QStringLiteral("bg_BG Bulgarian/Burgaria")));
    QVERIFY(names.contains(QStringLiteral("hu_HU Hungrian/Hungary")));
    // Some display names lead to base names that are not their locale code, so lookups must go
    // through the table: German to the frami pair, Russian to the aot pair.
    QCOMPARE(rows.at(names.indexOf(QStringLiteral("de_DE German"))).baseName, QStringLiteral("de_DE_frami_utf8"));
    QCOMPARE(rows.at(names.indexOf(QStringLiteral("ru_RU Russian"))).baseName, QStringLiteral("russian_aot_utf8"));
    const QString norwegian = rows.at(names.indexOf(QStringLiteral("nb_NO Norsk bokm\u00e5l/Norway"))).displayName;
    // Index 16 is the character just after "Norsk bokm"; both checks together require the table to
    // hold it as the single code point U+00E5, in a way that UTF-8 encodes to exactly these bytes.
    QCOMPARE(norwegian.at(16), QChar(0x00e5));
    QCOMPARE(norwegian.toUtf8(), QByteArray("nb_NO Norsk bokm\xc3\xa5l/Norway"));
}

void TestDictionaryCatalogue::folders_data()
{
    QTest::addColumn<QStringList>("entries");
    // Key -> ".dic entry|.aff entry".
    QTest::addColumn<PathMap>("expected");

    const QString enUs = QStringLiteral("en_US English/United States");
    QTest::newRow("empty folder") << QStringList() << PathMap();
    QTest::newRow("known pair") << QStringList{"en_US_utf8.dic", "en_US_utf8.aff"}
                                << PathMap{{enUs, "en_US_utf8.dic|en_US_utf8.aff"}};
    // "en_US_utf8.af" does not end in ".aff", so the .dic has no partner and neither map gets a
    // key.
    QTest::newRow(".dic alone") << QStringList{"en_US_utf8.dic", "en_US_utf8.af"} << PathMap();
    QTest::newRow(".aff alone") << QStringList{"en_US_utf8.aff"} << PathMap();
    QTest::newRow("other pair") << QStringList{"nl_NL.dic", "nl_NL.aff"}
                                << PathMap{{"nl_NL", "nl_NL.dic|nl_NL.aff"}};
    // A base the table does not know keeps its name, minus the "_utf8" ending: "xx_utf8" becomes
    // "xx".
    QTest::newRow("other _utf8 pair") << QStringList{"xx_utf8.dic", "xx_utf8.aff"}
                                      << PathMap{{"xx", "xx_utf8.dic|xx_utf8.aff"}};
    // Matching against known base names compares letter case, so the upper-case form of a known
    // base is kept as an unknown name.
    QTest::newRow("letter case of a known base") << QStringList{"EN_US_UTF8.dic", "EN_US_UTF8.aff"}
                                                 << PathMap{{"EN_US_UTF8", "EN_US_UTF8.dic|EN_US_UTF8.aff"}};
    // In these two rows ".DIC" still counts as a dictionary file while ".AFF" does not, so foo.dic
    // with foo.AFF yields no key.
    QTest::newRow("upper-case .DIC") << QStringList{"foo.DIC", "foo.aff"}
                                     << PathMap{{"foo", "foo.DIC|foo.aff"}};
    QTest::newRow("upper-case .AFF") << QStringList{"foo.dic", "foo.AFF"} << PathMap();
    // Both pairs give the key "xx"; the expected map keeps the "_utf8" files for it.
    QTest::newRow("plain and _utf8 of one name") << QStringList{"xx.dic", "xx.aff", "xx_utf8.dic", "xx_utf8.aff"}
                                                 << PathMap{{"xx", "xx_utf8.dic|xx_utf8.aff"}};
    QTest::newRow("nb_NO") << QStringList{"nb_NO_utf8.dic", "nb_NO_utf8.aff"}
                           << PathMap{{QStringLiteral("nb_NO Norsk bokm\u00e5l/Norway"), "nb_NO_utf8.dic|nb_NO_utf8.aff"}};
    // Files whose names start with a dot are left out, so a hidden pair yields no key.
    QTest::newRow("hidden pair") << QStringList{".hid.dic", ".hid.aff"} << PathMap();
    // One folder can give both a known and an unknown key: the aot pair shows as "ru_RU Russian"
    // and the plain ru_RU pair as "ru_RU", while de_DE.dic without its .aff and the text file add
    // nothing.
    QTest::newRow("mixed") << QStringList{"ru_RU.dic", "ru_RU.aff", "russian_aot_utf8.dic", "russian_aot_utf8.aff",
                                          "de_DE.dic", "README.txt"}
                           << PathMap{{"ru_RU", "ru_RU.dic|ru_RU.aff"},
                                      {"ru_RU Russian", "russian_aot_utf8.dic|russian_aot_utf8.aff"}};
}

void TestDictionaryCatalogue::folders()
{
    QFETCH(QStringList, entries);
    QFETCH(PathMap, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every file gets the same stub content, so only the names decide the keys.
    for (const QString &entry : entries)
        QVERIFY(writeFile(dir.filePath(entry), "1\nword\n"));
    // The folder string ends in "/", and the expected paths below are that string joined directly
    // to the file name.
    const QString folder = dir.path() + QLatin1Char('/');

    const PathMap dicPaths = dictionaryPaths(folder, QStringLiteral(".dic"));
    const PathMap affPaths = dictionaryPaths(folder, QStringLiteral(".aff"));
    // Both maps must carry exactly the expected keys, so a half pair is absent from each.
    QCOMPARE(dicPaths.keys(), expected.keys());
    QCOMPARE(affPaths.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QStringList files = it.value().split(QLatin1Char('|'));
        QCOMPARE(dicPaths.value(it.key()), QString(folder + files.at(0)));
        QCOMPARE(affPaths.value(it.key()), QString(folder + files.at(1)));
        // Every recorded path names a file that is there.
        QVERIFY(QFileInfo(dicPaths.value(it.key())).isFile());
        QVERIFY(QFileInfo(affPaths.value(it.key())).isFile());
    }
}

void TestDictionaryCatalogue::missingFolder()
{
    QTemporaryDir dir;
    // The "gone" subfolder is never created; the empty path at the end is a second folder that
    // cannot be listed.
    const QString gone = dir.path() + QStringLiteral("/gone/");
    QVERIFY(findDictionaries(gone).isEmpty());
    QVERIFY(dictionaryPaths(gone, QStringLiteral(".dic")).isEmpty());
    QVERIFY(dictionaryPaths(gone, QStringLiteral(".aff")).isEmpty());
    QVERIFY(dictionaryPaths(QString(), QStringLiteral(".dic")).isEmpty());
}

void TestDictionaryCatalogue::everyKnownPair()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList names;
    // Every known base gets both files, so every display name should come back as a key.
    for (const KnownDictionary &row : knownDictionaries()) {
        names.append(row.displayName);
        QVERIFY(writeFile(dir.filePath(row.baseName + QStringLiteral(".dic")), "1\nword\n"));
        QVERIFY(writeFile(dir.filePath(row.baseName + QStringLiteral(".aff")), "SET UTF-8\n"));
    }
    // "Zz" is an unknown name with a capital, which the two listings place at opposite ends.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Zz.dic")), "1\nword\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Zz.aff")), "SET UTF-8\n"));
    const QString folder = dir.path() + QLatin1Char('/');

    // Listed case-insensitively ("Zz" among the z's), keyed in code unit order.
    QCOMPARE(findDictionaries(folder).last(), QStringLiteral("Zz"));
    const PathMap dicPaths = dictionaryPaths(folder, QStringLiteral(".dic"));
    names.append(QStringLiteral("Zz"));
    names.sort();
    QCOMPARE(dicPaths.keys(), names);
    // QMap orders keys by code unit, so "Zz" comes before every display name in the table, which
    // all start with a lower-case letter.
    QCOMPARE(dicPaths.firstKey(), QStringLiteral("Zz"));
}

TESSORA_TEST(TestDictionaryCatalogue)
#include "tst_dictionarycatalogue.moc"
