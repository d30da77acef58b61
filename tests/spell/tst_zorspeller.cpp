/*
 * Tests the speller wrapper over Hunspell, using the system's en_US pair and small pairs written
 * into a temporary folder. initTestCase requires that folder and the en_US pair and builds one
 * shared speller, which only acceptsAndSuggests uses; every other test builds its own speller, so
 * its lookupCount starts at zero. lookupCount counts real Hunspell lookups, which lets the tests
 * show when a verdict comes from the cache, when a word is refused before Hunspell sees it, and
 * when addWord clears the cache. Fixture pairs go through writePair into the scratch folder, which
 * lasts as long as the test object, so files a _data function writes are still there when its test
 * function runs.
 */
#include "dictionarycatalogue.h"
#include "spelltestsupport.h"
#include "scriptcoverage.h"
#include "testregistry.h"
#include "zorspeller.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

// The wrapper on Debian's en_US pair and on small dictionaries written here.
class TestZORSpeller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acceptsAndSuggests();
    void fromTheCatalogue();
    void sameWordAsksOnce();
    void surrogatesNeverReachHunspell_data();
    void surrogatesNeverReachHunspell();
    void emptyWordRightAfterConstruction();
    void addAndRemoveWords();
    void brokenPairRejectsEverything_data();
    void brokenPairRejectsEverything();
    void roughWordCountLoads();
    void declaredEncoding_data();
    void declaredEncoding();
    void unencodableWordIsRejected();
    void scriptsOfItsWords_data();
    void scriptsOfItsWords();

private:
    // Joins the system dictionary folder, the base name en_US and `extension`, which must carry
    // its own leading dot.
    QString enUs(const QString &extension) const;
    // Writes a pair `name`.aff / `name`.dic into the scratch folder.
    void writePair(const QString &name, const QByteArray &aff, const QByteArray &dic);
    // Names a file inside the scratch folder; nothing is created here.
    QString scratchPath(const QString &name) const { return scratch.filePath(name); }

    // Shared by every test function and row, so a pair written under a name already used replaces
    // the earlier files.
    QTemporaryDir scratch;
    // Stays null if initTestCase fails before its last line.
    std::unique_ptr<ZORSpeller> english;
};

QString TestZORSpeller::enUs(const QString &extension) const
{
    return systemDictionaryFolder() + QStringLiteral("en_US") + extension;
}

void TestZORSpeller::writePair(const QString &name, const QByteArray &aff, const QByteArray &dic)
{
    // A failed QVERIFY returns only from writePair; the caller keeps running, but the test is
    // already marked failed.
    QVERIFY(writeFile(scratchPath(name + QStringLiteral(".aff")), aff));
    QVERIFY(writeFile(scratchPath(name + QStringLiteral(".dic")), dic));
}

