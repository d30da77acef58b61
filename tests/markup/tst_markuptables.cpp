// The help side's markup tables.
#include "htmltables.h"
#include "tessorartfeditdata.h"
#include "testregistry.h"

#include <QtTest>

// Registration lets ElementCategory serve as a QTest data column.
Q_DECLARE_METATYPE(ElementCategory)

class TestMarkupTables : public QObject
{
    Q_OBJECT
private slots:
    void elementIds_data();
    void elementIds();
    void elementTableShape();
    void categoryWithoutRow_data();
    void categoryWithoutRow();
    void voidElements();
    void entityCounts_data();
    void entityCounts();
    void entityLookup_data();
    void entityLookup();
    void entityHashesEqualEditorMaps_data();
    void entityHashesEqualEditorMaps();
};

void TestMarkupTables::elementIds_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("id");
    QTest::addColumn<ElementCategory>("category");

    using C = ElementCategory;
    // Each row pairs a tag with its id and category. Ids 36 and 44 have no tag, so the ids run
    // from 1 to 52 over 50 rows.
    const struct
    {
        const char *tag;
        int id;
        ElementCategory category;
    } rows[] = {
        {"body", 1, C::Body},         {"a", 2, C::Inline},         {"em", 3, C::Inline},
        {"i", 4, C::Inline},          {"big", 5, C::Inline},       {"small", 6, C::Inline},
        {"strong", 7, C::Inline},     {"b", 8, C::Inline},         {"cite", 9, C::Inline},
        {"address", 10, C::Paragraph}, {"var", 11, C::Inline},     {"dfn", 12, C::Inline},
        {"h1", 13, C::Block},         {"h2", 14, C::Block},        {"h3", 15, C::Block},
        {"h4", 16, C::Block},         {"h5", 17, C::Block},        {"h6", 18, C::Block},
        {"p", 19, C::Paragraph},      {"center", 20, C::Block},    {"font", 21, C::Inline},
        {"ul", 22, C::List},          {"ol", 23, C::List},         {"li", 24, C::List},
        {"code", 25, C::Inline},      {"tt", 26, C::Inline},       {"kbd", 27, C::Inline},
        {"samp", 28, C::Inline},      {"img", 29, C::Inline},      {"br", 30, C::Inline},
        {"hr", 31, C::Block},         {"sub", 32, C::Inline},      {"sup", 33, C::Inline},
        {"pre", 34, C::Block},        {"blockquote", 35, C::Block}, {"div", 37, C::Block},
        {"span", 38, C::Inline},      {"dl", 39, C::Block},        {"dt", 40, C::Block},
        {"dd", 41, C::Block},         {"u", 42, C::Inline},        {"s", 43, C::Inline},
        {"table", 45, C::Table},      {"tr", 46, C::Table},        {"td", 47, C::Table},
        {"th", 48, C::Table},         {"thead", 49, C::Table},     {"tbody", 50, C::Table},
        {"tfoot", 51, C::Table},      {"caption", 52, C::Table},
    };
    // The unsupported rows that follow show that lookup is case-sensitive and takes bare names
    // without angle brackets. They also show that area, col, input and isindex have no id, even
    // though voidElements lists them.
    for (const auto &row : rows)
        QTest::newRow(row.tag) << QString::fromLatin1(row.tag) << row.id << row.category;
    // Not supported: id 0, whose category reads as 0 (Body).
    for (const char *tag : {"P", "DIV", "Body", "html", "head", "title", "style", "script", "area", "col",
                            "input", "isindex", "<p>", ""})
        QTest::newRow(qPrintable(QStringLiteral("unsupported ") + QLatin1String(tag)))
            << QString::fromLatin1(tag) << 0 << C::Body;
}

void TestMarkupTables::elementIds()
{
    QFETCH(QString, tag);
    QFETCH(int, id);
    QFETCH(ElementCategory, category);
    // A missing tag reads as 0 through value's default. The contains check tells a missing tag
    // apart from a real id.
    QCOMPARE(TessoraRTFEditData::elementIds().value(tag), id);
    QCOMPARE(TessoraRTFEditData::elementIds().contains(tag), id != 0);
    // The category is looked up through the id, so for a missing tag it is the default category of
    // id 0.
    QCOMPARE(TessoraRTFEditData::elementCategories().value(TessoraRTFEditData::elementIds().value(tag)), category);
}

