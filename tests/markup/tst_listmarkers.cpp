// List item markers and reading them back.
#include "tessorartfutils.h"
#include "testregistry.h"

#include <QtTest>

#include <climits>

// Each test slot pairs with a _data slot whose rows QtTest feeds one at a time through QFETCH.
class TestListMarkers : public QObject
{
    Q_OBJECT
private slots:
    void listMarker_data();
    void listMarker();
    void unknownType_data();
    void unknownType();
    void listMarkerValue_data();
    void listMarkerValue();
    void stepping_data();
    void stepping();
    void boundedLength_data();
    void boundedLength();
};

void TestListMarkers::listMarker_data()
{
    // Alpha types count in base 26 with no zero digit: 27 is aa, 52 is az (1·26 + 26), 702 is zz
    // (26·26 + 26) and 703 is aaa. Zero and negatives give an empty marker.
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("marker");
    QTest::newRow("decimal 28") << "decimal" << 28 << "28";
    QTest::newRow("decimal 0") << "decimal" << 0 << "0";
    QTest::newRow("decimal -5") << "decimal" << -5 << "-5";
    // Decimal keeps the sign. The eleven characters of INT_MIN are the longest decimal marker that
    // boundedLength allows.
    QTest::newRow("decimal INT_MIN") << "decimal" << INT_MIN << "-2147483648";
    QTest::newRow("lower-alpha 1") << "lower-alpha" << 1 << "a";
    QTest::newRow("lower-alpha 26") << "lower-alpha" << 26 << "z";
    QTest::newRow("lower-alpha 27") << "lower-alpha" << 27 << "aa";
    QTest::newRow("lower-alpha 52") << "lower-alpha" << 52 << "az";
    QTest::newRow("lower-alpha 53") << "lower-alpha" << 53 << "ba";
    QTest::newRow("lower-alpha 702") << "lower-alpha" << 702 << "zz";
    QTest::newRow("lower-alpha 703") << "lower-alpha" << 703 << "aaa";
    // INT_MAX written in letters is seven long, which is the bound boundedLength checks for the
    // alpha types.
    QTest::newRow("lower-alpha INT_MAX") << "lower-alpha" << INT_MAX << "fxshrxw";
    QTest::newRow("lower-alpha 0") << "lower-alpha" << 0 << "";
    QTest::newRow("lower-alpha -5") << "lower-alpha" << -5 << "";
    // The latin names give the same markers as the alpha names of the same case.
    QTest::newRow("lower-latin 28") << "lower-latin" << 28 << "ab";
    QTest::newRow("upper-alpha 28") << "upper-alpha" << 28 << "AB";
    QTest::newRow("upper-latin 28") << "upper-latin" << 28 << "AB";
    QTest::newRow("upper-latin INT_MAX") << "upper-latin" << INT_MAX << "FXSHRXW";
    QTest::newRow("upper-roman 28") << "upper-roman" << 28 << "XXVIII";
    QTest::newRow("lower-roman 28") << "lower-roman" << 28 << "xxviii";
    QTest::newRow("lower-roman 4") << "lower-roman" << 4 << "iv";
    QTest::newRow("upper-roman 4") << "upper-roman" << 4 << "IV";
    QTest::newRow("upper-roman 3999") << "upper-roman" << 3999 << "MMMCMXCIX";
    // Past 3999 the roman types fall back to decimal digits, so 4000 and INT_MAX come out as plain
    // numbers. Zero and negatives stay empty, as they do for alpha.
    QTest::newRow("upper-roman 4000") << "upper-roman" << 4000 << "4000";
    QTest::newRow("lower-roman 4001") << "lower-roman" << 4001 << "4001";
    QTest::newRow("upper-roman INT_MAX") << "upper-roman" << INT_MAX << "2147483647";
    QTest::newRow("upper-roman 0") << "upper-roman" << 0 << "";
    QTest::newRow("lower-roman -1") << "lower-roman" << -1 << "";
}

