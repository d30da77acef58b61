// What a page's text becomes: where blocks end, how character references,
// CDATA, pictures and table content show, and what a page the parser
// refuses shows.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

// The blocks of the document as a reader sees them, the empty ones left
// out, joined by "|" so that a difference shows.
QString shownLines(const QTextDocument *document)
{
    QStringList lines;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        // Zero-width spaces (U+200B) and word joiners (U+2060) are stripped first. A block holding
        // only such invisible characters then counts as empty, and visible words are compared
        // without them.
        const QString text = block.text().remove(QChar(0x200B)).remove(QChar(0x2060));
        if (!text.isEmpty())
            lines.append(text);
    }
    // A document with no visible text gives an empty string. Splitting that on the bar later
    // yields one empty element, not an empty list.
    return lines.join(QLatin1Char('|'));
}

// If the resource cannot be opened, this returns an empty array instead of failing. The cases that
// register it then see a changed result rather than an error here.
QByteArray stillGif()
{
    QFile file(QStringLiteral(":/helprendertest/data/still.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot is a Qt Test case. Each _data slot feeds rows to the slot of the same name, and
// cleanup runs after every case.
class TestHelpRenderPageText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lines_data();
    void lines();
    void headsStayWhereWritten();
    void looseCellsFormARow();
    void nestedTableKeepsItsRows();
    void pictureShowsAltOnlyWhenMissing();
    void unreadablePage_data();
    void unreadablePage();
    void externalEntitiesStayInPlace_data();
    void externalEntitiesStayInPlace();
};

void TestHelpRenderPageText::cleanup()
{
    // The image map is shared by every viewer, so it is emptied after each case; otherwise a
    // picture registered in one case, such as pic.gif, would still be found in the next.
    TessoraHelpData::projectImages().clear();
}

void TestHelpRenderPageText::lines_data()
{
    // Each row holds a body, an optional style sheet and the expected visible blocks in order. The
    // slot joins the expected list with the same bar that shownLines uses, so one string
    // comparison checks both the text and the block breaks.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QStringList>("lines");
    // The object replacement character marks the place of a picture inside a block. The line
    // separator marks a br, or a kept newline, breaking a line without ending the block.
    const QString obj(QChar::ObjectReplacementCharacter);
    const QString lineBreak(QChar::LineSeparator);

    // A closed paragraph ends its block, as a div or a heading does.
    QTest::newRow("text after p") << "<p>before</p>plain" << "" << QStringList{"before", "plain"};
    QTest::newRow("bold after p") << "<p>before</p><b>bold</b>" << "" << QStringList{"before", "bold"};
    QTest::newRow("span after p") << "<p>before</p> <span>in span</span> tail" << ""
                                  << QStringList{"before", "in span tail"};
    QTest::newRow("picture after p") << "<p>a</p><img src=\"pic.gif\"/>text" << ""
                                     << QStringList{"a", obj + "text"};
    QTest::newRow("line break after p") << "<p>a</p><br/>b" << "" << QStringList{"a", lineBreak + "b"};
    QTest::newRow("text after address") << "<address>a</address>b" << "" << QStringList{"a", "b"};
    QTest::newRow("text after p in a cell") << "<table><tr><td><p>a</p>b</td></tr></table>" << ""
                                            << QStringList{"a", "b"};
    // The item's marker is a block of its own, made of three spaces, a filled circle and a space.
    // It comes before the item's paragraph and the text after it.
    QTest::newRow("text after p in an item") << "<ul><li><p>a</p>b</li></ul>" << ""
                                             << QStringList{"   " + QString(QChar(0x25CF)) + " ", "a", "b"};
    QTest::newRow("anchor between") << "<p>a </p><a id=\"here\"/>b" << "" << QStringList{"a", "b"};
    QTest::newRow("p after p") << "<p>a</p> <p>b</p>" << "" << QStringList{"a", "b"};
    // The space pending before </p> is dropped, so "a " shows as "a" and does not run on into the
    // next block.
    QTest::newRow("pending space of a p") << "<p>a </p>b" << "" << QStringList{"a", "b"};

    // The parser has read the references; the walk shows what it gave.
    QTest::newRow("escaped references stay")
        << "<p>show &amp;lt;b&amp;gt; and &amp;amp;</p>" << "" << QStringList{"show &lt;b&gt; and &amp;"};
    // The parser turns &amp;nbsp; into the six characters &nbsp;, and these must show literally,
    // not as a no-break space.
    QTest::newRow("escaped no-break space in pre") << "<pre>&amp;nbsp;</pre>" << ""
                                                   << QStringList{"&nbsp;"};
    // The declared &nbsp; becomes U+00A0, while the undeclared &bogus; is kept as the text
    // written.
    QTest::newRow("undeclared reference") << "<p>before&nbsp;after &bogus; end</p>" << ""
                                          << QStringList{"before\u00a0after &bogus; end"};
    QTest::newRow("quotes") << "<p>&#x27;&quot;&#x26;amp;</p>" << "" << QStringList{"'\"&amp;"};

    // Text that was lost.
    QTest::newRow("CDATA in pre") << "<pre><![CDATA[if (a < b)]]></pre>" << ""
                                  << QStringList{"if (a < b)"};
    // Outside pre, CDATA text still has its spaces collapsed: the two spaces become one. Its &amp;
    // stays as literal text because CDATA is not parsed for references.
    QTest::newRow("CDATA in p") << "<p>x <![CDATA[a  &amp; b]]> y</p>" << ""
                                << QStringList{"x a &amp; b y"};
    QTest::newRow("text in a table") << "<table>loose<tr><td>cell</td></tr></table>" << ""
                                     << QStringList{"loose", "cell"};
    // Text written in a tbody, and in a tr ahead of its cells, is gathered into one block joined
    // by a space. That block shows before the cell's block.
    QTest::newRow("text in a row group and a row")
        << "<table><tbody>group<tr>row<td>cell</td></tr></tbody></table>" << ""
        << QStringList{"group row", "cell"};
    QTest::newRow("element in a row") << "<table><tr><td>cell</td><span>odd</span></tr></table>" << ""
                                      << QStringList{"cell odd"};
    // Text after a row ends up in the block of that row's cell, giving "a between" and then "b
    // after".
    QTest::newRow("text between rows") << "<table><tr><td>a</td></tr>between<tr><td>b</td></tr>after</table>"
                                       << "" << QStringList{"a between", "b after"};
    QTest::newRow("td outside a row") << "<table><td>x</td><td>y</td></table>" << ""
                                      << QStringList{"x", "y"};
    // The alt of a picture that cannot be found stands in its place with its spaces collapsed, so
    // " the  picture " shows as "the picture".
    QTest::newRow("missing picture") << "<p>a <img src=\"nowhere.png\" alt=\" the  picture \"/> b</p>"
                                     << "" << QStringList{"a the picture b"};

    // white-space from a style.
    QTest::newRow("pre from the style attribute")
        << "<p style=\"white-space: pre\">keep    these   spaces</p>" << ""
        << QStringList{"keep    these   spaces"};
    QTest::newRow("pre from the sheet") << "<p class=\"k\">keep    <b>these</b>   spaces</p>"
                                        << "p.k { white-space: pre }"
                                        << QStringList{"keep    these   spaces"};
    QTest::newRow("pre-wrap") << "<div style=\"white-space: pre-wrap\">a  b</div>" << ""
                              << QStringList{"a  b"};
    // A span with white-space normal collapses its own spaces even inside pre. The pre text before
    // it keeps its two spaces.
    QTest::newRow("normal inside pre") << "<pre>a  <span style=\"white-space: normal\">b  c</span></pre>"
                                       << "" << QStringList{"a  b c"};
    QTest::newRow("pre element still keeps") << "<pre>a  b</pre>" << "" << QStringList{"a  b"};
    // pre-line collapses runs of spaces but turns each newline into a line separator. The spaces
    // around the first newline vanish, leaving "one two", "three" and "four" in one block.
    QTest::newRow("pre-line") << "<p style=\"white-space: pre-line\">one  two \n three\nfour</p>" << ""
                              << QStringList{"one two" + lineBreak + "three" + lineBreak + "four"};
    QTest::newRow("pre-line from the sheet, across elements")
        << "<div class=\"k\">a <b>b\nc</b>\nd</div>" << "div.k { white-space: pre-line }"
        << QStringList{"a b" + lineBreak + "c" + lineBreak + "d"};
    QTest::newRow("normal inside pre-line")
        << "<p style=\"white-space: pre-line\">a\n<span style=\"white-space: normal\">b\nc</span></p>" << ""
        << QStringList{"a" + lineBreak + "b c"};
}

void TestHelpRenderPageText::lines()
{
    QFETCH(QString, body);
    QFETCH(QString, css);
    QFETCH(QStringList, lines);
    // pic.gif is registered for every row, so only rows naming another file meet a missing
    // picture.
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("pic.gif"))].imageData = stillGif();
    TessoraHelpViewer viewer;
    renderBody(viewer, body, css);
    QCOMPARE(shownLines(viewer.document()), lines.join(QLatin1Char('|')));
}

