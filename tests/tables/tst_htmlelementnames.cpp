// The editor's element-name and special-character lists.
#include "htmltables.h"
#include "testregistry.h"

#include <QtTest>

// Data-driven checks of htmlElementNames() membership, its order and case, and where each special
// character sits in htmlSpecialChars().
class TestHtmlElementNames : public QObject
{
    Q_OBJECT
private slots:
    void elementNames_data();
    void elementNames();
    void elementNamesSortedAndUnique();
    void specialChars_data();
    void specialChars();
};

void TestHtmlElementNames::elementNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("member");
    for (const char *name : {"a", "div", "h6", "figcaption", "wbr", "command", "keygen", "body", "var"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // Lookup is case-sensitive, so "DIV" and "Div" fail where "div" passes. Names absent from the
    // list, and names with an angle bracket attached, must fail as well.
    for (const char *name : {"DIV", "Div", "main", "template", "picture", "tt", "center", "font", "big", "<div", "div>"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    // A null QString must not match any entry.
    QTest::newRow("empty") << QString() << false;
}

void TestHtmlElementNames::elementNames()
{
    QFETCH(QString, name);
    QFETCH(bool, member);
    QCOMPARE(htmlElementNames().contains(name, Qt::CaseSensitive), member);
}

void TestHtmlElementNames::elementNamesSortedAndUnique()
{
    const QStringList &names = htmlElementNames();
    QCOMPARE(names.first(), QStringLiteral("a"));
    QCOMPARE(names.last(), QStringLiteral("wbr"));
    // The strict < means the names are ascending with no repeats; QString compares UTF-16 code
    // units.
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(names.at(i - 1) < names.at(i), qPrintable(names.at(i)));
    // Every stored name is lowercase, so with the case-sensitive lookup any capitalised input
    // misses.
    for (const QString &name : names)
        QCOMPARE(name, name.toLower());
}

void TestHtmlElementNames::specialChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index"); // -1: not a member
    // The three characters sit in this order at indexes 0, 1 and 2. indexOf matches whole entries,
    // so "</" and "" give -1.
    QTest::newRow("<") << "<" << 0;
    QTest::newRow(">") << ">" << 1;
    QTest::newRow("&") << "&" << 2;
    QTest::newRow("/") << "/" << -1;
    QTest::newRow("</") << "</" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestHtmlElementNames::specialChars()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    // The cast makes both sides of QCOMPARE int.
    QCOMPARE(int(htmlSpecialChars().indexOf(text)), index);
}

TESSORA_TEST(TestHtmlElementNames)
#include "tst_htmlelementnames.moc"