void TestListMarkers::listMarker()
{
    QFETCH(QString, type);
    QFETCH(int, number);
    QFETCH(QString, marker);
    QCOMPARE(TessoraRTFUtils::listMarker(number, type), marker);
}

void TestListMarkers::unknownType_data()
{
    // Type names must match exactly. A different case, a leading space, an unsupported style and
    // the null string are all rejected.
    QTest::addColumn<QString>("type");
    for (const char *type : {"disc", "none", "lower-greek", "Decimal", "UPPER-ROMAN", " decimal"})
        QTest::newRow(type) << QString::fromLatin1(type);
    QTest::newRow("empty") << QString();
}

void TestListMarkers::unknownType()
{
    QFETCH(QString, type);
    // An unknown type gives a null string, not just an empty one, and reading it back gives -1.
    QVERIFY(TessoraRTFUtils::listMarker(5, type).isNull());
    QCOMPARE(TessoraRTFUtils::listMarkerValue(QStringLiteral("5"), type), -1);
}

void TestListMarkers::listMarkerValue_data()
{
    // Decimal text that does not parse reads back as 0. An empty roman marker reads back as -1, as
    // it does in fromRoman.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("number");
    QTest::newRow("decimal 12") << "decimal" << "12" << 12;
    QTest::newRow("decimal -3") << "decimal" << "-3" << -3;
    QTest::newRow("decimal empty") << "decimal" << "" << 0;
    QTest::newRow("decimal x") << "decimal" << "x" << 0;
    QTest::newRow("lower-alpha a") << "lower-alpha" << "a" << 1;
    QTest::newRow("lower-alpha zz") << "lower-alpha" << "zz" << 702;
    QTest::newRow("lower-alpha aaa") << "lower-alpha" << "aaa" << 703;
    QTest::newRow("lower-alpha aab") << "lower-alpha" << "aab" << 704;
    QTest::newRow("lower-alpha empty") << "lower-alpha" << "" << 0;
    // Values past the int range are clamped. fxshrxx is one past INT_MAX, and every eight-letter
    // marker exceeds the range, since the smallest, aaaaaaaa, is 8,353,082,583.
    QTest::newRow("lower-alpha fxshrxw") << "lower-alpha" << "fxshrxw" << INT_MAX;
    QTest::newRow("lower-alpha fxshrxx") << "lower-alpha" << "fxshrxx" << INT_MAX;
    QTest::newRow("lower-alpha eight letters") << "lower-alpha" << "aaaaaaaa" << INT_MAX;
    QTest::newRow("lower-alpha forty letters") << "lower-alpha" << QString(40, QLatin1Char('z')) << INT_MAX;
    // Letters of the other case are not refused. Their expected values match counting from the
    // type's own first letter: A under lower-alpha is 65 - 97 + 1 = -31, and a under upper-alpha
    // is 97 - 65 + 1 = 33. Long runs clamp to INT_MIN, or to INT_MAX for code point 0xFFFF.
    QTest::newRow("lower-alpha capital") << "lower-alpha" << "A" << -31;
    QTest::newRow("lower-alpha many capitals") << "lower-alpha" << QString(20, QLatin1Char('A')) << INT_MIN;
    QTest::newRow("lower-alpha huge digits") << "lower-alpha" << QString(20, QChar(0xFFFF)) << INT_MAX;
    QTest::newRow("upper-alpha small letter") << "upper-alpha" << "a" << 33;
    QTest::newRow("upper-alpha ZZ") << "upper-alpha" << "ZZ" << 702;
    QTest::newRow("upper-latin AB") << "upper-latin" << "AB" << 28;
    QTest::newRow("lower-latin ab") << "lower-latin" << "ab" << 28;
    // Roman read-back ignores case under either roman type. Text of digits reads as a decimal
    // number.
    QTest::newRow("lower-roman iv") << "lower-roman" << "iv" << 4;
    QTest::newRow("lower-roman IV") << "lower-roman" << "IV" << 4;
    QTest::newRow("upper-roman iv") << "upper-roman" << "iv" << 4;
    QTest::newRow("upper-roman IV") << "upper-roman" << "IV" << 4;
    QTest::newRow("upper-roman MMMM") << "upper-roman" << "MMMM" << 4000;
    QTest::newRow("upper-roman 4000") << "upper-roman" << "4000" << 4000;
    QTest::newRow("lower-roman 4001") << "lower-roman" << "4001" << 4001;
    QTest::newRow("lower-roman empty") << "lower-roman" << "" << -1;
    QTest::newRow("upper-roman empty") << "upper-roman" << "" << -1;
}

