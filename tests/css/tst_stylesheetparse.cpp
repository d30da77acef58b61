/*
 * Checks TessoraStyleSheetParse by building it on a sheet and comparing its valid flag,
 * errorMessage, rules, selectorDeclarations and declarations with expected values. Table-driven
 * cases cover whole sheets and single selectors. Other cases check that raw declarations are
 * replaced per selector, that converted values survive an error, and that rules can be copied out
 * of the parser. A randomized case checks comment handling against cutComments, a simple
 * reference, and a last case feeds very long inputs that must still parse.
 */
#include "tessorastylesheetparse.h"
#include "testregistry.h"

#include <QColor>
#include <QRandomGenerator>
#include <QtTest>

// Rule splitting, comments, the failure messages and selector validation.
class TestStyleSheetParse : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();
    void laterRuleReplacesRawDeclarations();
    void invalidStyleKeepsEarlierValues();
    void rulesOutliveParser();
    void selectors_data();
    void selectors();
    void commentsMatchRepeatedCutting();
    void longInputsStayLinear_data();
    void longInputsStayLinear();

private:
    // Lists each rule's selector in rule order and keeps duplicates, so repeated rules appear
    // twice.
    static QStringList selectorsOf(const TessoraStyleSheetParse &parser);
    static QString cutComments(QString text);
};

// Comment removal the simple way: cut the first comment out of the whole
// text and search again from the start, until none is left.
QString TestStyleSheetParse::cutComments(QString text)
{
    for (;;) {
        const int open = text.indexOf(QLatin1String("/*"));
        if (open < 0)
            return text;
        int close = text.indexOf(QLatin1String("*/"), open + 2);
        // An unclosed comment runs to the end. The removal count then goes past the end, and
        // QString::remove cuts only up to the end of the text.
        if (close < 0)
            close = text.size();
        text.remove(open, close - open + 2);
    }
}

QStringList TestStyleSheetParse::selectorsOf(const TessoraStyleSheetParse &parser)
{
    QStringList selectors;
    for (const CssRule &rule : parser.rules)
        selectors.append(rule.selector);
    return selectors;
}

void TestStyleSheetParse::sheets_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("selectors");

    const QStringList none;
    const QStringList p{QStringLiteral("p")};
    QTest::newRow("empty") << "" << true << "" << none;
    QTest::newRow("blanks") << " \n\t  " << true << "" << none;
    QTest::newRow("comments only") << "/* one */ /* two */" << true << "" << none;
    // The slash right after the opener does not close the comment.
    QTest::newRow("comment slash star slash") << "/*/ x */p{color:red}" << true << "" << p;
    QTest::newRow("empty comment") << "/**/p{color:red}" << true << "" << p;
    // The unclosed comment takes the rest of the text, and the earlier rule is kept.
    QTest::newRow("unclosed comment") << "p{color:red}/* note" << true << "" << p;
    // Cutting the first comment leaves a slash that opens a second one, and the parser must follow
    // the same result as cutComments.
    QTest::newRow("comment joins opener") << "//**/*x*/p{color:red}" << true << "" << p;
    // A missing closing brace at the end is tolerated.
    QTest::newRow("no closing brace") << "p{color:red" << true << "" << p;
    QTest::newRow("blank declarations") << "p{color:red;;}" << true << "" << p;
    // A block of only blanks is accepted, unlike the truly empty block below.
    QTest::newRow("blank block") << "p{ }" << true << "" << p;
    // Property names match regardless of case and surrounding blanks.
    QTest::newRow("property case and blanks") << "p{ COLOR : RED }" << true << "" << p;
    QTest::newRow("two selectors") << "h1, h2 {color:red}" << true << ""
                                   << QStringList{QStringLiteral("h1"), QStringLiteral("h2")};

    // The message quotes the rule text up to and including the opening brace.
    QTest::newRow("empty block") << "p{}" << false
                                 << "Empty Rich Text Format declaration for rule:p{" << none;
    // A second opening brace inside a block makes the rule incomplete, and no rule is kept.
    QTest::newRow("double brace") << "p{{color:red}" << false
                                  << "Incomplete Rich Text Format style rule p{{color:red" << none;
    // Rules before the failing one stay in rules, so p is still expected.
    QTest::newRow("block without selector") << "p{color:red}{color:blue}" << false
                                            << "No selector specified for rule:{color:blue" << p;
    // The selector is the single blank before the brace. It appears untrimmed after the message's
    // own space.
    QTest::newRow("blank selector") << "p{color:red} {color:blue}" << false
                                    << "Invalid selector  " << p;
    // The property is shown lowercased with its blanks, so " Foo " becomes " foo " between the
    // message's own spaces.
    QTest::newRow("unknown property") << "p{ Foo :x}" << false
                                      << "The property  foo  is not supported by this Rich Text Format"
                                      << none;
    // A cleanly written property name outside the supported set gets the same message, without
    // extra blanks.
    QTest::newRow("vendor property") << "p{font-direction: ltr}" << false
                                     << "The property font-direction is not supported by this Rich Text Format"
                                     << none;
    // A second colon, here inside the URL, makes the declaration count as an incomplete pair.
    QTest::newRow("colon in value") << "p{background-image:url(http://x/a.png)}" << false
                                    << "Incomplete property-value pair for declaration "
                                       "background-image:url(http://x/a.png)"
                                    << none;
    // The empty name between the commas fails after h1 has already been added as a rule.
    QTest::newRow("empty selector in list") << "h1,,h2{color:red}" << false << "Invalid selector "
                                            << QStringList{QStringLiteral("h1")};
    // A value the property refuses fails the second rule, and the first rule is kept.
    QTest::newRow("value refused") << "p{color:red} div{color:nope}" << false
                                   << "The property color value nope is not supported by this Rich Text Format"
                                   << p;
}