void TestZORSpeller::initTestCase()
{
    QVERIFY(scratch.isValid());
    QVERIFY2(hasSystemDictionary(QStringLiteral("en_US")), "hunspell-en-us is not installed");
    // Loading the full system pair once here keeps acceptsAndSuggests from paying for it again.
    english = std::make_unique<ZORSpeller>(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
}

void TestZORSpeller::acceptsAndSuggests()
{
    // The encoding is reported as the affix file declares it.
    QCOMPARE(english->encoding(), QStringLiteral("UTF-8"));
    QVERIFY(english->isCorrect(QStringLiteral("hello")));
    QVERIFY(!english->isCorrect(QStringLiteral("helo")));
    const QStringList suggestions = english->suggest(QStringLiteral("helo"));
    QVERIFY2(suggestions.contains(QStringLiteral("hello")), qPrintable(suggestions.join(u',')));
    // Suggestions are capped; 15 is the most this test allows.
    QVERIFY(suggestions.size() <= 15);
    // The typographic apostrophe travels as UTF-8 (the affix file maps it).
    QVERIFY(english->isCorrect(QStringLiteral("isn\u2019t")));
    QVERIFY(!english->isCorrect(QStringLiteral("isn\u2018t")));
    // A correct word still gets suggestions, so suggest does not stop at the verdict.
    QVERIFY(english->suggest(QStringLiteral("hello")).contains(QStringLiteral("hell")));
    // A word without any candidate gives an empty list.
    QVERIFY(english->suggest(QStringLiteral("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq")).isEmpty());
}

void TestZORSpeller::fromTheCatalogue()
{
    // Debian's pair linked in under the catalogue's base name, as the run
    // command does.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Symbolic links give the catalogue the system files under the base name en_US_utf8 without
    // copying them.
    for (const QString &extension : {QStringLiteral(".aff"), QStringLiteral(".dic")})
        QVERIFY(QFile::link(enUs(extension), folder.filePath(QStringLiteral("en_US_utf8") + extension)));
    const QString path = folder.path() + QLatin1Char('/');
    const QString name = QStringLiteral("en_US English/United States");
    const QMap<QString, QString> affPaths = dictionaryPaths(path, QStringLiteral(".aff"));
    const QMap<QString, QString> dicPaths = dictionaryPaths(path, QStringLiteral(".dic"));
    // Exactly one name appears, so the _utf8 suffix is dropped and the .aff and .dic map to the
    // same key.
    QCOMPARE(dicPaths.keys(), QStringList{name});

    ZORSpeller speller(affPaths.value(name), dicPaths.value(name));
    QVERIFY(speller.isCorrect(QStringLiteral("hello")));
    QVERIFY(!speller.isCorrect(QStringLiteral("helo")));
    const QStringList suggestions = speller.suggest(QStringLiteral("helo"));
    QVERIFY(suggestions.contains(QStringLiteral("hello")));
    QVERIFY(suggestions.size() <= 15);
}

void TestZORSpeller::sameWordAsksOnce()
{
    ZORSpeller speller(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
    // A fresh speller is used because the shared one has already counted lookups in earlier tests.
    QCOMPARE(speller.lookupCount(), 0);
    QVERIFY(speller.isCorrect(QStringLiteral("Paris")));
    QVERIFY(speller.isCorrect(QStringLiteral("Paris")));
    QVERIFY(!speller.isCompound(QStringLiteral("Paris")));
    QVERIFY(!speller.hasInitialCapital(QStringLiteral("Paris")));
    // Trace: first isCorrect("Paris") looks up (count 1); the second isCorrect and both flag
    // queries reuse that verdict.
    QCOMPARE(speller.lookupCount(), 1);
    // Suggestions are never served from the cache, nor do they disturb it.
    speller.suggest(QStringLiteral("Pariss"));
    QVERIFY(speller.isCorrect(QStringLiteral("Paris")));
    QCOMPARE(speller.lookupCount(), 1);

    // The key is case-sensitive.
    QVERIFY(speller.isCorrect(QStringLiteral("hello")));
    QVERIFY(speller.isCorrect(QStringLiteral("Hello")));
    // "hello" and "Hello" are separate keys, taking the count from 1 to 3.
    QCOMPARE(speller.lookupCount(), 3);
    // A rejected word is remembered too.
    QVERIFY(!speller.isCorrect(QStringLiteral("helo")));
    QVERIFY(!speller.isCorrect(QStringLiteral("helo")));
    QCOMPARE(speller.lookupCount(), 4);
    // The flags come with the same single lookup: "10th" is a compound.
    QVERIFY(speller.isCompound(QStringLiteral("10th")));
    QVERIFY(speller.isCorrect(QStringLiteral("10th")));
    QVERIFY(!speller.hasInitialCapital(QStringLiteral("10th")));
    // "helo" made it 4 and "10th" makes it 5, with isCompound asking first and the other two
    // reusing the answer.
    QCOMPARE(speller.lookupCount(), 5);
}

void TestZORSpeller::surrogatesNeverReachHunspell_data()
{
    // Each row holds a UTF-16 surrogate, either in a valid pair outside the BMP or alone.
    QTest::addColumn<QString>("word");
    QTest::newRow("emoji at the end") << QStringLiteral("hello\U0001F600");
    QTest::newRow("astral letter inside") << QStringLiteral("he\U0001D400llo");
    QTest::newRow("lone high surrogate") << QStringLiteral("hel") + QChar(0xD800) + QStringLiteral("lo");
    QTest::newRow("lone low surrogate first") << QChar(0xDC00) + QStringLiteral("hello");
}

void TestZORSpeller::surrogatesNeverReachHunspell()
{
    QFETCH(QString, word);
    ZORSpeller speller(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
    QVERIFY(speller.isCorrect(QStringLiteral("hello")));
    // One lookup for "hello" sets the baseline the refused word must not move.
    QCOMPARE(speller.lookupCount(), 1);
    QVERIFY(!speller.isCorrect(word));
    QVERIFY(!speller.isCompound(word));
    QVERIFY(!speller.hasInitialCapital(word));
    QVERIFY(speller.suggest(word).isEmpty());
    speller.addWord(word);
    QVERIFY(!speller.isCorrect(word));
    // Every call on the refused word, addWord included, left the count at 1, so none reached
    // Hunspell, and the added word is still rejected.
    QCOMPARE(speller.lookupCount(), 1);
    // The refused words left the cached verdict alone (addWord cleared it).
    QVERIFY(speller.isCorrect(QStringLiteral("hello")));
    // The count rises to 2 although the added word was refused, so addWord dropped the cached
    // "hello".
    QCOMPARE(speller.lookupCount(), 2);
    QVERIFY(speller.isCorrect(QStringLiteral("hello")));
    QVERIFY(!speller.isCorrect(word));
    QCOMPARE(speller.lookupCount(), 2);
}

void TestZORSpeller::emptyWordRightAfterConstruction()
{
    ZORSpeller speller(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
    // Both the null string and the empty string are rejected without a lookup.
    QVERIFY(!speller.isCorrect(QString()));
    QVERIFY(!speller.isCorrect(QStringLiteral("")));
    QCOMPARE(speller.lookupCount(), 0);
}

void TestZORSpeller::addAndRemoveWords()
{
    ZORSpeller speller(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
    QVERIFY(!speller.isCorrect(QStringLiteral("Tessora")));
    speller.addWord(QStringLiteral("Tessora"));
    QVERIFY(speller.isCorrect(QStringLiteral("Tessora")));
    speller.removeWord(QStringLiteral("Tessora"));
    QVERIFY(!speller.isCorrect(QStringLiteral("Tessora")));

    // With a model word the new word takes its affixes: "work" has "works".
    QVERIFY(!speller.isCorrect(QStringLiteral("blorks")));
    // The second argument names a model word whose affixes the new word takes on.
    speller.addWord(QStringLiteral("blork"), QStringLiteral("work"));
    QVERIFY(speller.isCorrect(QStringLiteral("blork")));
    QVERIFY(speller.isCorrect(QStringLiteral("blorks")));

    // A new speller on the same pair knows nothing of the additions.
    ZORSpeller fresh(enUs(QStringLiteral(".aff")), enUs(QStringLiteral(".dic")));
    // Additions live only in the speller they were made on; the files on disk are untouched.
    QVERIFY(!fresh.isCorrect(QStringLiteral("blork")));
}

void TestZORSpeller::brokenPairRejectsEverything_data()
{
    QTest::addColumn<QString>("aff");
    QTest::addColumn<QString>("dic");

    const QString aff = enUs(QStringLiteral(".aff"));
    const QString dic = enUs(QStringLiteral(".dic"));
    // The whole system .dic is read so a cut-off copy of it can be written.
    QFile whole(dic);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray words = whole.readAll();
    // Cut inside a line, the way an interrupted copy ends.
    QVERIFY(writeFile(scratchPath(QStringLiteral("cut.dic")), words.left(words.size() / 2 + 3)));
    QVERIFY(writeFile(scratchPath(QStringLiteral("empty.dic")), QByteArray()));
    QVERIFY(writeFile(scratchPath(QStringLiteral("empty.aff")), QByteArray()));
    // A file holding only a count and no entries, not even a line feed.
    QVERIFY(writeFile(scratchPath(QStringLiteral("countonly.dic")), QByteArray("790")));

    QTest::newRow("no paths") << QString() << QString();
    QTest::newRow("missing .aff") << scratchPath(QStringLiteral("none.aff")) << dic;
    QTest::newRow("missing .dic") << aff << scratchPath(QStringLiteral("none.dic"));
    // A folder path where the .dic file should be.
    QTest::newRow("folder as .dic") << aff << scratch.path();
    QTest::newRow("empty .dic") << aff << scratchPath(QStringLiteral("empty.dic"));
    QTest::newRow("empty .aff") << scratchPath(QStringLiteral("empty.aff")) << dic;
    QTest::newRow(".dic cut off") << aff << scratchPath(QStringLiteral("cut.dic"));
    QTest::newRow(".dic cut in its count") << aff << scratchPath(QStringLiteral("countonly.dic"));
}

void TestZORSpeller::brokenPairRejectsEverything()
{
    QFETCH(QString, aff);
    QFETCH(QString, dic);
    // Every row builds a speller the same way; each must be harmless to use afterwards.
    ZORSpeller speller(aff, dic);
    for (const QString &word : {QStringLiteral("a"), QStringLiteral("AA"), QStringLiteral("hello"),
                                QStringLiteral("")}) {
        QVERIFY2(!speller.isCorrect(word), qPrintable(word));
        QVERIFY(speller.suggest(word).isEmpty());
    }
    speller.addWord(QStringLiteral("hello"));
    QVERIFY(!speller.isCorrect(QStringLiteral("hello")));
    speller.removeWord(QStringLiteral("hello"));
    // Adding a good dictionary later does not revive a speller whose pair failed to load.
    speller.addDictionary(enUs(QStringLiteral(".dic")));
    QVERIFY(!speller.isCorrect(QStringLiteral("hello")));
    // No lookup ever happened, so a broken speller answers without consulting Hunspell.
    QCOMPARE(speller.lookupCount(), 0);
    // With nothing loaded the encoding falls back to UTF-8 and the version is null.
    QCOMPARE(speller.encoding(), QStringLiteral("UTF-8"));
    QVERIFY(speller.version().isNull());
}

void TestZORSpeller::roughWordCountLoads()
{
    // The count is only a hint: a larger one is fine in a file that ends in a
    // line feed, and a file without the last line feed is whole when it holds
    // the entries it announces.
    writePair(QStringLiteral("rough"), "SET UTF-8\n", "40\nalpha\nbeta\ngamma\n");
    // "rough" announces 40 entries but lists three; "unended" announces 3 and lacks the final line
    // feed.
    writePair(QStringLiteral("unended"), "SET UTF-8\n", "3\nalpha\nbeta\ngamma");
    for (const QString &name : {QStringLiteral("rough"), QStringLiteral("unended")}) {
        ZORSpeller speller(scratchPath(name + QStringLiteral(".aff")), scratchPath(name + QStringLiteral(".dic")));
        QVERIFY(speller.isCorrect(QStringLiteral("alpha")));
        QVERIFY(speller.isCorrect(QStringLiteral("gamma")));
        // "delta" is listed in neither file, so the loaded words are only those written.
        QVERIFY(!speller.isCorrect(QStringLiteral("delta")));
    }
}

void TestZORSpeller::declaredEncoding_data()
{
    // `set` is the name written on the SET line; `codec` is Qt's name for the same encoding, used
    // to write the fixture bytes.
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("misspelled");

    const QString russian = QStringLiteral("\u0436\u0443\u043a");
    const QString russianTypo = QStringLiteral("\u0436\u0443\u0443\u043a");
    const QString hindi = QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947");
    const QString hindiTypo = QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947\u0947");
    const QString german = QStringLiteral("gr\u00f6\u00dfe");
    const QString germanTypo = QStringLiteral("gr\u00f6\u00dfee");
    // Hunspell's names of these two encodings are unknown to Qt.
    QTest::newRow("microsoft-cp1251") << QByteArray("microsoft-cp1251") << QByteArray("windows-1251")
                                      << russian << russianTypo;
    QTest::newRow("ISCII-DEVANAGARI") << QByteArray("ISCII-DEVANAGARI") << QByteArray("Iscii-Dev")
                                      << hindi << hindiTypo;
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("KOI8-R") << russian << russianTypo;
    QTest::newRow("ISO8859-15") << QByteArray("ISO8859-15") << QByteArray("ISO-8859-15") << german
                                << germanTypo;
    // An encoding nobody knows: Hunspell reads the pair as ISO-8859-1, and the
    // words must reach it in that encoding.
    QTest::newRow("unknown") << QByteArray("X-NONSUCH") << QByteArray("ISO-8859-1") << german << germanTypo;
    QTest::newRow("unknown, accented") << QByteArray("X-UNKNOWN-ENC") << QByteArray("ISO-8859-1")
                                       << QStringLiteral("caf\u00e9") << QStringLiteral("caf\u00e9e");
}

void TestZORSpeller::declaredEncoding()
{
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, codec);
    QFETCH(QString, word);
    QFETCH(QString, misspelled);

    QTextCodec *fixtureCodec = QTextCodec::codecForName(codec);
    QVERIFY(fixtureCodec);
    // The TRY line lists the word's own characters, so Hunspell can reach the word from the
    // misspelling with one extra character.
    const QByteArray aff = "SET " + set + "\nTRY " + fixtureCodec->fromUnicode(word) + "\n";
    // The .dic announces two entries: the word in the declared encoding, and "xyz".
    writePair(QString::fromLatin1(set), aff, "2\n" + fixtureCodec->fromUnicode(word) + "\nxyz\n");
    ZORSpeller speller(scratchPath(QString::fromLatin1(set) + QStringLiteral(".aff")),
                       scratchPath(QString::fromLatin1(set) + QStringLiteral(".dic")));
    // The declared name comes back exactly as written, even where Qt knows the encoding under
    // another name.
    QCOMPARE(speller.encoding(), QString::fromLatin1(set));
    QVERIFY(speller.isCorrect(word));
    QVERIFY(speller.isCorrect(QStringLiteral("xyz")));
    QVERIFY(!speller.isCorrect(misspelled));
    // The one suggestion must come back as the original word, so Hunspell's output is decoded with
    // the declared encoding.
    QCOMPARE(speller.suggest(misspelled), QStringList{word});
}

void TestZORSpeller::unencodableWordIsRejected()
{
    // "?x" is a word of this Latin-1 dictionary; "\u01c4x" would become "?x".
    writePair(QStringLiteral("latin1"), "SET ISO8859-1\nTRY x?\n", "2\n?x\nna\xefve\n");
    ZORSpeller speller(scratchPath(QStringLiteral("latin1.aff")), scratchPath(QStringLiteral("latin1.dic")));
    QVERIFY(speller.isCorrect(QStringLiteral("na\u00efve")));
    QVERIFY(speller.isCorrect(QStringLiteral("?x")));
    QCOMPARE(speller.lookupCount(), 2);
    const QString foreign = QStringLiteral("\u01c4x");
    QVERIFY(!speller.isCorrect(foreign));
    QVERIFY(!speller.isCorrect(foreign));
    QVERIFY(speller.suggest(foreign).isEmpty());
    // The count stays at 2: the foreign word cannot be encoded in Latin-1, so it is refused before
    // any lookup instead of being turned into "?x".
    QCOMPARE(speller.lookupCount(), 2);
    speller.addWord(QStringLiteral("\u0436\u0443\u043a"));
    // A word the dictionary's encoding cannot hold is not added either.
    QVERIFY(!speller.isCorrect(QStringLiteral("\u0436\u0443\u043a")));
}

void TestZORSpeller::scriptsOfItsWords_data()
{
    // `pair` is a base name, either a system dictionary or a pair written here; `covered` and
    // `notCovered` list words the speller's scripts must or must not cover.
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QStringList>("covered");
    QTest::addColumn<QStringList>("notCovered");
    const QStringList latin{"hello", QStringLiteral("Stra\u00dfe"), "x1"};
    const QStringList others{QStringLiteral("\u4e2d\u6587"), QStringLiteral("\u3072\u3089\u304c\u306a"),
                             QStringLiteral("\u0e20\u0e32\u0e29\u0e32"), QStringLiteral("\u0436\u0443\u043a")};
    // Words without a letter of a script of its own are any dictionary's.
    const QStringList shared{"42", QStringLiteral("\u30fc")};
    QTest::newRow("Debian's en_US") << "en_US" << latin + shared << others;
    QTest::newRow("Debian's de_DE") << "de_DE" << latin + shared << others;
    // others.mid(0, 3) leaves out the Cyrillic word, the last entry of `others`, which ru_RU
    // covers.
    QTest::newRow("Debian's ru_RU") << "ru_RU" << QStringList{QStringLiteral("\u0436\u0443\u043a")} + shared
                                    << latin + others.mid(0, 3);
    // A Cyrillic list whose affix file lists no letters, its flags Latin.
    QTest::newRow("no letters listed") << "unlisted" << QStringList{QStringLiteral("\u0436\u0443\u043a")} + shared
                                       << latin + others.mid(0, 3);
    // A pair Hunspell cannot load leaves every word to the speller, which
    // rejects them all.
    QTest::newRow("a broken pair") << "broken" << latin + others + shared << QStringList();
}

// The scripts a dictionary is written in, as its own files tell them.
void TestZORSpeller::scriptsOfItsWords()
{
    QFETCH(QString, pair);
    QFETCH(QStringList, covered);
    QFETCH(QStringList, notCovered);
    if (pair == QLatin1String("unlisted"))
        writePair(pair, "SET UTF-8\nFLAG long\n", QStringLiteral("2\n\u0436\u0443\u043a/Ab\n\u043a\u043e\u0442 po:noun\n").toUtf8());
    if (pair == QLatin1String("broken"))
        writePair(pair, "SET UTF-8\nTRY abc\n", "7\nab");
    // A row counts as a system dictionary unless a scratch .aff of that name exists, which only
    // the two rows above write.
    const bool system = !QFile::exists(scratchPath(pair + QStringLiteral(".aff")));
    if (system && !hasSystemDictionary(pair))
        QSKIP("the system has no such dictionary");
    const QString base = system ? systemDictionaryFolder() + pair : scratchPath(pair);
    ZORSpeller speller(base + QStringLiteral(".aff"), base + QStringLiteral(".dic"));
    for (const QString &word : qAsConst(covered))
        QVERIFY2(speller.scripts().covers(word), qPrintable(word));
    for (const QString &word : qAsConst(notCovered))
        QVERIFY2(!speller.scripts().covers(word), qPrintable(word));
}

// Registers the test class with the test registry.
TESSORA_TEST(TestZORSpeller)
#include "tst_zorspeller.moc"