void TestMarkupTables::elementTableShape()
{
    const auto &ids = TessoraRTFEditData::elementIds();
    const auto &categories = TessoraRTFEditData::elementCategories();
    QCOMPARE(ids.size(), 50);
    QCOMPARE(categories.size(), 50);
    QList<int> values = ids.values();
    QList<int> keys = categories.keys();
    std::sort(values.begin(), values.end());
    std::sort(keys.begin(), keys.end());
    // Category keys are distinct, so equal sorted lists mean each id has exactly one category row
    // and no two tags share an id.
    QCOMPARE(keys, values);
    // With 50 distinct ids between 1 and 52, exactly two numbers in that range are unused.
    QCOMPARE(values.first(), 1);
    QCOMPARE(values.last(), 52);
}

void TestMarkupTables::categoryWithoutRow_data()
{
    QTest::addColumn<int>("id");
    // Ids 36 and 44 are the gaps, 53 is past the end, and 0 and -1 are below the range.
    for (int id : {0, 36, 44, 53, -1})
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

void TestMarkupTables::categoryWithoutRow()
{
    QFETCH(int, id);
    QVERIFY(!TessoraRTFEditData::elementCategories().contains(id));
    // value returns a default-constructed category, which converts to 0.
    QCOMPARE(int(TessoraRTFEditData::elementCategories().value(id)), 0);
}

void TestMarkupTables::voidElements()
{
    const QStringList expected{QStringLiteral("area"), QStringLiteral("br"),    QStringLiteral("col"),
                               QStringLiteral("hr"),   QStringLiteral("img"),   QStringLiteral("input"),
                               QStringLiteral("isindex")};
    // The lists are compared as lists, so order matters and every entry is lowercase. The
    // uppercase BR is therefore not found.
    QCOMPARE(TessoraRTFEditData::voidElements(), expected);
    QVERIFY(!TessoraRTFEditData::voidElements().contains(QStringLiteral("BR")));
}

void TestMarkupTables::entityCounts_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    // Only 93 of the names also map to a second code point.
    QTest::newRow("entityCodePoints") << TessoraRTFEditData::entityCodePoints().size() << 2111;
    QTest::newRow("entitySecondCodePoints") << TessoraRTFEditData::entitySecondCodePoints().size() << 93;
}

void TestMarkupTables::entityCounts()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestMarkupTables::entityLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Keys are case-sensitive and carry no & or ;. So AMP is an entry of its own, while Amp and
    // &amp; are absent and read as 0. A name with a single code point reads 0 in the second table.
    QTest::newRow("amp") << "amp" << 0x26 << 0;
    QTest::newRow("AMP") << "AMP" << 0x26 << 0;
    QTest::newRow("Amp") << "Amp" << 0 << 0;
    QTest::newRow("&amp;") << "&amp;" << 0 << 0;
    QTest::newRow("Afr") << "Afr" << 0x1D504 << 0;
    // fjlig and varsubsetneq are among the names that have two code points.
    QTest::newRow("fjlig") << "fjlig" << 0x66 << 0x6A;
    QTest::newRow("DoubleLongRightArrow") << "DoubleLongRightArrow" << 0x27F9 << 0;
    QTest::newRow("varsubsetneq") << "varsubsetneq" << 0x228A << 0xFE00;
    QTest::newRow("ocirc") << "ocirc" << 0 << 0;
}

void TestMarkupTables::entityLookup()
{
    QFETCH(QString, name);
    QFETCH(int, first);
    QFETCH(int, second);
    QCOMPARE(TessoraRTFEditData::entityCodePoints().value(name), first);
    QCOMPARE(TessoraRTFEditData::entitySecondCodePoints().value(name), second);
}

void TestMarkupTables::entityHashesEqualEditorMaps_data()
{
    QTest::addColumn<bool>("second");
    QTest::newRow("first code points") << false;
    QTest::newRow("second code points") << true;
}

void TestMarkupTables::entityHashesEqualEditorMaps()
{
    QFETCH(bool, second);
    // The editor keeps its tables as QMap and the help side keeps them as QHash. Both must hold
    // the same names with the same values.
    const QMap<QString, int> &editor = second ? htmlEntitySecondCodePoints() : htmlEntityCodePoints();
    const QHash<QString, int> &help =
        second ? TessoraRTFEditData::entitySecondCodePoints() : TessoraRTFEditData::entityCodePoints();
    // Equal sizes plus every editor key being present already rule out extra keys. The reverse
    // loop still runs so that any extra key is named in the failure message.
    QCOMPARE(help.size(), editor.size());
    for (auto it = editor.cbegin(); it != editor.cend(); ++it) {
        // The key is used as the failure message, so a missing name is shown.
        QVERIFY2(help.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(help.value(it.key()), it.value());
    }
    for (auto it = help.cbegin(); it != help.cend(); ++it)
        QVERIFY2(editor.contains(it.key()), qPrintable(it.key()));
}

TESSORA_TEST(TestMarkupTables)
#include "tst_markuptables.moc"
