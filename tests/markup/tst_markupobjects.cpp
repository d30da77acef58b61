// The meta-objects of the markup classes and the source holder.
#include "tessorartfutils.h"
#include "tessorasourceparse.h"
#include "testregistry.h"

#include <QtTest>

class TestMarkupObjects : public QObject
{
    Q_OBJECT
private slots:
    void metaObjects_data();
    void metaObjects();
    void utilsCasts_data();
    void utilsCasts();
    void sourceParseCasts_data();
    void sourceParseCasts();
    void sourceParse();
};

void TestMarkupObjects::metaObjects_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("TessoraRTFUtils") << QByteArray("TessoraRTFUtils");
    QTest::newRow("TessoraSourceParse") << QByteArray("TessoraSourceParse");
}

void TestMarkupObjects::metaObjects()
{
    QFETCH(QByteArray, className);
    // Any name other than TessoraRTFUtils selects the TessoraSourceParse meta-object.
    const QMetaObject *metaObject = className == "TessoraRTFUtils" ? &TessoraRTFUtils::staticMetaObject
                                                                   : &TessoraSourceParse::staticMetaObject;
    QCOMPARE(QByteArray(metaObject->className()), className);
    // Both classes derive directly from QObject, with no meta-object class in between.
    QCOMPARE(metaObject->superClass(), &QObject::staticMetaObject);
    // No signals, slots, properties, enumerations or class information of their own.
    QCOMPARE(metaObject->methodCount(), QObject::staticMetaObject.methodCount());
    QCOMPARE(metaObject->propertyCount(), QObject::staticMetaObject.propertyCount());
    QCOMPARE(metaObject->enumeratorCount(), QObject::staticMetaObject.enumeratorCount());
    QCOMPARE(metaObject->classInfoCount(), 0);
    // A count of zero means neither class marks a constructor Q_INVOKABLE.
    QCOMPARE(metaObject->constructorCount(), 0);
}

void TestMarkupObjects::utilsCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("expected"); // 0 null, 1 the object, 2 its TessoraRTFEditData base
    QTest::newRow("TessoraRTFUtils") << QByteArray("TessoraRTFUtils") << 1;
    QTest::newRow("TessoraRTFEditData") << QByteArray("TessoraRTFEditData") << 2;
    QTest::newRow("QObject") << QByteArray("QObject") << 1;
    QTest::newRow("other") << QByteArray("TessoraSourceParse") << 0;
}

void TestMarkupObjects::utilsCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(int, expected);
    TessoraRTFUtils utils;
    // The base pointers are taken with static_cast because a base subobject can sit at a different
    // address from the object. qt_metacast must return that adjusted pointer, and the row's
    // expected column indexes this array.
    void *const pointers[] = {nullptr, static_cast<QObject *>(&utils), static_cast<TessoraRTFEditData *>(&utils)};
    QCOMPARE(utils.qt_metacast(name.constData()), pointers[expected]);
}

void TestMarkupObjects::sourceParseCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("self");
    QTest::newRow("TessoraSourceParse") << QByteArray("TessoraSourceParse") << true;
    QTest::newRow("QObject") << QByteArray("QObject") << true;
    QTest::newRow("other") << QByteArray("TessoraRTFUtils") << false;
}

void TestMarkupObjects::sourceParseCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, self);
    TessoraSourceParse parse;
    // A null class name must give a null pointer.
    QCOMPARE(parse.qt_metacast(name.constData()), self ? static_cast<void *>(&parse) : nullptr);
    QCOMPARE(parse.qt_metacast(nullptr), static_cast<void *>(nullptr));
}

void TestMarkupObjects::sourceParse()
{
    QObject parent;
    // The parent owns this holder and deletes it when the test ends. A default-built holder has an
    // empty source and a result of 0.
    TessoraSourceParse *empty = new TessoraSourceParse(&parent);
    QCOMPARE(empty->parent(), &parent);
    QVERIFY(empty->source.isEmpty());
    QCOMPARE(empty->result(), 0);

    TessoraSourceParse holder(QStringLiteral("<p>x</p>"));
    QCOMPARE(holder.source, QStringLiteral("<p>x</p>"));
    // setSource replaces the public source field and leaves result at 0.
    holder.setSource(QStringLiteral("other"));
    QCOMPARE(holder.source, QStringLiteral("other"));
    QCOMPARE(holder.result(), 0);
}

TESSORA_TEST(TestMarkupObjects)
#include "tst_markupobjects.moc"
