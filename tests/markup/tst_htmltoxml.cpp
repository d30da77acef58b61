// HTML source to XML text.
#include "tessorartfutils.h"
#include "testregistry.h"

#include <QtTest>

namespace {

// The expected shape when a body start tag is found: the text from that tag on, between a
// "\n<root>\n" line and a "\n</root>" line.
QString wrapped(const QString &body)
{
    return QStringLiteral("\n<root>\n") + body + QStringLiteral("\n</root>");
}

// A second, deliberately naive reading of the rules: one working text edited
// in place with regular expressions, in the order the rules are stated. The
// production code builds its result front to back instead; the two must
// agree on every input. Sets *finished to false when it runs past `budget`
// steps.
QString referenceHtmlToXml(QString t, bool *finished = nullptr, int budget = 100000)
{
    // The text starts at the earlier match of these two body patterns. "<bodyguard>" matches
    // neither, because "body" must be followed by a blank or '>'. With no match at all, the input
    // comes back unchanged and unwrapped.
    QRegExp bodyWithAttributes(QStringLiteral("<[bB][oO][dD][yY]\\s+[^>]*>"));
    QRegExp bodyPlain(QStringLiteral("<[bB][oO][dD][yY]\\s*>"));
    const int a = bodyWithAttributes.indexIn(t);
    const int b = bodyPlain.indexIn(t);
    if (a < 0 && b < 0)
        return t;
    t.remove(0, a < 0 ? b : b < 0 ? a : qMin(a, b));

    // A tag name must start with a letter. A comment, "< ", "<1>", "</ b>" or "<br/>" matches none
    // of the three tag patterns, and the scan stops there.
    QRegExp startWithAttributes(QStringLiteral("<[a-zA-Z][a-zA-Z0-9]*\\s[^>]*>"));
    QRegExp startPlain(QStringLiteral("<[a-zA-Z][a-zA-Z0-9]*\\s*>"));
    QRegExp endTag(QStringLiteral("</[a-zA-Z][a-zA-Z0-9]*\\s*>"));
    QRegExp space(QStringLiteral("\\s"));
    QRegExp nonSpace(QStringLiteral("[^\\s]"));
    QRegExp idDouble(QStringLiteral("[iI][dD]=\"[^\"]*\""));
    QRegExp idSingle(QStringLiteral("[iI][dD]='[^']*'"));
    // indexIn searches forward, so only a match that begins exactly at the given offset counts.
    auto matchesAt = [&t](QRegExp &re, int at) { return re.indexIn(t, at) == at; };
    auto category = [](const QString &name) {
        return TessoraRTFEditData::elementCategories().value(TessoraRTFEditData::elementIds().value(name));
    };
    // Removes id attributes in either quote style, so a reopened copy does not repeat an id. The
    // blank before the id stays, as "<span >" in the examples shows.
    auto withoutIds = [&](QString tag) { return tag.replace(idDouble, QString()).replace(idSingle, QString()); };
    auto closing = [](const QString &name) -> QString { return QStringLiteral("</") + name + QLatin1Char('>'); };

    // An element still open. startTag is kept verbatim for reopening. kind is the element's own
    // category when that is Paragraph or Table, and Inline for everything else.
    struct Open
    {
        QString name;
        QString startTag;
        ElementCategory kind;
    };
    QVector<Open> stack;
    // Where the next '<' is looked for. Every insertion lands at or after L, so an inserted end
    // tag is the next tag the loop meets.
    int scan = 0;
    while (budget-- > 0) {
        const int L = t.indexOf(QLatin1Char('<'), scan);
        // No tags are left, so an end tag for the innermost open element is appended. The next
        // pass finds that tag and pops it, which repeats until the stack is empty.
        if (L < 0) {
            if (stack.isEmpty())
                break;
            t += closing(stack.last().name);
            continue;
        }
        bool start = true;
        QString name;
        int nameAt = L + 1;
        // The plain form is tried first and takes its name by trimming up to '>', so "<br >"
        // yields "br". The attribute form cuts the name at the first blank.
        if (matchesAt(startPlain, L)) {
            name = t.mid(L + 1, t.indexOf(QLatin1Char('>'), L) - L - 1).trimmed();
        } else if (matchesAt(startWithAttributes, L)) {
            name = t.mid(L + 1, space.indexIn(t, L) - L - 1);
        } else if (matchesAt(endTag, L)) {
            start = false;
            nameAt = L + 2;
            name = t.mid(L + 2, t.indexOf(QLatin1Char('>'), L) - L - 2).trimmed();
        } else {
            break;
        }
        name = name.toLower().trimmed();
        // Only the name changes case, in place. Attributes keep theirs, so "<B CLASS='k'>" becomes
        // "<b CLASS='k'>".
        t.replace(nameAt, name.size(), name);
        const int G = t.indexOf(QLatin1Char('>'), L);
        const QString top = stack.isEmpty() ? QString() : stack.last().name;

        // Example "<body>x</b>y</body>": "</b>" does not match body, so "</body>" is inserted
        // before it and pops body. The now stray "</b>" and "</body>" are deleted, leaving
        // "<body>x</body>y".
        if (!start) {
            if (name == top) {
                stack.removeLast();
                scan = G + 1;
            } else if (stack.isEmpty()) {
                t.remove(L, G - L + 1);
            } else {
                t.insert(L, closing(top));
            }
            continue;
        }

        const ElementCategory c = category(name);
        const bool paragraphOrTable = c == ElementCategory::Paragraph || c == ElementCategory::Table;
        const bool isList = name == QLatin1String("ol") || name == QLatin1String("ul");
        const bool topIsList = top == QLatin1String("ol") || top == QLatin1String("ul");
        // A paragraph or table ends an open inline element. The element is closed before the new
        // tag and reopened after it without ids. So "<body><p>a</p></body>" becomes
        // "<body></body><p><body>a</body></p>".
        if (!stack.isEmpty() && paragraphOrTable && stack.last().kind == ElementCategory::Inline) {
            t.insert(G + 1, withoutIds(stack.last().startTag));
            t.insert(L, closing(top));
        } else if (name == QLatin1String("p") && top == QLatin1String("p")) {
            t.insert(L, closing(top));
        } else if (top == QLatin1String("p") && paragraphOrTable) {
            t.insert(G + 1, withoutIds(stack.last().startTag));
            t.insert(L, closing(top));
        } else if ((top == QLatin1String("li") && name == QLatin1String("li")) || (topIsList && isList)
                   || (top == QLatin1String("td") && name == QLatin1String("td"))
                   || (top == QLatin1String("tr") && name == QLatin1String("tr"))) {
            t.insert(L, closing(top));
        } else {
            // A list or row gets an implied li or td right after its start tag unless the first
            // non-blank text starts with "<li" or "<td". So "\n <li>" needs none, but "<tr><th>"
            // gains a td.
            if (isList || name == QLatin1String("tr")) {
                const QString child = isList ? QStringLiteral("<li") : QStringLiteral("<td");
                const int first = nonSpace.indexIn(t, G + 1);
                if (first < 0 || t.mid(first, 3) != child)
                    t.insert(G + 1, child + QLatin1Char('>'));
            }
            // Void elements are never pushed. Their tag is brought to the " />" form: an existing
            // " />" stays, a bare "/>" gets a blank before the slash, and otherwise " /" goes
            // before '>'. So "<br >" becomes "<br  />".
            if (TessoraRTFEditData::voidElements().contains(name)) {
                const int spaced = t.indexOf(QLatin1String(" />"), L + 1);
                // spaced + 2 == G checks that the " />" closes this tag and not a later one.
                if (!(spaced >= 0 && spaced + 2 == G)) {
                    const int slash = t.indexOf(QLatin1String("/>"), L + 1);
                    if (slash >= 0 && slash + 1 == G)
                        t.insert(slash, QLatin1Char(' '));
                    else
                        t.insert(G, QLatin1String(" /"));
                }
                // Found again because the insertion moved the '>'.
                scan = t.indexOf(QLatin1Char('>'), L) + 1;
            } else {
                const ElementCategory kind = paragraphOrTable ? c : ElementCategory::Inline;
                stack.append(Open{name, t.mid(L, G - L + 1), kind});
                scan = G + 1;
            }
        }
    }
    // The post-decrement leaves budget at -1 only when the loop ran out of steps. A break keeps it
    // at 0 or above.
    if (finished)
        *finished = budget >= 0;
    t.insert(0, QLatin1String("\n<root>\n"));
    // An input that already holds "</root>" gets only the opening line, as the "root inside" row
    // shows.
    if (!t.contains(QLatin1String("</root>")))
        t += QLatin1String("\n</root>");
    return t;
}

// Three soups in four start with "<body>". Each soup has up to 39 pieces, and about one piece in
// 60 is a stopper.
QString randomTagSoup(QRandomGenerator &random)
{
    static const char *const tags[] = {
        "<body>", "<BODY class='x'>", "<body\n>", "</body>", "<p>", "<P>", "</p>", "<b>", "</b>", "<i>", "</I >",
        "<span id='a'>", "<span id=\"intro\" class=k>", "</span>", "<ul>", "<ol>", "<li>", "</li>", "</ul>",
        "</ol>", "<table>", "<tr>", "<td>", "</td>", "</tr>", "<th>", "</table>", "<caption>", "<address>",
        "<br>", "<br >", "<img src='x'/>", "<hr />", "<h1>", "</h1>", "<h2 id=\"intro\">", "</h2>", "<div>",
        "</div>", "<x9 a=b>", "</x9>", "<root>", "</root>", "text", " ", "\n", "&amp;", ">", "/", "=", "'",
        "\"", "id='q'", "<li >", "<TR>", "<td id=''>", "<p id=\"x\" class='y'>",
    };
    // Pieces at which the scan stops: few in a soup, or little gets examined.
    static const char *const stoppers[] = {"<", "x < y", "<b", "<br/>", "<!-- c -->", "</ b>", "<1>"};
    const int tagCount = int(sizeof(tags) / sizeof(tags[0]));
    const int stopperCount = int(sizeof(stoppers) / sizeof(stoppers[0]));
    QString soup;
    if (random.bounded(4) != 0)
        soup += QLatin1String("<body>");
    const int length = int(random.bounded(40));
    for (int i = 0; i < length; ++i) {
        if (random.bounded(60) == 0)
            soup += QLatin1String(stoppers[random.bounded(stopperCount)]);
        else
            soup += QLatin1String(tags[random.bounded(tagCount)]);
    }
    return soup;
}

} // namespace

