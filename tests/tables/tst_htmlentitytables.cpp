// The editor's character reference maps.
#include "htmltables.h"
#include "testregistry.h"

#include <QtTest>

// Checks the two character reference maps and the two lists through their accessors: sizes, key
// spelling and order, code point ranges, sample lookups, and that each accessor returns one object
// for the whole run.
class TestHtmlEntityTables : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void secondNamesAreFirstNames();
    void valuesAboveBmp();
    void secondCodePoints_data();
    void secondCodePoints();
    void lookup_data();
    void lookup();
    void iterationOrder_data();
    void iterationOrder();
    void namesAreAsciiAlphanumeric();
    void sameObjectsThroughoutTheRun();
};

void TestHtmlEntityTables::counts_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    // The sizes are read in the data function, so each row compares one fixed figure; 93 of the
    // 2111 names also have a second code point.
    QTest::newRow("htmlEntityCodePoints") << htmlEntityCodePoints().size() << 2111;
    QTest::newRow("htmlEntitySecondCodePoints") << htmlEntitySecondCodePoints().size() << 93;
    QTest::newRow("htmlElementNames") << htmlElementNames().size() << 108;
    QTest::newRow("htmlSpecialChars") << htmlSpecialChars().size() << 3;
}

void TestHtmlEntityTables::counts()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestHtmlEntityTables::secondNamesAreFirstNames()
{
    // The second map only adds a code point to names the first map already has, so each of its
    // keys must be a key there too.
    const auto &seconds = htmlEntitySecondCodePoints();
    for (auto it = seconds.cbegin(); it != seconds.cend(); ++it)
        QVERIFY2(htmlEntityCodePoints().contains(it.key()), qPrintable(it.key()));
}

void TestHtmlEntityTables::valuesAboveBmp()
{
    int above = 0;
    int largest = 0;
    int smallest = INT_MAX;
    const auto &firsts = htmlEntityCodePoints();
    for (auto it = firsts.cbegin(); it != firsts.cend(); ++it) {
        // Values above 0xFFFF need a surrogate pair in a QString. All 133 such names end in "fr",
        // "opf" or "scr", for example "Afr" at 0x1D504.
        if (it.value() > 0xFFFF) {
            ++above;
            QVERIFY2(it.key().endsWith(QLatin1String("fr")) || it.key().endsWith(QLatin1String("opf"))
                         || it.key().endsWith(QLatin1String("scr")),
                     qPrintable(it.key()));
        }
        largest = qMax(largest, it.value());
        smallest = qMin(smallest, it.value());
    }
    QCOMPARE(above, 133);
    QCOMPARE(largest, 0x1D56B);
    // The smallest value belongs to "Tab", whose lookup row expects 0x0009.
    QCOMPARE(smallest, 0x0009);
}

void TestHtmlEntityTables::secondCodePoints_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<int>("names");
    QTest::newRow("U+0338") << 0x0338 << 49;
    QTest::newRow("U+FE00") << 0xFE00 << 20;
    QTest::newRow("U+20D2") << 0x20D2 << 17;
    QTest::newRow("U+20E5") << 0x20E5 << 3;
    QTest::newRow("U+006A") << 0x006A << 1;
    QTest::newRow("U+0331") << 0x0331 << 1;
    QTest::newRow("U+0333") << 0x0333 << 1;
    QTest::newRow("U+200A") << 0x200A << 1;
}

void TestHtmlEntityTables::secondCodePoints()
{
    QFETCH(int, codePoint);
    QFETCH(int, names);
    const QList<int> values = htmlEntitySecondCodePoints().values();
    // QList::count counts how often a value occurs: 49 names, "NotEqualTilde" among them, have
    // 0x0338 as their second code point.
    QCOMPARE(int(values.count(codePoint)), names);
    // The eight rows of the data cover all 93 names.
    QCOMPARE(49 + 20 + 17 + 3 + 1 + 1 + 1 + 1, values.size());
}

