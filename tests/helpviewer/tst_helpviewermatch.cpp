// Style rule matching: which selector texts name an element, merged in
// source order.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QDomDocument>
#include <QtTest>

// Every test builds its own viewer and calls the matcher directly with a parsed element, a rule
// list and the element's attributes.
class TestHelpViewerMatch : public QObject
{
    Q_OBJECT

private slots:
    void plainForm_data();
    void plainForm();
    void laterRuleWins();
    void pseudoClassForm_data();
    void pseudoClassForm();
    void pathTagNames();
    void sharedRuleListFollowsChanges();
    void defaultStyleSheet();

private:
    // Rules "selector" each declaring color as the text "rN" (N its place).
    static QList<CssRule> rules(const QStringList &selectors);
    static QDomElement target(QDomDocument &document);
    static QHash<QString, QString> attributesOf(const QDomElement &element);
};

QList<CssRule> TestHelpViewerMatch::rules(const QStringList &selectors)
{
    // Rule i declares color "ri", counting from 0, so the color value in a result names the rule
    // that set it last.
    QList<CssRule> list;
    for (int i = 0; i < selectors.size(); ++i) {
        CssRule rule;
        rule.selector = selectors.at(i);
        CssValue value;
        value.property = QStringLiteral("color");
        value.value = QStringLiteral("r%1").arg(i);
        rule.declarations.insert(QStringLiteral("color"), value);
        list.append(rule);
    }
    return list;
}

// The element marked with the attribute target="".
QDomElement TestHelpViewerMatch::target(QDomDocument &document)
{
    // Breadth first from the document element: returns the first element in that order with a
    // target attribute, or a null element when there is none.
    QList<QDomElement> pending{document.documentElement()};
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeFirst();
        if (element.hasAttribute(QStringLiteral("target")))
            return element;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            pending.append(child);
    }
    return {};
}

QHash<QString, QString> TestHelpViewerMatch::attributesOf(const QDomElement &element)
{
    QHash<QString, QString> attributes;
    const QDomNamedNodeMap map = element.attributes();
    // Names are lower-cased and values kept as written; two names that differ only in case keep
    // the later value.
    for (int i = 0; i < map.count(); ++i)
        attributes.insert(map.item(i).nodeName().toLower(), map.item(i).nodeValue());
    return attributes;
}

void TestHelpViewerMatch::plainForm_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<bool>("matches");

    // p lies in div in body, with class "note" and id "x"; nested has an li inside an li, while
    // outer has a single li.
    const QString p = QStringLiteral("<body><div><p target='' class='note' id='x'/></div></body>");
    const QString nested = QStringLiteral("<body><ul><li><ul><li target=''/></ul></li></ul></body>");
    const QString outer = QStringLiteral("<body><ul><li target=''/></ul></body>");
    QTest::newRow("tag") << p << "p" << true;
    // A selector tag in another letter case does not match, and id and class names are compared
    // case-sensitively too.
    QTest::newRow("upper-case tag") << p << "P" << false;
    QTest::newRow("star") << p << "*" << true;
    QTest::newRow("id") << p << "#x" << true;
    QTest::newRow("id other case") << p << "#X" << false;
    QTest::newRow("tag id") << p << "p#x" << true;
    QTest::newRow("star id") << p << "*#x" << true;
    QTest::newRow("class") << p << ".note" << true;
    QTest::newRow("tag class") << p << "p.note" << true;
    QTest::newRow("star class") << p << "*.note" << true;
    QTest::newRow("class other case") << p << ".Note" << false;
    // The rows expect a second dot to be part of one class word: ".note.big" matches class
    // "note.big" but not the two classes "note" and "big".
    QTest::newRow("two classes") << QStringLiteral("<body><p target='' class='note big'/></body>")
                                 << ".note.big" << false;
    QTest::newRow("compound class word") << QStringLiteral("<body><p target='' class='note.big'/></body>")
                                         << ".note.big" << true;
    // Class and id together in one simple selector never match in this form.
    QTest::newRow("class and id") << p << "p.note#x" << false;
    // Class words are split on runs of blanks, so a double space yields no empty class.
    QTest::newRow("classes split on runs") << QStringLiteral("<body><p target='' class='a  b'/></body>")
                                           << ".b" << true;
    QTest::newRow("descendant") << p << "div p" << true;
    QTest::newRow("descendant from body") << p << "body p" << true;
    // In a descendant selector the left part may be a tag or a star, but not a class or id.
    QTest::newRow("descendant class left") << p << ".note p" << false;
    QTest::newRow("descendant id left") << p << "#main p" << false;
    QTest::newRow("descendant star left") << p << "* p" << true;
    QTest::newRow("descendant star right") << p << "div *" << true;
    QTest::newRow("descendant tag id") << p << "div p#x" << true;
    QTest::newRow("descendant tag class") << p << "div p.note" << true;
    QTest::newRow("descendant missing ancestor") << p << "table p" << false;
    // Three-part selectors give no match even when every ancestor exists.
    QTest::newRow("three parts") << p << "body div p" << false;
    // "li li" needs an li ancestor, so only the inner li matches.
    QTest::newRow("li li nested") << nested << "li li" << true;
    QTest::newRow("li li outermost") << outer << "li li" << false;
    QTest::newRow("ul li any depth") << nested << "ul li" << true;
    QTest::newRow("child") << p << "div > p" << true;
    QTest::newRow("child no blanks") << p << "div>p" << true;
    // The child form needs the direct parent: body is two levels up and fails, and a star or class
    // on the left fails too.
    QTest::newRow("child of body") << p << "body > p" << false;
    QTest::newRow("child star") << p << "* > p" << false;
    QTest::newRow("child class") << p << "div > p.note" << true;
    QTest::newRow("child star class") << p << "div > *.note" << true;
    QTest::newRow("child star id") << p << "div>*#x" << true;
    QTest::newRow("child class left") << p << "div.a > p" << false;
    // Without a pseudo-class argument a selector with one never matches.
    QTest::newRow("pseudo-class") << QStringLiteral("<body><a target=''/></body>") << "a:hover"
                                  << false;
}