// One head for each group of rows: each stays above its own rows, and only
// the first is the table's head.
void TestHelpRenderPageText::headsStayWhereWritten()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral(
                           "<table><thead><tr><th>Group A</th></tr></thead><tbody><tr><td>a1</td></tr></tbody>"
                           "<thead><tr><th>Group B</th></tr></thead><tbody><tr><td>b1</td></tr></tbody>"
                           "</table>"));
    QCOMPARE(shownLines(viewer.document()), QStringLiteral("Group A|a1|Group B|b1"));
    QTextTable *grid = tableWith(viewer.document(), QStringLiteral("b1"));
    QVERIFY(grid);
    // Both heads and both body rows stay in one table in written order, giving four rows.
    QCOMPARE(grid->rows(), 4);
}

void TestHelpRenderPageText::looseCellsFormARow()
{
    TessoraHelpViewer viewer;
    // The two cells written straight into the table, with no tr, become row 0 with two columns.
    // The later tr then becomes row 1.
    renderBody(viewer, QStringLiteral("<table><td>x</td><td>y</td><tr><td>z</td></tr></table>"));
    QTextTable *grid = tableWith(viewer.document(), QStringLiteral("x"));
    QVERIFY(grid);
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->columns(), 2);
    // find returns a cursor at the word, and cellAt gives the cell holding that position.
    QCOMPARE(grid->cellAt(viewer.document()->find(QStringLiteral("y"))).row(), 0);
    QCOMPARE(grid->cellAt(viewer.document()->find(QStringLiteral("y"))).column(), 1);
    QCOMPARE(grid->cellAt(viewer.document()->find(QStringLiteral("z"))).row(), 1);
}

