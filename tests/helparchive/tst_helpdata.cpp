/*
 * Checks the help side's shared state: two static tables, one mapping image URLs to image bytes
 * and a path, the other mapping page paths to lists of anchors, and SearchData, a value type
 * registered with Qt's meta-type system and rebuilt from a QVariant. Constructing any
 * TessoraHelpData empties both tables. Because the tables persist across test functions, each
 * function that reads them first resets them or builds an instance.
 */
#include "rootsectionnode.h"
#include "searchdata.h"
#include "tessorahelpdata.h"
#include "testregistry.h"

#include <QtTest>

// The help side's shared tables and records.
class TestHelpData : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectNames();
    void tables();
    void constructorEmptiesTables();
    void searchDataDefaults();
    void searchDataInVariant_data();
    void searchDataInVariant();
};

void TestHelpData::metaObjectNames()
{
    QCOMPARE(TessoraHelpData::staticMetaObject.className(), "TessoraHelpData");
    // TessoraHelpData adds no signals, slots or invokable methods of its own, so its method count
    // equals the base QObject's.
    QCOMPARE(TessoraHelpData::staticMetaObject.methodCount(),
             QObject::staticMetaObject.methodCount());
    // SearchData must be registered under exactly this name, checked in both directions, so that
    // it can travel inside a QVariant.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<SearchData>()), "SearchData");
    QCOMPARE(QMetaType::type("SearchData"), qMetaTypeId<SearchData>());
}

void TestHelpData::tables()
{
    // The tables are static and outlive each test function, so they are reset here to keep entries
    // left by other tests out.
    TessoraHelpData::projectImages() = {};
    TessoraHelpData::anchorIndex() = {};

    // Subscripting a missing URL inserts an empty image.
    const QUrl missing(QStringLiteral("images/missing.png"));
    QVERIFY(TessoraHelpData::projectImages()[missing].imageData.isEmpty());
    QVERIFY(TessoraHelpData::projectImages()[missing].imagePath.isNull());
    QVERIFY(TessoraHelpData::projectImages().contains(missing));
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("images/a.png"))] = {"PNG", "a.png"};
    QCOMPARE(TessoraHelpData::projectImages().value(QUrl(QStringLiteral("images/a.png"))).imageData,
             QByteArray("PNG"));

    const QString page = QStringLiteral("root/Contents/Usage");
    // Two anchors with the same keyword on one page both stay, in the order they were appended, so
    // each page's list is not deduplicated.
    TessoraHelpData::anchorIndex()[page] << TessoraHelpData::IndexedAnchors{
        QStringLiteral("encoding"), QStringLiteral("Usage"), QStringLiteral("enc"), page};
    TessoraHelpData::anchorIndex()[page] << TessoraHelpData::IndexedAnchors{
        QStringLiteral("encoding"), QStringLiteral("Usage"), QStringLiteral("enc2"), page};
    const QList<TessoraHelpData::IndexedAnchors> list = TessoraHelpData::anchorIndex().value(page);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).anchorName, QStringLiteral("enc2"));
    // Page keys are compared case-sensitively.
    QVERIFY(!TessoraHelpData::anchorIndex().contains(QStringLiteral("root/contents/usage")));
}

void TestHelpData::constructorEmptiesTables()
{
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("x.png"))] = {"x", QString()};
    TessoraHelpData::anchorIndex()[QStringLiteral("root/Contents")] = {};
    // Constructing an instance clears both tables, so anything stored before the construction is
    // lost.
    const TessoraHelpData data;
    QVERIFY(TessoraHelpData::projectImages().isEmpty());
    QVERIFY(TessoraHelpData::anchorIndex().isEmpty());
}

void TestHelpData::searchDataDefaults()
{
    const SearchData data;
    QCOMPARE(data.section, nullptr);
    QCOMPARE(data.horizontalScroll, 0);
    QCOMPARE(data.verticalScroll, 0);
    QCOMPARE(data.cursorPosition, -1);
    QVERIFY(data.anchor.isNull());
}

void TestHelpData::searchDataInVariant_data()
{
    QTest::addColumn<QVariant>("variant");
    QTest::addColumn<int>("cursorPosition");
    QTest::addColumn<QString>("anchor");

    // Static, so the section pointer inside the stored SearchData still points at a live node when
    // the rows run after this function has returned.
    static RootSectionNode root;
    const SearchData hit{&root, 3, 4, 17, QStringLiteral("intro")};
    QTest::newRow("SearchData") << QVariant::fromValue(hit) << 17 << "intro";
    // Any variant that does not hold a SearchData yields the defaults: a null section, cursor -1
    // and a null anchor.
    QTest::newRow("an int") << QVariant(17) << -1 << QString();
    QTest::newRow("a string") << QVariant(QStringLiteral("intro")) << -1 << QString();
    QTest::newRow("invalid") << QVariant() << -1 << QString();
}

void TestHelpData::searchDataInVariant()
{
    QFETCH(QVariant, variant);
    QFETCH(int, cursorPosition);
    QFETCH(QString, anchor);

    const SearchData data = SearchData::fromVariant(variant);
    QCOMPARE(data.cursorPosition, cursorPosition);
    QCOMPARE(data.anchor, anchor);
    QCOMPARE(data.section != nullptr, cursorPosition >= 0);
    if (data.section) {
        QCOMPARE(data.horizontalScroll, 3);
        QCOMPARE(data.verticalScroll, 4);
    }
}

#include "tst_helpdata.moc"
TESSORA_TEST(TestHelpData)
