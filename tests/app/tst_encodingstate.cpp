/*
 * Tests the document's encoding state alone, without a window or menus. It covers its locale,
 * default, read and write codecs, the list of choices offered to the user, and when
 * chooseReadCodec, chooseWriteCodec and equateWriteCodec take or refuse a name. Each test builds
 * its own EncodingState, so rows share nothing. The locale codec reported by QTextCodec is the
 * baseline that every untouched codec is compared with.
 */
#include "codecnames.h"
#include "encodingstate.h"
#include "testregistry.h"

#include <QSet>
#include <QTextCodec>
#include <QtTest>

// The document's codecs and the choices they are made from, without menus.
class TestEncodingState : public QObject
{
    Q_OBJECT

private slots:
    void startsWithLocaleCodec();
    void choices();
    void chooseReadCodec_data();
    void chooseReadCodec();
    void writeChoiceLeavesReadCodec();
};

void TestEncodingState::startsWithLocaleCodec()
{
    EncodingState state;
    const QByteArray locale = QTextCodec::codecForLocale()->name();
    QCOMPARE(state.localeCodec(), locale);
    QCOMPARE(state.defaultCodec(), locale);
    QCOMPARE(state.readCodec(), locale);
    QCOMPARE(state.writeCodec(), locale);
    // The default entry is the locale codec's name with " (default)" appended; on a UTF-8 locale
    // it reads "UTF-8 (default)".
    QCOMPARE(state.defaultChoice(), QString::fromLatin1(locale) + QStringLiteral(" (default)"));
}

// UTF-8 first, the default entry second, then each codec once under its
// canonical name, in byte order: no aliases, no second UTF-8, no System.
void TestEncodingState::choices()
{
    EncodingState state;
    const QStringList choices = state.choices();
    // More than twenty entries rules out an almost empty list; the exact count is checked against
    // availableCodecNames further down.
    QVERIFY(choices.size() > 20);
    QCOMPARE(choices.at(0), QStringLiteral("UTF-8"));
    QCOMPARE(choices.at(1), state.defaultChoice());
    const QStringList rest = choices.mid(2);
    // A set drops repeated names, so a size smaller than the list's means a duplicate.
    QCOMPARE(QSet<QString>(rest.begin(), rest.end()).size(), rest.size());
    QVERIFY(!rest.contains(QStringLiteral("UTF-8")));
    QVERIFY(!rest.contains(QStringLiteral("System")));
    // qstrcmp compares the Latin-1 bytes, so upper-case names sort before lower-case ones. Each
    // neighbour must be strictly greater, which also rejects duplicates.
    for (int i = 1; i < rest.size(); ++i)
        QVERIFY2(qstrcmp(rest.at(i - 1).toLatin1(), rest.at(i).toLatin1()) < 0, qPrintable(rest.at(i)));
    const QList<QByteArray> names = availableCodecNames();
    // The rest plus the UTF-8 entry at the front must equal the available names, less System if it
    // is among them. For example, 50 names including System leave 48 in the rest.
    QCOMPARE(rest.size() + 1, names.size() - (names.contains("System") ? 1 : 0));
    // latin1 is an alias, so only its canonical name ISO-8859-1 may appear.
    QVERIFY(!rest.contains(QStringLiteral("latin1")));
    QVERIFY(rest.contains(QStringLiteral("ISO-8859-1")));
}

// `chosen` empty: the locale's codec.
void TestEncodingState::chooseReadCodec_data()
{
    // name is what is passed in, taken is the expected return value, and chosen is the read codec
    // expected afterwards.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("chosen");

    QTest::newRow("codec") << QByteArray("ISO-8859-2") << true << QByteArray("ISO-8859-2");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << true << QByteArray("UTF-8");
    // A null name stands for the default entry's text; the test fills it in because that text
    // depends on the locale.
    QTest::newRow("default entry: the bare name")
        << QByteArray() << true << QByteArray();
    // Refused names return false and leave the read codec at KOI8-R, the codec the test picks
    // first.
    QTest::newRow("unknown: kept") << QByteArray("no-such-codec") << false << QByteArray("KOI8-R");
    QTest::newRow("alias: kept") << QByteArray("latin1") << false << QByteArray("KOI8-R");
    // The 13-byte array holds a NUL; only the bytes before it, ISO-8859-5, are taken as the name.
    QTest::newRow("up to the NUL") << QByteArray("ISO-8859-5\0-x", 13) << true << QByteArray("ISO-8859-5");
    // QByteArray("") is empty but not null, so the test passes it as it is instead of replacing it
    // with the default entry.
    QTest::newRow("empty: kept") << QByteArray("") << false << QByteArray("KOI8-R");
}

void TestEncodingState::chooseReadCodec()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, taken);
    QFETCH(QByteArray, chosen);
    EncodingState state;
    // KOI8-R is chosen first so that a refused name visibly keeps a codec other than the locale's.
    QVERIFY(state.chooseReadCodec("KOI8-R"));
    if (name.isNull())
        name = state.defaultChoice().toLatin1();
    if (chosen.isNull())
        chosen = state.localeCodec();

    QCOMPARE(state.chooseReadCodec(name), taken);
    QCOMPARE(state.readCodec(), chosen);
    // No read choice may change the write codec, which every row expects still at the locale's
    // codec.
    QCOMPARE(state.writeCodec(), state.localeCodec());
}

void TestEncodingState::writeChoiceLeavesReadCodec()
{
    EncodingState state;
    QVERIFY(state.chooseWriteCodec("Shift_JIS"));
    QCOMPARE(state.writeCodec(), QByteArray("Shift_JIS"));
    QCOMPARE(state.readCodec(), state.localeCodec());
    // The read codec is written back whether or not a choice names it.
    state.equateWriteCodec("no-such-codec");
    // equateWriteCodec takes even a name that no choice offers.
    QCOMPARE(state.writeCodec(), QByteArray("no-such-codec"));
}

TESSORA_TEST(TestEncodingState)
#include "tst_encodingstate.moc"