void TestStyleSheetParse::sheets()
{
    QFETCH(QString, sheet);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    QFETCH(QStringList, selectors);

    const TessoraStyleSheetParse parser(sheet);
    QCOMPARE(parser.valid, valid);
    // The message is compared only for rejected sheets.
    if (!valid)
        QCOMPARE(parser.errorMessage, message);
    QCOMPARE(selectorsOf(parser), selectors);
    // selectorDeclarations holds one entry per distinct selector, so repeated selectors count
    // once.
    QCOMPARE(parser.selectorDeclarations.size(), QSet<QString>(selectors.begin(), selectors.end()).size());
}

// Both rules for p stay in rules, each with its own converted values, but selectorDeclarations
// keeps only the later rule's raw declarations.
void TestStyleSheetParse::laterRuleReplacesRawDeclarations()
{
    const TessoraStyleSheetParse parser(QStringLiteral("p{color:red} p{ Color :Blue;width:5px}"));
    QVERIFY(parser.valid);
    QCOMPARE(selectorsOf(parser), (QStringList{QStringLiteral("p"), QStringLiteral("p")}));
    QCOMPARE(parser.rules.at(0).declarations.value(QStringLiteral("color")).value.value<QColor>(),
             QColor(Qt::red));

    const QList<CssDeclaration> raw = parser.selectorDeclarations.value(QStringLiteral("p"));
    QCOMPARE(raw.size(), 2);
    // Raw property names are lowercased but keep their blanks, while raw values keep their case.
    QCOMPARE(raw.at(0).property, QStringLiteral(" color "));
    QCOMPARE(raw.at(0).value, QStringLiteral("Blue"));
    QCOMPARE(raw.at(1).property, QStringLiteral("width"));
}

