// Roman numerals both ways.
#include "tessorartfutils.h"
#include "testregistry.h"

#include <QtTest>

#include <climits>

class TestRomanNumerals : public QObject
{
    Q_OBJECT
private slots:
    void toRoman_data();
    void toRoman();
    void toRomanLargest();
    void fromRoman_data();
    void fromRoman();
    void roundTrip_data();
    void roundTrip();
};

void TestRomanNumerals::toRoman_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numeral");
    // The subtractive pairs for 4, 9, 40, 90, 400 and 900 each take two letters.
    QTest::newRow("1") << 1 << "I";
    QTest::newRow("4") << 4 << "IV";
    QTest::newRow("9") << 9 << "IX";
    QTest::newRow("14") << 14 << "XIV";
    QTest::newRow("40") << 40 << "XL";
    QTest::newRow("90") << 90 << "XC";
    QTest::newRow("400") << 400 << "CD";
    QTest::newRow("900") << 900 << "CM";
    QTest::newRow("1000") << 1000 << "M";
    QTest::newRow("1994") << 1994 << "MCMXCIV";
    QTest::newRow("3888") << 3888 << "MMMDCCCLXXXVIII";
    QTest::newRow("3999") << 3999 << "MMMCMXCIX";
    // Above 3999 the result is decimal digits. Zero and negatives, down to INT_MIN, give an empty
    // string.
    QTest::newRow("4000") << 4000 << "4000";
    QTest::newRow("4001") << 4001 << "4001";
    QTest::newRow("12345") << 12345 << "12345";
    QTest::newRow("INT_MAX") << INT_MAX << "2147483647";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("INT_MIN") << INT_MIN << "";
}

void TestRomanNumerals::toRoman()
{
    QFETCH(int, number);
    QFETCH(QString, numeral);
    QCOMPARE(TessoraRTFUtils::toRoman(number), numeral);
}

// No number makes a long marker: the longest numeral is 3888's.
void TestRomanNumerals::toRomanLargest()
{
    int longest = 0;
    // largestRoman is the highest number written in letters. 3888, as MMMDCCCLXXXVIII, needs the
    // most at 15.
    for (int n = 1; n <= TessoraRTFUtils::largestRoman; ++n)
        longest = qMax(longest, TessoraRTFUtils::toRoman(n).size());
    QCOMPARE(longest, 15);
    // Beyond largestRoman only digits come out, at most the ten of INT_MAX. n is qint64 so that n
    // * 3 + 1 cannot overflow before the bound stops the loop.
    for (qint64 n = TessoraRTFUtils::largestRoman + 1; n <= INT_MAX; n = n * 3 + 1)
        QVERIFY(TessoraRTFUtils::toRoman(int(n)).size() <= 10);
    QCOMPARE(TessoraRTFUtils::toRoman(INT_MAX).size(), 10);
}

void TestRomanNumerals::fromRoman_data()
{
    QTest::addColumn<QString>("numeral");
    QTest::addColumn<int>("number");
    // The expected values follow a letter sum where a letter smaller than the next one is
    // subtracted, with no check of form. So IIII is 4, VV is 10, IC is 100 - 1 = 99, VX is 10 - 5
    // = 5 and IVI is -1 + 5 + 1 = 5.
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("iv") << "iv" << 4;
    QTest::newRow("IV") << "IV" << 4;
    QTest::newRow("MCMXCIV") << "MCMXCIV" << 1994;
    QTest::newRow("mmmcmxcix") << "mmmcmxcix" << 3999;
    QTest::newRow("IIII") << "IIII" << 4;
    QTest::newRow("VV") << "VV" << 10;
    QTest::newRow("IC") << "IC" << 99;
    QTest::newRow("IM") << "IM" << 999;
    QTest::newRow("XM") << "XM" << 990;
    QTest::newRow("VX") << "VX" << 5;
    QTest::newRow("IIV") << "IIV" << 5;
    QTest::newRow("IVI") << "IVI" << 5;
    // Text made only of digits reads as a decimal number and clamps at INT_MAX. Other characters
    // count as 0 but still break a pair: ABC is 100, I.V is 1 + 0 + 5 = 6, and the digits in 40X
    // count as 0.
    QTest::newRow("MMMM") << "MMMM" << 4000;
    QTest::newRow("digits 4000") << "4000" << 4000;
    QTest::newRow("digits INT_MAX") << "2147483647" << INT_MAX;
    QTest::newRow("digits past int") << "2147483648" << INT_MAX;
    QTest::newRow("digits far past int") << QString(40, QLatin1Char('9')) << INT_MAX;
    QTest::newRow("digits with letter") << "40X" << 10;
    QTest::newRow("Q") << "Q" << 0;
    QTest::newRow("ABC") << "ABC" << 100;
    QTest::newRow("IV.") << "IV." << 4;
    QTest::newRow(" IV") << " IV" << 4;
    QTest::newRow("I.V") << "I.V" << 6;
    QTest::newRow("roman numeral character") << QString(QChar(0x2163)) << 0;
    // INT_MAX / 1000 M letters make 2,147,483,000, just inside the int range. One more M makes
    // 2,147,484,000, which clamps to INT_MAX.
    QTest::newRow("largest int of M") << QString(INT_MAX / 1000, QLatin1Char('M')) << INT_MAX / 1000 * 1000;
    QTest::newRow("past int") << QString(INT_MAX / 1000 + 1, QLatin1Char('M')) << INT_MAX;
    QTest::newRow("far past int") << QString(5000000, QLatin1Char('m')) << INT_MAX;
}

void TestRomanNumerals::fromRoman()
{
    QFETCH(QString, numeral);
    QFETCH(int, number);
    // The copy checks that the call leaves its argument unchanged.
    const QString copy = numeral;
    QCOMPARE(TessoraRTFUtils::fromRoman(numeral), number);
    QCOMPARE(numeral, copy);
}

void TestRomanNumerals::roundTrip_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("1 to 3999") << 1 << 3999;
    QTest::newRow("3990 to 20000") << 3990 << 20000;
    QTest::newRow("near INT_MAX") << INT_MAX - 4 << INT_MAX;
}

void TestRomanNumerals::roundTrip()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // n is qint64 so that ++n past INT_MAX does not overflow and the last row ends. The middle row
    // crosses the change from letters to digits.
    for (qint64 n = from; n <= to; ++n)
        QCOMPARE(TessoraRTFUtils::fromRoman(TessoraRTFUtils::toRoman(int(n))), int(n));
}

TESSORA_TEST(TestRomanNumerals)
#include "tst_romannumerals.moc"