// Checks TessoraRTFUtils::htmlToXml against fixed examples, against referenceHtmlToXml on random
// tag soups, for bounded growth of its output and on a long page.
class TestHtmlToXml : public QObject
{
    Q_OBJECT
private slots:
    void examples_data();
    void examples();
    void agreesWithInPlaceReading();
    void randomTagSoups();
    void longPageIsLinear();
};

// Each row is checked against both htmlToXml and referenceHtmlToXml.
void TestHtmlToXml::examples_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("xml");

    QTest::newRow("body") << "<body>text</body>" << wrapped("<body>text</body>");
    QTest::newRow("head dropped, names lower-cased")
        << "<html><head><title>T</title></head><BODY>Hi</BODY></html>" << wrapped("<body>Hi</body>");
    QTest::newRow("no body") << "<html><p>x</p></html>" << "<html><p>x</p></html>";
    QTest::newRow("bodyguard") << "<bodyguard>x" << "<bodyguard>x";
    QTest::newRow("body without >") << "<body class='x'" << "<body class='x'";
    QTest::newRow("body with attribute") << "<body class=\"x\">a</body>" << wrapped("<body class=\"x\">a</body>");
    QTest::newRow("body with style")
        << "<html><body style=\"color: red\">a</body>" << wrapped("<body style=\"color: red\">a</body>");
    QTest::newRow("body with one-letter attribute") << "<body x>a" << wrapped("<body x>a</body>");
    QTest::newRow("open elements closed") << "<body><b><i>x" << wrapped("<body><b><i>x</i></b></body>");
    QTest::newRow("stray end tag") << "<body>x</b>y</body>" << wrapped("<body>x</body>y");
    QTest::newRow("list items closed")
        << "<body><ul><li>a<li>b</ul></body>" << wrapped("<body><ul><li>a</li><li>b</li></ul></body>");
    QTest::newRow("list item implied") << "<body><ul>x</ul></body>" << wrapped("<body><ul><li>x</li></ul></body>");
    QTest::newRow("list item after blanks")
        << "<body><ol>\n <li>x</ol></body>" << wrapped("<body><ol>\n <li>x</li></ol></body>");
    QTest::newRow("void elements")
        << "<body><br><br ><hr /><img src='a'/></body>" << wrapped("<body><br /><br  /><hr /><img src='a' /></body>");
    QTest::newRow("paragraph leaves body")
        << "<body><p>a</p></body>" << wrapped("<body></body><p><body>a</body></p>");
    QTest::newRow("paragraph leaves inline")
        << "<body><b><p>x</p></b></body>" << wrapped("<body><b></b></body><p><body><b>x</b></body></p>");
    QTest::newRow("reopened copy loses one-letter id")
        << "<body><span id='a'>x<p>y</p></span></body>"
        << wrapped("<body><span id='a'>x</span></body><p><body><span >y</span></body></p>");
    QTest::newRow("reopened copy loses long id")
        << "<body><span id=\"intro\" class=\"k\">x<p>y</p></span></body>"
        << wrapped("<body><span id=\"intro\" class=\"k\">x</span></body><p><body><span  class=\"k\">y</span></body></p>");
    QTest::newRow("reopened body keeps class")
        << "<body class=\"x\"><h2 id=\"intro\">T</h2><p>a</p></body>"
        << wrapped("<body class=\"x\"><h2 id=\"intro\">T</h2></body><p><body class=\"x\">a</body></p>");
    QTest::newRow("heading with digit") << "<body><H1>T</H1>x</body>" << wrapped("<body><h1>T</h1>x</body>");
    QTest::newRow("p closes p") << "<body><p>a<p>b" << wrapped("<body></body><p><body>a</body></p><p><body>b</body></p>");
    QTest::newRow("slash without blank ends scan") << "<body>a<br/>b</body>" << wrapped("<body>a<br/>b</body>");
    QTest::newRow("comment ends scan") << "<body><b>a<!-- c -->b</b>" << wrapped("<body><b>a<!-- c -->b</b>");
    QTest::newRow("less-than in text ends scan") << "<body>x < y</body>" << wrapped("<body>x < y</body>");
    QTest::newRow("only element names change case")
        << "<body><B CLASS='k'>x</B ></body>" << wrapped("<body><b CLASS='k'>x</b ></body>");
    QTest::newRow("root inside") << "<body><root>x</root></body>" << "\n<root>\n<body><root>x</root></body>";
    QTest::newRow("after body") << "<body>x</body>tail<i>y</i>" << wrapped("<body>x</body>tail<i>y</i>");
    QTest::newRow("table row gets a cell")
        << "<body></body><table><tr><th>h</tr></table>" << wrapped("<body></body><table><tr><td><th>h</th></td></tr></table>");
}