// The renderer applies an inline style's declarations without looking at
// `valid`, so what was converted before the error must stay.
void TestStyleSheetParse::invalidStyleKeepsEarlierValues()
{
    const TessoraStyleSheetParse parser(QStringLiteral("p{color:red; foo:bar}"));
    QVERIFY(!parser.valid);
    // The property text is " foo", taken from after the semicolon and lowercased, so two spaces
    // come before foo.
    QCOMPARE(parser.errorMessage,
             QStringLiteral("The property  foo is not supported by this Rich Text Format"));
    // The color converted before the unsupported property stays in declarations with its Color
    // kind.
    QCOMPARE(parser.declarations.value(QStringLiteral("color")).kind, int(CssValue::Color));
    QCOMPARE(parser.declarations.value(QStringLiteral("color")).value.value<QColor>(), QColor(Qt::red));
    // The failing rule is not added to rules.
    QVERIFY(parser.rules.isEmpty());
}

void TestStyleSheetParse::rulesOutliveParser()
{
    QList<CssRule> rules;
    {
        const TessoraStyleSheetParse parser(QStringLiteral("h1, h2 {width: 10px}"));
        // The copies must stay usable after the parser is destroyed at the end of this scope.
        rules = parser.rules;
    }
    // A selector list gives one rule per selector, and each rule carries the same declarations.
    QCOMPARE(rules.size(), 2);
    QCOMPARE(rules.at(1).selector, QStringLiteral("h2"));
    // The width value stays as its source text in string form.
    QCOMPARE(rules.at(0).declarations.value(QStringLiteral("width")).value.toString(), QStringLiteral("10px"));
    QCOMPARE(rules.at(1).declarations.value(QStringLiteral("width")).value.toString(), QStringLiteral("10px"));
}

void TestStyleSheetParse::selectors_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("message"); // empty when accepted

    const QString ok;
    QTest::newRow("element") << "p" << ok;
    QTest::newRow("element upper case") << "P" << ok;
    QTest::newRow("universal") << "*" << ok;
    QTest::newRow("pseudo-class") << "a:hover" << ok;
    QTest::newRow("two pseudo-classes") << "a:link:hover" << ok;
    QTest::newRow("first-child") << "li:first-child" << ok;
    QTest::newRow("element with class") << "p.note" << ok;
    QTest::newRow("element with id and class") << "div#main.wide" << ok;
    QTest::newRow("universal with class") << "*.note" << ok;
    QTest::newRow("bare class") << ".note" << ok;
    QTest::newRow("class with underscore") << "._x" << ok;
    QTest::newRow("bare id") << "#main" << ok;
    // Without blanks the plus is accepted, while "h1 + p" below is rejected as a sibling selector.
    QTest::newRow("class with sibling suffix") << ".x+p" << ok;
    QTest::newRow("descendant") << "ul li" << ok;
    QTest::newRow("class descendant") << ".note p" << ok;
    QTest::newRow("class parent") << ".note > p" << ok;
    QTest::newRow("child with blanks") << "div > p" << ok;
    QTest::newRow("child without blanks") << "div>p" << ok;
    QTest::newRow("child after class") << "div.a>p" << ok;
    // Element names are accepted in any case, also in the child check.
    QTest::newRow("upper-case child") << "P > DIV" << ok;
    QTest::newRow("upper-case child of p") << "p > DIV" << ok;
    QTest::newRow("paragraph other than p") << "address > div" << ok;
    QTest::newRow("list child of p") << "p > ul" << ok;

    // A child combinator needs blanks on both sides or on neither.
    QTest::newRow("child blank before") << "div >p" << "Invalid selector div >p";
    QTest::newRow("child blank after") << "div> p" << "Invalid selector div> p";
    // Pseudo-class names, unlike element names, must be lower case.
    QTest::newRow("pseudo-class case") << "a:HOVER" << "Invalid selector a:HOVER";
    QTest::newRow("unsupported pseudo-class") << "p:before" << "Invalid selector p:before";
    // A bare class may start with an underscore, but a class after an element must start with a
    // letter.
    QTest::newRow("class needs letter") << "p._x" << "Invalid selector p._x";
    // A bare class is accepted only as the first simple selector.
    QTest::newRow("bare class child") << "div > .note" << "Invalid selector div > .note";
    QTest::newRow("bare class descendant") << "div .note" << "Invalid selector div .note";
    // At most two simple selectors are accepted.
    QTest::newRow("three simple selectors") << "div p span" << "Invalid selector div p span";
    QTest::newRow("attribute") << "p[title]" << "Invalid selector p[title]";
    QTest::newRow("unknown element") << "foo" << "Invalid selector foo";
    // Child combinators are also checked against which elements may contain which.
    QTest::newRow("block in inline") << "span > div" << "div is not allowed to be a child of span";
    QTest::newRow("table in inline") << "a > table" << "table is not allowed to be a child of a";
    QTest::newRow("block in p") << "p > div" << "div is not allowed to be a child of p";
    QTest::newRow("p in p") << "p p" << "A p selector cannot be a descendant of a p selector";
    // The check compares element names and sets classes and pseudo-classes aside, so p.a and
    // p:hover both count as p.
    QTest::newRow("p in p reduced") << "p.a p:hover" << "A p selector cannot be a descendant of a p selector";
    QTest::newRow("sibling") << "h1 + p" << "Sibling selectors not supported yet";
}