// A table inside an element inside a table keeps its rows: they are no
// stray rows of the outer grid.
void TestHelpRenderPageText::nestedTableKeepsItsRows()
{
    TessoraHelpViewer viewer;
    // The div between rows holds the inner table. The outer grid keeps its single cell, and the
    // inner table keeps both of its cells in one row.
    renderBody(viewer, QStringLiteral("<table><tr><td>outer</td></tr>"
                                      "<div><table><tr><td>i1</td><td>i2</td></tr></table></div></table>"));
    QTextTable *outer = tableWith(viewer.document(), QStringLiteral("outer"));
    QTextTable *inner = tableWith(viewer.document(), QStringLiteral("i1"));
    QVERIFY(outer);
    QVERIFY(inner);
    QVERIFY(inner != outer);
    QCOMPARE(outer->rows(), 1);
    QCOMPARE(outer->columns(), 1);
    QCOMPARE(inner->rows(), 1);
    QCOMPARE(inner->columns(), 2);
}

void TestHelpRenderPageText::pictureShowsAltOnlyWhenMissing()
{
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("pic.gif"))].imageData = stillGif();
    // These bytes are no picture, so this file cannot be decoded.
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("broken.gif"))].imageData = "not a picture";
    // A small file whose picture is too large to be shown.
    QImage huge(QSize(8000, 8001), QImage::Format_Mono);
    huge.fill(1);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(huge.save(&png, "PNG"));
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("huge.png"))].imageData = png.data();
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>a<img src=\"pic.gif\" alt=\"shown\"/>b</p>"
                                      "<p>c<img src=\"broken.gif\" alt=\"broken\"/>d</p>"
                                      "<p>e<img src=\"nowhere.gif\"/>f</p>"
                                      "<p>g<img src=\"huge.png\" alt=\"huge\"/>h</p>"));
    const QString picture(QChar::ObjectReplacementCharacter);
    // A picture that loads, and a missing one with no alt, each leave an object replacement
    // character. The undecodable and the oversized pictures are replaced by their alt, with a
    // space on each side.
    QCOMPARE(shownLines(viewer.document()), QStringLiteral("a") + picture + QStringLiteral("b|c broken d|e")
                                                + picture + QStringLiteral("f|g huge h"));
}