void TestHtmlEntityTables::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second"); // 0: not in the second map

    // Keys are case-sensitive: "amp" and "AMP" are separate keys with the same value, while "Amp"
    // is absent.
    QTest::newRow("amp") << "amp" << true << 0x0026 << 0;
    QTest::newRow("AMP") << "AMP" << true << 0x0026 << 0;
    QTest::newRow("Amp") << "Amp" << false << 0 << 0;
    // Keys are bare names; forms carrying "&" or ";" must miss.
    QTest::newRow("&amp;") << "&amp;" << false << 0 << 0;
    QTest::newRow("amp;") << "amp;" << false << 0 << 0;
    QTest::newRow("&amp") << "&amp" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
    QTest::newRow("Tab") << "Tab" << true << 0x0009 << 0;
    QTest::newRow("NewLine") << "NewLine" << true << 0x000A << 0;
    QTest::newRow("Afr") << "Afr" << true << 0x1D504 << 0;
    QTest::newRow("Cfr") << "Cfr" << true << 0x212D << 0;
    // Names with a nonzero second column have two code points, the second kept in the other map.
    QTest::newRow("nGt") << "nGt" << true << 0x226B << 0x20D2;
    QTest::newRow("fjlig") << "fjlig" << true << 0x0066 << 0x006A;
    QTest::newRow("acE") << "acE" << true << 0x223E << 0x0333;
    QTest::newRow("race") << "race" << true << 0x223D << 0x0331;
    QTest::newRow("ThickSpace") << "ThickSpace" << true << 0x205F << 0x200A;
    QTest::newRow("varsubsetneq") << "varsubsetneq" << true << 0x228A << 0xFE00;
    QTest::newRow("NotEqualTilde") << "NotEqualTilde" << true << 0x2242 << 0x0338;
    QTest::newRow("bne") << "bne" << true << 0x003D << 0x20E5;
    QTest::newRow("Ocirc") << "Ocirc" << true << 0x00D4 << 0;
    QTest::newRow("DoubleLongRightArrow") << "DoubleLongRightArrow" << true << 0x27F9 << 0;
    QTest::newRow("nbsp") << "nbsp" << true << 0x00A0 << 0;
    QTest::newRow("fflig") << "fflig" << true << 0xFB00 << 0;
    QTest::newRow("zwnj") << "zwnj" << true << 0x200C << 0;
    // The 14 names that the editor does not offer.
    const char *const excluded[] = {"Jcy",   "LeftUpVectorBar", "NotSquareSupersetEqual", "bigotimes", "isindot",
                                    "isins", "lBarr",           "lceil",                  "ncap",      "num",
                                    "nwarhk", "ocirc",          "subsetneq",              "subsetneqq"};
    // Each excluded name must be absent from both maps, so every lookup of it gives 0. "ocirc" is
    // here although "Ocirc" is present.
    for (const char *name : excluded)
        QTest::newRow(name) << QString::fromLatin1(name) << false << 0 << 0;
}

void TestHtmlEntityTables::lookup()
{
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(int, first);
    QFETCH(int, second);
    // contains and value are both checked because value gives 0 for a missing key, which alone
    // would let a missing name pass a row that expects 0.
    QCOMPARE(htmlEntityCodePoints().contains(name), present);
    QCOMPARE(htmlEntityCodePoints().value(name), first);
    QCOMPARE(htmlEntitySecondCodePoints().contains(name), second != 0);
    QCOMPARE(htmlEntitySecondCodePoints().value(name), second);
}

void TestHtmlEntityTables::iterationOrder_data()
{
    // Keys come in the map's iteration order. The rows pin both ends and the two neighbours of
    // "emsp13": the shorter "emsp" comes before it, and "emsp14" after, since '3' < '4'.
    const QStringList keys = htmlEntityCodePoints().keys();
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "AElig";
    QTest::newRow("second") << 1 << "AMP";
    QTest::newRow("third") << 2 << "Aacute";
    QTest::newRow("fourth") << 3 << "Abreve";
    QTest::newRow("third from last") << int(keys.size() - 3) << "zscr";
    QTest::newRow("second from last") << int(keys.size() - 2) << "zwj";
    QTest::newRow("last") << int(keys.size() - 1) << "zwnj";
    QTest::newRow("emsp") << int(keys.indexOf(QStringLiteral("emsp13")) - 1) << "emsp";
    QTest::newRow("emsp14") << int(keys.indexOf(QStringLiteral("emsp13")) + 1) << "emsp14";
}

void TestHtmlEntityTables::iterationOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    // value(index) gives an empty string for an index out of range, so a key that shifted or went
    // missing fails the comparison instead of crashing.
    QCOMPARE(htmlEntityCodePoints().keys().value(index), name);
}

void TestHtmlEntityTables::namesAreAsciiAlphanumeric()
{
    // Names start with an ASCII letter, followed by letters or digits only (e.g. "emsp13"); no
    // "&", ";" or other punctuation.
    const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    for (const QString &name : htmlEntityCodePoints().keys())
        QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
}

void TestHtmlEntityTables::sameObjectsThroughoutTheRun()
{
    // Each accessor must return the same object on every call, so callers may keep the references
    // it returns.
    QCOMPARE(&htmlEntityCodePoints(), &htmlEntityCodePoints());
    QCOMPARE(&htmlEntitySecondCodePoints(), &htmlEntitySecondCodePoints());
    QCOMPARE(&htmlElementNames(), &htmlElementNames());
    QCOMPARE(&htmlSpecialChars(), &htmlSpecialChars());
}

TESSORA_TEST(TestHtmlEntityTables)
#include "tst_htmlentitytables.moc"