void TestListMarkers::listMarkerValue()
{
    QFETCH(QString, type);
    QFETCH(QString, marker);
    QFETCH(int, number);
    QCOMPARE(TessoraRTFUtils::listMarkerValue(marker, type), number);
}

void TestListMarkers::stepping_data()
{
    // Roman types step only up to 5000, which still crosses the change from letters at 3999 to
    // digits at 4000.
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("last");
    for (const char *type : {"decimal", "lower-alpha", "lower-latin", "upper-alpha", "upper-latin"})
        QTest::newRow(type) << QString::fromLatin1(type) << 20000;
    for (const char *type : {"lower-roman", "upper-roman"})
        QTest::newRow(type) << QString::fromLatin1(type) << 5000;
}

void TestListMarkers::boundedLength_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("longest");
    QTest::newRow("decimal") << "decimal" << 11;
    QTest::newRow("lower-alpha") << "lower-alpha" << 7;
    QTest::newRow("upper-latin") << "upper-latin" << 7;
    QTest::newRow("lower-roman") << "lower-roman" << 15;
    QTest::newRow("upper-roman") << "upper-roman" << 15;
}

// A page chooses its own start and item values: no number of the int range
// may give a marker longer than the type's longest, and stepping on from the
// largest values keeps working.
void TestListMarkers::boundedLength()
{
    QFETCH(QString, type);
    QFETCH(int, longest);
    int seen = 0;
    // This covers every small number, including zero and the negatives, where most types give an
    // empty marker.
    for (int n = -5000; n <= 5000; ++n)
        seen = qMax(seen, TessoraRTFUtils::listMarker(n, type).size());
    // n grows about sevenfold per step, so it reaches the top of the int range in a few steps. It
    // is qint64 so that n * 7 + 3 cannot overflow before the loop test ends it. The value -n
    // covers the negatives.
    for (qint64 n = 1; n <= INT_MAX; n = n * 7 + 3) {
        seen = qMax(seen, TessoraRTFUtils::listMarker(int(n), type).size());
        seen = qMax(seen, TessoraRTFUtils::listMarker(int(-n), type).size());
    }
    // The extremes are checked on their own, because the geometric walk skips them.
    for (int n : {INT_MAX, INT_MAX - 1, INT_MIN, INT_MIN + 1})
        seen = qMax(seen, TessoraRTFUtils::listMarker(n, type).size());
    // On failure, the message shows the longest size found.
    QVERIFY2(seen <= longest, qPrintable(QString::number(seen)));
    // INT_MAX - 1 must read back exactly, so that adding one to it, as stepping does, still fits
    // in an int.
    const QString last = TessoraRTFUtils::listMarker(INT_MAX - 1, type);
    QCOMPARE(TessoraRTFUtils::listMarkerValue(last, type), INT_MAX - 1);
}

// The help renderer numbers each item by reading the previous marker back
// and adding one.
void TestListMarkers::stepping()
{
    QFETCH(QString, type);
    QFETCH(int, last);
    for (int n = 1; n <= last; ++n) {
        const QString marker = TessoraRTFUtils::listMarker(n, type);
        const int value = TessoraRTFUtils::listMarkerValue(marker, type);
        QCOMPARE(value, n);
        // Stepping from the read-back value must give the same marker as stepping from n, because
        // that is how the next item gets its marker.
        QCOMPARE(TessoraRTFUtils::listMarker(value + 1, type), TessoraRTFUtils::listMarker(n + 1, type));
    }
}

TESSORA_TEST(TestListMarkers)
#include "tst_listmarkers.moc"