// A page the parser refuses shows why, with the parser's line, and the
// text it read before it stopped; the page before it is gone.
void TestHelpRenderPageText::unreadablePage_data()
{
    QTest::addColumn<QString>("page");
    // line is a piece the error message must contain. For the empty page only the word line is
    // asked for and nothing is read; for the deep page the word nested is asked for.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("unclosed tag") << "<html><body><p>first words</p>\n<p>unclosed\n</body></html>"
                                  << "line 3" << QStringList{"first words", "unclosed"};
    QTest::newRow("bare ampersand") << "<html><body><p>before</p><p>a & b</p></body></html>"
                                    << "line 1" << QStringList{"before", "a & b"};
    QTest::newRow("empty") << "" << "line" << QStringList{};
    // 20000 nested b elements. The words before them and the x at the bottom are still expected
    // after the message.
    QTest::newRow("too deep") << "<html><body><p>deep words</p>" + QString("<b>").repeated(20000)
                                     + "x" + QString("</b>").repeated(20000) + "</body></html>"
                              << "nested" << QStringList{"deep words", "x"};
}

void TestHelpRenderPageText::unreadablePage()
{
    QFETCH(QString, page);
    QFETCH(QString, line);
    QFETCH(QStringList, read);
    TessoraHelpViewer viewer;
    // A page is shown first so the case proves that the refused page replaces it instead of adding
    // to it.
    renderBody(viewer, QStringLiteral("<p>previous page</p>"));
    viewer.setHtmlPage(page);
    // With nothing read, split still gives one element, the message, so the first element is
    // always present to check.
    const QStringList shown = shownLines(viewer.document()).split(QLatin1Char('|'));
    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown.first().startsWith(QStringLiteral("This page could not be read: ")),
             qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(line), qPrintable(shown.first()));
    // Everything after the message must be the words read before the parser stopped, in order.
    QCOMPARE(shown.mid(1).join(QLatin1Char('|')), read.join(QLatin1Char('|')));
}