void TestHelpViewerMatch::plainForm()
{
    QFETCH(QString, page);
    QFETCH(QString, selector);
    QFETCH(bool, matches);
    QDomDocument document;
    QVERIFY(document.setContent(page));
    const QDomElement element = target(document);
    QVERIFY(!element.isNull());
    TessoraHelpViewer viewer;
    const QHash<QString, CssValue> block =
        viewer.matchStyleRules(element, rules({selector}), attributesOf(element));
    // The color property is present exactly when the one rule matched.
    QCOMPARE(block.contains(QStringLiteral("color")), matches);
}

// Source order alone decides, property by property.
void TestHelpViewerMatch::laterRuleWins()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<body><p target='' class='x' id='i'/></body>")));
    const QDomElement element = target(document);
    TessoraHelpViewer viewer;
    // Colors are "#i" r0, "p" r1, ".x" r2, "h1" r3; the element matches the first three.
    QList<CssRule> list = rules({QStringLiteral("#i"), QStringLiteral("p"), QStringLiteral(".x"),
                                 QStringLiteral("h1")});
    CssValue size;
    size.value = QStringLiteral("12pt");
    list[0].declarations.insert(QStringLiteral("font-size"), size);
    const QHash<QString, CssValue> block = viewer.matchStyleRules(element, list, attributesOf(element));
    // ".x" is the last matching rule, so r2 wins over the id rule despite its greater specificity;
    // "h1" does not match.
    QCOMPARE(block.value(QStringLiteral("color")).value.toString(), QStringLiteral("r2"));
    // Only the first rule sets font-size, so it survives later rules that set only color.
    QCOMPARE(block.value(QStringLiteral("font-size")).value.toString(), QStringLiteral("12pt"));

    // Whole rules swap, declarations included, so "p" with r1 is now the last match and its color
    // wins.
    std::swap(list[1], list[2]);
    QCOMPARE(viewer.matchStyleRules(element, list, attributesOf(element))
                 .value(QStringLiteral("color")).value.toString(),
             QStringLiteral("r1"));
}

