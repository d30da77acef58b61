/*
 * Checks availableCodecNames, the list of codec names the editor offers. Each entry must resolve
 * through QTextCodec::codecForName to a codec whose own name is that entry, and no entry may
 * appear twice. Every codec Qt reaches by a MIB or by any alias must appear under its own name, so
 * aliases fold into one entry and the list is shorter than QTextCodec::availableCodecs. The list
 * must also be in strict byte order.
 */
#include "codecnames.h"
#include "testregistry.h"

#include <QSet>
#include <QTextCodec>
#include <QtTest>

class TestCodecNames : public QObject
{
    Q_OBJECT

private slots:
    void eachCodecOnceUnderItsOwnName();
    void byteWiseOrder();
};

void TestCodecNames::eachCodecOnceUnderItsOwnName()
{
    const QList<QByteArray> names = availableCodecNames();
    QVERIFY(names.contains("UTF-8"));
    QVERIFY(names.contains("ISO-8859-2"));
    QVERIFY(names.size() < QTextCodec::availableCodecs().size());
    QSet<const QTextCodec *> codecs;
    for (const QByteArray &name : names) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        QVERIFY2(codec, name.constData());
        // The codec's own name must equal the entry, so the list holds each codec's own name; an
        // alias would resolve to a codec whose name differs from it.
        QCOMPARE(codec->name(), name);
        codecs.insert(codec);
    }
    // A set drops repeats, so equal sizes mean no name is listed twice.
    QCOMPARE(QSet<QByteArray>(names.cbegin(), names.cend()).size(), names.size());
    // Every codec Qt knows is offered, also those it knows by name only.
    for (int mib : QTextCodec::availableMibs())
        QVERIFY(names.contains(QTextCodec::codecForMib(mib)->name()));
    for (const QByteArray &alias : QTextCodec::availableCodecs())
        QVERIFY2(names.contains(QTextCodec::codecForName(alias)->name()), alias.constData());
    // Each of these is checked only where this Qt resolves it, so a build without them still
    // passes.
    for (const char *macName : {"x-mac-centraleurroman", "x-mac-cyrillic", "x-mac-greek",
                                "x-mac-turkish"}) {
        if (QTextCodec::codecForName(macName))
            QVERIFY2(names.contains(QTextCodec::codecForName(macName)->name()), macName);
    }
}

void TestCodecNames::byteWiseOrder()
{
    const QList<QByteArray> names = availableCodecNames();
    // qstrcmp compares bytes, and the strict < also rejects a repeated neighbour.
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(qstrcmp(names.at(i - 1), names.at(i)) < 0, names.at(i).constData());
    // Capitals sort before small letters: "UTF-8" comes before "macintosh".
    QVERIFY(names.indexOf("UTF-8") < names.indexOf("macintosh"));
}

TESSORA_TEST(TestCodecNames)
#include "tst_codecnames.moc"