namespace {

// The text of a page as python's expat reads it, each reference to an
// external entity written as the reference where it stands, white space
// simplified (the page's words run on from one element to the next); an
// error text in `error`.
QString expatText(const QString &page, QString *error)
{
    // The page is written to a file in a temporary directory, which is removed when dir goes out
    // of scope.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.xhtml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write ") + file.fileName();
        return QString();
    }
    file.close();
    QProcess python;
    // The script records, for each general entity declared with a system id, its first name under
    // its system and public ids; parameter entities are skipped. For each external reference it
    // appends &name; in place and returns 1, so parsing continues without loading anything. At the
    // end it prints the text with white space collapsed.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.parsers.expat\n"
                                 "out = []\n"
                                 "p = xml.parsers.expat.ParserCreate()\n"
                                 "p.CharacterDataHandler = out.append\n"
                                 "names = {}\n"
                                 "def declared(name, parameter, value, base, system, public, notation):\n"
                                 "    if system and not parameter:\n"
                                 "        names.setdefault((system, public), name)\n"
                                 "def external(context, base, system, public):\n"
                                 "    out.append('&%s;' % names[(system, public)])\n"
                                 "    return 1\n"
                                 "p.EntityDeclHandler = declared\n"
                                 "p.ExternalEntityRefHandler = external\n"
                                 "p.Parse(open(sys.argv[1], 'rb').read(), True)\n"
                                 "print(' '.join(''.join(out).split()))\n"),
                  file.fileName()});
    // A timeout or a non-zero exit, an expat error among them, gives an empty result. Whatever
    // python wrote to standard error becomes the error text.
    if (!python.waitForFinished(TestBudget::milliseconds()) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return QString();
    }
    // The error is cleared on success, so the caller can tell the outcome from an empty error.
    error->clear();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

// A reference to an entity the page declares as external stays where it is
// written, as expat reports it, and nothing is read from where it points:
// in a paragraph, in an inline element, in another entity's text, and with
// the entity declared public or beside an unparsed and a parameter entity.
void TestHelpRenderPageText::externalEntitiesStayInPlace_data()
{
    QTest::addColumn<QString>("subset");
    QTest::addColumn<QString>("body");
    QTest::newRow("system") << "<!ENTITY xxe SYSTEM \"%1\">"
                            << "<p>before &xxe; after <b>bold &xxe;</b> and &xxe;</p>";
    QTest::newRow("public") << "<!ENTITY xxe PUBLIC \"-//Secret//EN\" \"%1\">"
                            << "<p>before &xxe; after <i>&xxe;</i></p>";
    QTest::newRow("named in another entity")
        << "<!ENTITY xxe SYSTEM \"%1\"><!ENTITY inner \"a &xxe; b\">" << "<p>before &inner; after</p>";
    QTest::newRow("beside unparsed and parameter entities")
        << "<!-- <!ENTITY no SYSTEM 'x'> --><!NOTATION gif SYSTEM \"image/gif\">"
           "<!ENTITY pic SYSTEM \"p.gif\" NDATA gif><!ENTITY % pe SYSTEM \"%1\">"
           "<!ENTITY xxe SYSTEM '%1'>"
        << "<p>one &xxe; two</p>";
}

void TestHelpRenderPageText::externalEntitiesStayInPlace()
{
    QFETCH(QString, subset);
    QFETCH(QString, body);
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    // These are the words the entities point at; they must never appear in the viewer.
    secret.write("SECRETWORDS");
    secret.close();
    // The file URL replaces each %1 in the subset. In the last row it fills both the parameter
    // entity and xxe.
    const QString page = QStringLiteral("<!DOCTYPE html [") + subset.arg(QUrl::fromLocalFile(secret.fileName()).toString())
                         + QStringLiteral("]><html><body>") + body
                         + QStringLiteral("</body></html>");
    QString error;
    const QString expected = expatText(page, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The reference must appear in expat's output, so a row cannot pass by comparing two empty
    // texts.
    QVERIFY(expected.contains(QStringLiteral("&xxe;")));
    TessoraHelpViewer viewer;
    render(viewer, page);
    // simplified collapses white space the same way the script's split and join do. The viewer's
    // words can then be compared to expat's one for one.
    const QString shown = visibleText(viewer.document()).simplified();
    QVERIFY(!shown.contains(QStringLiteral("SECRETWORDS")));
    QCOMPARE(shown, expected);
}

TESSORA_TEST(TestHelpRenderPageText)
#include "tst_helprenderpagetext.moc"