void TestHelpViewerMatch::pseudoClassForm_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pseudoClass");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<bool>("matches");
    // a lies in div, with class "c" and id "i".
    const QString a = QStringLiteral("<body><div><a target='' class='c' id='i'/></div></body>");
    // The pseudo-class is passed apart from the selector, which must end with exactly that one
    // pseudo-class.
    QTest::newRow("a:hover") << a << "hover" << "a:hover" << true;
    QTest::newRow("other pseudo-class") << a << "link" << "a:hover" << false;
    QTest::newRow("two pseudo-classes") << a << "hover" << "a:link:hover" << false;
    // In this form a selector without a pseudo-class does not match.
    QTest::newRow("plain selector") << a << "hover" << "a" << false;
    QTest::newRow("star") << a << "hover" << "*:hover" << true;
    QTest::newRow("class then id") << a << "hover" << "a.c#i:hover" << true;
    QTest::newRow("id then class") << a << "hover" << "*#i.c:hover" << true;
    QTest::newRow("descendant") << a << "hover" << "div a.c:hover" << true;
    // A star on the left of a descendant selector matches in the plain form but not with a
    // pseudo-class.
    QTest::newRow("descendant star left") << a << "hover" << "* a:hover" << false;
    // A child selector takes a tag with either an id or a class, but the class and id together
    // give no match.
    QTest::newRow("child") << a << "hover" << "div > a#i:hover" << true;
    QTest::newRow("child compound") << a << "hover" << "div > a.c#i:hover" << false;
    // The target is the second p, yet it matches, so the name alone is compared and not the
    // element's place.
    QTest::newRow("first-child anywhere")
        << QStringLiteral("<body><p/><p target=''/></body>") << "first-child" << "p:first-child"
        << true;
}

void TestHelpViewerMatch::pseudoClassForm()
{
    QFETCH(QString, page);
    QFETCH(QString, pseudoClass);
    QFETCH(QString, selector);
    QFETCH(bool, matches);
    QDomDocument document;
    QVERIFY(document.setContent(page));
    const QDomElement element = target(document);
    TessoraHelpViewer viewer;
    // The overload that takes the pseudo-class as its second argument.
    QCOMPARE(viewer.matchStyleRules(element, pseudoClass, rules({selector}), attributesOf(element))
                 .contains(QStringLiteral("color")),
             matches);
}

void TestHelpViewerMatch::pathTagNames()
{
    QDomDocument document;
    QVERIFY(document.setContent(
        QStringLiteral("<BODY><div><DIV><p target=''/></DIV></div></BODY>")));
    const QDomElement element = target(document);
    // Starting from the p element's parent, the expected list runs from the document node down,
    // lower-cased, with "div" listed once although two div levels exist.
    QCOMPARE(TessoraHelpViewer::pathTagNames(element.parentNode()),
             (QStringList{QStringLiteral("#document"), QStringLiteral("body"), QStringLiteral("div")}));
}

// The matcher keeps an index of the last rule list; a changed list must not
// be answered from it.
void TestHelpViewerMatch::sharedRuleListFollowsChanges()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<body><p target=''/></body>")));
    const QDomElement element = target(document);
    TessoraHelpViewer viewer;
    QList<CssRule> list = rules({QStringLiteral("p")});
    // An empty attribute hash is enough because the selectors use only tag names.
    QVERIFY(viewer.matchStyleRules(element, list, {}).contains(QStringLiteral("color")));
    // The list is changed in place, so any cached index keyed on it must be rebuilt for the second
    // call.
    list[0].selector = QStringLiteral("h1");
    QVERIFY(!viewer.matchStyleRules(element, list, {}).contains(QStringLiteral("color")));
}

void TestHelpViewerMatch::defaultStyleSheet()
{
    TessoraHelpViewer viewer;
    viewer.document()->setDefaultStyleSheet(
        QStringLiteral("p { color: red } .note { font-style: italic } h1 { font-weight: bold }"));
    const QHash<QString, CssValue> block =
        viewer.matchDefaultStyleSheet(QStringLiteral("P"), {{QStringLiteral("class"), QStringLiteral("note")}});
    QVERIFY(block.contains(QStringLiteral("color")));
    QVERIFY(block.contains(QStringLiteral("font-style")));
    QVERIFY(!block.contains(QStringLiteral("font-weight")));

    viewer.document()->setDefaultStyleSheet(QStringLiteral("p { foo: 1 }"));
    // A rule with only an unknown property contributes nothing, so the block is empty.
    QVERIFY(viewer.matchDefaultStyleSheet(QStringLiteral("p"), {}).isEmpty());
}

TESSORA_TEST(TestHelpViewerMatch)
#include "tst_helpviewermatch.moc"
