// Qt's own documentation pages, made well-formed with tidy and built with
// the manual's style sheet, show the words python's own HTML parser reads
// from them, in the same order. The pages are a fixed list in
// qtdoc-word-pages.txt. Small pages written here show the same for what
// those pages do not hold.
#include "helprendertestsupport.h"
#include "systempaths.h"
#include "testregistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR"));
}

// The words the document shows, in order: blocks, line breaks and
// pictures end a word; list markers and the invisible marks are left out.
QStringList shownWords(const QStringList &blocks)
{
    // Joining with a space makes every block boundary a word break, so the last word of one block
    // never runs into the first word of the next.
    QString text = blocks.join(QLatin1Char(' '));
    // The zero-width space and the word joiner are removed rather than turned into spaces, so they
    // never split a word: "ab", U+200B, "cd" gives the single word "abcd".
    text.remove(QChar(0x200B));
    text.remove(QChar(0x2060));
    // Qt stands an inline image in the text as the object replacement character; turning it into a
    // space makes a picture end the word before it, so "c", image, "d" reads as "c" and "d".
    text.replace(QChar(QChar::ObjectReplacementCharacter), QLatin1Char(' '));
    QStringList words;
    QString word;
    // Any QChar::isSpace character ends a word, and a run of them yields no empty words: "a  b\n
    // c" gives {"a", "b", "c"}.
    for (const QChar c : qAsConst(text)) {
        if (!c.isSpace()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // The last word has no trailing space to flush it, so it is appended here.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The words python's HTML parser reads from a page file, in order.
QStringList pythonWords(const QString &path)
{
    // page_words.py is run with python3 from the source tree and is given the page file as its one
    // argument.
    QProcess oracle;
    oracle.start(QStringLiteral("python3"),
                 {sourceDir() + QStringLiteral("/tests/helprender/page_words.py"), path});
    // On a timeout past TestBudget::milliseconds() or a nonzero exit, a single marker word is
    // returned, so the comparison fails and names python in its message instead of passing on an
    // empty list.
    if (!oracle.waitForFinished(TestBudget::milliseconds()) || oracle.exitCode() != 0)
        return {QStringLiteral("<python failed>")};
    // The script's output holds one word per line; empty lines are skipped, so a trailing newline
    // adds no word.
    return QString::fromUtf8(oracle.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Where the two readings first differ, with the words around it.
QString firstDifference(const QStringList &shown, const QStringList &expected)
{
    // An empty string means the two readings agree; both test slots check isEmpty on it.
    if (shown == expected)
        return QString();
    int at = 0;
    // at stops at the first unequal word or at the end of the shorter list. If shown has 11 words
    // whose first 10 equal expected's 10, at is 10.
    while (at < shown.size() && at < expected.size() && shown.at(at) == expected.at(at))
        ++at;
    // The message shows up to 8 words before the difference and 16 in all from each side: at = 20
    // gives words 12 to 27. mid clips at the end of a shorter list.
    const int from = qMax(0, at - 8);
    return QStringLiteral("word %1 differs; shown: %2 | python: %3")
        .arg(at)
        .arg(shown.mid(from, 16).join(QLatin1Char(' ')), expected.mid(from, 16).join(QLatin1Char(' ')));
}

// This is the start of the block the viewer shows for a page it cannot read; smallPages looks for
// it to tell an unreadable page.
const QString unreadableLine = QStringLiteral("This page could not be read: ");

} // namespace

// Each test slot takes its rows from the _data slot of the same name through QFETCH.
class TestHelpRenderQtDocWords : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void smallPages_data();
    void smallPages();
};

void TestHelpRenderQtDocWords::words_data()
{
    QTest::addColumn<QString>("page");
    // Blank lines and lines starting with '#' are skipped. Every other line is a page name that
    // SystemPaths::qtDocs turns into a path and that also names the row. If the list cannot be
    // opened, the data slot fails.
    QFile list(sourceDir() + QStringLiteral("/tests/helprender/qtdoc-word-pages.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!list.atEnd()) {
        const QString name = QString::fromUtf8(list.readLine()).trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        QTest::newRow(qPrintable(name)) << SystemPaths::qtDocs(name);
    }
}

void TestHelpRenderQtDocWords::words()
{
    QFETCH(QString, page);
    // The temporary directory, and the tidied copy in it, are removed when dir goes out of scope
    // at the end of the row.
    QTemporaryDir dir;
    const QString xhtml = dir.filePath(QStringLiteral("page.xhtml"));
    const QString tidied = tidyPage(page, xhtml);
    // tidyPage's result is empty on success; any other text is reported as the failure.
    QVERIFY2(tidied.isEmpty(), qPrintable(tidied));
    // Python reads the tidied copy and not the original page, so both readings start from the same
    // well-formed file.
    const QStringList expected = pythonWords(xhtml);
    QVERIFY(!expected.isEmpty());

    QFile sheet(sourceDir() + QStringLiteral("/resources/helpmanual/StyleSheet.txt"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QFile file(xhtml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TessoraHelpViewer viewer;
    // The viewer is given the same tidied text, with the manual's style sheet, so what it shows
    // can be set word for word against python's list.
    render(viewer, QString::fromUtf8(file.readAll()), QString::fromUtf8(sheet.readAll()));
    const QString difference = firstDifference(shownWords(readerBlocks(viewer)), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Each page is a body; "unreadable" pages are not well-formed, and show
// under the line that says so the words python reads from them.
void TestHelpRenderQtDocWords::smallPages_data()
{
    // Each body is set inside a minimal html, head and body page in smallPages.
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("unreadable");
    // The first four rows reference code points above U+FFFF, which a QString holds as surrogate
    // pairs; they must still show as the characters python reads.
    QTest::newRow("reference past U+FFFF") << "<p>before &#x10000; after</p><p>next</p>" << false;
    QTest::newRow("decimal reference past U+FFFF") << "<p>before &#65536; after</p><p>next</p>" << false;
    QTest::newRow("emoji reference") << "<p>smile &#x1F600;&#x1F601; here</p><p>next</p>" << false;
    QTest::newRow("plane 16") << "<p>a &#x10FFFD; b</p>" << false;
    // A reference to 0, one past U+10FFFF or one to a surrogate makes the page not well-formed, so
    // the viewer must say it cannot read it.
    QTest::newRow("reference to nothing") << "<p>before &#0; after</p><p>next</p>" << true;
    QTest::newRow("reference past the last code point") << "<p>before &#x110000; after</p><p>next</p>"
                                                        << true;
    // Past 32 bits a number must not wrap round to a character: 2^32 + 65
    // would read as "A".
    QTest::newRow("decimal reference past 32 bits") << "<p>before &#4294967361; after</p><p>next</p>"
                                                    << true;
    QTest::newRow("hexadecimal reference past 32 bits")
        << "<p>before &#x100000041; after</p><p>next</p>" << true;
    QTest::newRow("reference to a surrogate") << "<p>before &#xD800; after</p><p>next</p>" << true;
    // Inside a comment or CDATA section, character references are not expanded.
    QTest::newRow("references in a comment and in CDATA stay as written")
        << "<p>a<!-- &#0; -->b</p><pre><![CDATA[&#0; &#x10000;]]></pre>" << false;
    QTest::newRow("second body") << "<p>b1</p></body><body><p>b2</p>" << false;
    QTest::newRow("script") << "<p>a</p><script>var hidden = 1;</script><p>b</p>" << false;
    QTest::newRow("style") << "<style>p { color: red }</style><p>b</p>" << false;
    // Each of these elements is written twice as siblings and once inside a paragraph, to check
    // where it breaks words.
    for (const char *name : {"section", "article", "nav", "header", "footer", "main", "aside", "figure",
                             "figcaption", "details", "summary"}) {
        QTest::newRow(name) << QStringLiteral("<%1>one</%1><%1>two</%1><p>x<%1>in</%1>y</p>")
                                   .arg(QLatin1String(name))
                            << false;
    }
    // Text standing directly in a list or table, outside its items, rows or cells, must still be
    // shown where python reads it.
    QTest::newRow("text between items") << "<ol><li>one</li>between<li>two</li></ol>" << false;
    QTest::newRow("text before the items") << "<ul>lead<li>one</li></ul>" << false;
    QTest::newRow("stray table text") << "<table>s1<tr>s2<td>cell</td>s3</tr>s4</table>" << false;
    QTest::newRow("stray row text after a paragraph")
        << "<p>x</p>before<table><tr><td>in</td>stray</tr></table>" << false;
    QTest::newRow("orphan item") << "<p>l0</p>l1<li>l2</li>l3" << false;
    QTest::newRow("empty list") << "w1<ul/>w2" << false;
    QTest::newRow("empty item") << "<ul><li>w3</li><li/></ul>w4<li/>w5" << false;
    QTest::newRow("empty caption outside a table") << "<div>w9<caption/>w10</div>" << false;
    QTest::newRow("past the walk's depth")
        << QString("<div>").repeated(300) + "<p>one</p><p>two</p>two<br/>three<img alt=\"pic\"/>four"
                                           "<script>hidden</script><![CDATA[five]]>"
               + QString("</div>").repeated(300)
        << false;
    // A raw ampersand or less-than sign also makes the page not well-formed.
    QTest::newRow("raw ampersand") << "<p>raw & ampersand</p><p>after</p>" << true;
    QTest::newRow("raw less-than") << "<p>before</p><p>a < b</p><p>after</p>" << true;
    QTest::newRow("alt text") << "<p>c<img alt=\"pic\"/>d</p>" << false;
}

void TestHelpRenderQtDocWords::smallPages()
{
    QFETCH(QString, body);
    QFETCH(bool, unreadable);
    const QString page = QStringLiteral("<html><head><title>T</title></head><body>") + body
                         + QStringLiteral("</body></html>");
    QTemporaryDir dir;
    // The same page is written as UTF-8 to a file for python; close flushes it before python reads
    // it.
    QFile file(dir.filePath(QStringLiteral("page.xhtml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();

    TessoraHelpViewer viewer;
    // This is rendered without a style sheet, unlike the Qt pages in words().
    render(viewer, page);
    QStringList blocks = readerBlocks(viewer);
    int said = 0;
    // said becomes the index of the first block holding the unreadable line, or blocks.size() if
    // there is none.
    while (said < blocks.size() && !blocks.at(said).contains(unreadableLine))
        ++said;
    // Whether that line appears must match the row's flag exactly: a readable page must not carry
    // it, and an unreadable one must.
    QCOMPARE(said < blocks.size(), unreadable);
    if (unreadable)
        blocks.removeAt(said);
    const QString difference = firstDifference(shownWords(blocks), pythonWords(file.fileName()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

TESSORA_TEST(TestHelpRenderQtDocWords)
#include "tst_helprenderqtdocwords.moc"