void TestStyleSheetParse::selectors()
{
    QFETCH(QString, selector);
    QFETCH(QString, message);

    // The same one-declaration block follows every selector, so only the selector decides the
    // outcome.
    const TessoraStyleSheetParse parser(selector + QStringLiteral("{color:red}"));
    QCOMPARE(parser.valid, message.isEmpty());
    if (message.isEmpty())
        QCOMPARE(selectorsOf(parser), QStringList{selector.trimmed()});
    else
        QCOMPARE(parser.errorMessage, message);
}

void TestStyleSheetParse::commentsMatchRepeatedCutting()
{
    const QStringList tokens{QStringLiteral("/"), QStringLiteral("*"), QStringLiteral("p"),
                             QStringLiteral("{color:red}"), QStringLiteral(" "), QStringLiteral(",h1")};
    // A fixed seed makes every run check the same 5000 sheets.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 5000; ++round) {
        QString sheet;
        // bounded(1, 24) gives 1 to 23 tokens per sheet.
        const int length = random.bounded(1, 24);
        for (int i = 0; i < length; ++i)
            sheet += tokens.at(random.bounded(tokens.size()));

        const TessoraStyleSheetParse parsed(sheet);
        // The reference parses text with the comments already cut, so any difference comes from
        // the parser's own comment handling.
        const TessoraStyleSheetParse reference(cutComments(sheet));
        // Each check prints the sheet that failed.
        QVERIFY2(parsed.valid == reference.valid, qPrintable(sheet));
        QVERIFY2(parsed.errorMessage == reference.errorMessage, qPrintable(sheet));
        QVERIFY2(selectorsOf(parsed) == selectorsOf(reference), qPrintable(sheet));
    }
}

void TestStyleSheetParse::longInputsStayLinear_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("selectors");

    // 200000 empty comments make 800000 characters before the single rule.
    QTest::newRow("many comments") << QStringLiteral("/**/").repeated(200000) + QStringLiteral("p{color:red}")
                                   << QStringList{QStringLiteral("p")};
    // The selector is "a" followed by 200000 pseudo-classes, 1200001 characters, and all of it
    // must be kept.
    QTest::newRow("long pseudo-class chain")
        << QStringLiteral("a") + QStringLiteral(":hover").repeated(200000) + QStringLiteral("{color:red}")
        << QStringList{QStringLiteral("a") + QStringLiteral(":hover").repeated(200000)};
    // Each of the 20000 identical rules must give its own p entry in rules, in order.
    QTest::newRow("many rules") << QStringLiteral("p{width:1px}").repeated(20000)
                                << QStringList(QVector<QString>(20000, QStringLiteral("p")).toList());
}

// Help pages are parsed while the help window loads; no sheet may stall it.
void TestStyleSheetParse::longInputsStayLinear()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, selectors);

    const TessoraStyleSheetParse parser(sheet);
    QVERIFY(parser.valid);
    QCOMPARE(selectorsOf(parser), selectors);
}

TESSORA_TEST(TestStyleSheetParse)
#include "tst_stylesheetparse.moc"