void TestHtmlToXml::examples()
{
    QFETCH(QString, html);
    QFETCH(QString, xml);
    QCOMPARE(TessoraRTFUtils::htmlToXml(html), xml);
    QCOMPARE(referenceHtmlToXml(html), xml);
}

void TestHtmlToXml::agreesWithInPlaceReading()
{
    QRandomGenerator random(7204);
    for (int i = 0; i < 2000; ++i) {
        const QString soup = randomTagSoup(random);
        bool finished = true;
        const QString expected = referenceHtmlToXml(soup, &finished);
        // Ensures the reference reading ran to its end, so the comparison is against a full result
        // and not a cut-off one.
        QVERIFY2(finished, qPrintable(soup));
        QCOMPARE(TessoraRTFUtils::htmlToXml(soup), expected);
    }
}

void TestHtmlToXml::randomTagSoups()
{
    QRandomGenerator random(4711);
    for (int i = 0; i < 10000; ++i) {
        const QString soup = randomTagSoup(random);
        const QString xml = TessoraRTFUtils::htmlToXml(soup);
        // Every step adds at most a few tags per tag of the input.
        QVERIFY2(xml.size() <= 64 * soup.size() + 32, qPrintable(soup));
    }
}

void TestHtmlToXml::longPageIsLinear()
{
    QString page = QStringLiteral("<html><head></head><body>");
    // Each copy holds two list items. The second "<li>" closes the first, and "</ul>" first gets a
    // "</li>" inserted, so each copy yields two "<li>" and two "</li>".
    for (int i = 0; i < 40000; ++i)
        page += QStringLiteral("<p>a <b>bold<br>text</b><ul><li>x<li>y</ul></p>");
    const QString xml = TessoraRTFUtils::htmlToXml(page);
    // Ending with the wrapper line shows the whole page was converted without the scan stopping
    // early.
    QVERIFY(xml.endsWith(QLatin1String("\n</root>")));
    QCOMPARE(xml.count(QStringLiteral("<li>")), 80000);
    QCOMPARE(xml.count(QStringLiteral("</li>")), 80000);
}

TESSORA_TEST(TestHtmlToXml)
#include "tst_htmltoxml.moc"
