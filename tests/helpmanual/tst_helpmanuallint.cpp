// The shipped manual keeps to what the help renderer can show: every page is
// well-formed XML built from the supported elements only, every style sheet
// is accepted whole, every link, image and index entry leads somewhere, the
// manual names every command of the main window's menus, and, taken
// together, the pages use every element and CSS property the renderer knows.
#include "csstables.h"
#include "helpmanualproject.h"
#include "tessorartfeditdata.h"
#include "tessorartfutils.h"
#include "tessorastylesheetparse.h"
#include "testregistry.h"

#include <QBuffer>
#include <QDomDocument>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QStringList documentElements = {QStringLiteral("html"), QStringLiteral("head"),
                                      QStringLiteral("title"), QStringLiteral("body")};

// Entries the main window adds to its menus in code, beside the form's own.
const QStringList codeMenuEntries = {
    QStringLiteral("From Encoding"), QStringLiteral("To Encoding"),
    QStringLiteral("Recent Documents"), QStringLiteral("Insert HTML Entity"),
    QStringLiteral("HTML5"), QStringLiteral("CLOSE DICTIONARIES"),
    QStringLiteral("Add Word to User Dictionary"), QStringLiteral("Ignore word in document"),
};

QList<QDomElement> elements(const QDomNode &root)
{
    QList<QDomElement> result;
    for (QDomElement child = root.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        result.append(child);
        result += elements(child);
    }
    return result;
}

QString lowerName(const QDomNode &node)
{
    return node.nodeName().toLower();
}

QString attribute(const QDomElement &element, const QString &name)
{
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        if (map.item(i).nodeName().toLower() == name)
            return map.item(i).nodeValue();
    }
    return QString();
}

bool hasAttribute(const QDomElement &element, const QString &name)
{
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        if (map.item(i).nodeName().toLower() == name)
            return true;
    }
    return false;
}

// The anchors of a page: the ids of a elements that are not links.
QSet<QString> anchors(const QDomDocument &page)
{
    QSet<QString> ids;
    for (const QDomElement &element : elements(page)) {
        if (lowerName(element) == QLatin1String("a") && hasAttribute(element, QStringLiteral("id"))
            && !hasAttribute(element, QStringLiteral("href")))
            ids.insert(attribute(element, QStringLiteral("id")));
    }
    return ids;
}

// The text a reader sees: text nodes decoded a second time, as the renderer does.
void collectText(const QDomNode &node, QString &out)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() && !child.isCDATASection())
            out += TessoraRTFUtils::decodeEntities(child.nodeValue()) + QLatin1Char(' ');
        else if (child.isElement() && lowerName(child) != QLatin1String("title"))
            collectText(child, out);
    }
}

// Names of properties declared in a sheet or a style attribute.
QSet<QString> declaredProperties(const QString &css)
{
    QString text = css;
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                   QRegularExpression::DotMatchesEverythingOption));
    QSet<QString> names;
    static const QRegularExpression declaration(QStringLiteral("(?:^|[{;\\s])([a-z-]+)\\s*:(?!:)"));
    QRegularExpressionMatchIterator it = declaration.globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(1));
    return names;
}

QString menuText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The parser's refusal of a sheet, empty when it accepts the whole text (the
// renderer reads only the validity flag: a sheet it refuses is dropped whole).
QString parseMessage(const QString &css)
{
    TessoraStyleSheetParse parser(css);
    if (parser.valid)
        return QString();
    return parser.errorMessage.isEmpty() ? QStringLiteral("refused") : parser.errorMessage;
}

} // namespace

class TestHelpManualLint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesAreWellFormed_data();
    void pagesAreWellFormed();
    void styleSheetsAreAccepted();
    void linksResolve();
    void imagesAreInTheProject();
    void indexEntriesPointAtAnchors();
    void indexListsEachKeyOnce();
    void panesAreToolBarButtons();
    void menuCommandsAreDescribed();
    void menuPagesFollowTheMenuBar();
    void pagesHaveFigures_data();
    void pagesHaveFigures();
    void manualUsesEveryRendererFeature();

private:
    QDomDocument page(const HelpManualSection &section) const;
    void addPageRows() const;

    HelpManualProject project;
    QString manualText;
};

void TestHelpManualLint::initTestCase()
{
    const QByteArray archive = HelpManualProject::shippedArchive();
    QVERIFY2(!archive.isEmpty(), "the resource :/TextData/Edit_Help_1.0.zip is missing");
    QVERIFY2(project.load(archive), qPrintable(project.errorString()));
    QVERIFY(project.sections.size() > 1);
    QVERIFY(!project.projectSheet.isEmpty());
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        const QDomDocument document = page(section);
        QDomElement body = document.documentElement();
        if (lowerName(body) != QLatin1String("body"))
            body = body.firstChildElement(QStringLiteral("body"));
        collectText(body, manualText);
    }
    manualText = manualText.simplified();
}

QDomDocument TestHelpManualLint::page(const HelpManualSection &section) const
{
    QDomDocument document;
    document.setContent(section.source);
    return document;
}

void TestHelpManualLint::addPageRows() const
{
    QTest::addColumn<QString>("path");
    for (const HelpManualSection &section : project.sections)
        QTest::newRow(qPrintable(section.path)) << section.path;
}

void TestHelpManualLint::pagesAreWellFormed_data()
{
    addPageRows();
}

// Parses as XML; holds only elements the renderer knows (html, head and title
// only around body); every element stands where the renderer builds it, so
// no content is silently dropped; no named reference beyond XML's own; and
// every literal "&" is written so that it survives the second decoding.
void TestHelpManualLint::pagesAreWellFormed()
{
    QFETCH(QString, path);
    const HelpManualSection *section = project.section(path);
    QVERIFY(section);

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    QVERIFY2(document.setContent(section->source, &message, &line, &column),
             qPrintable(QStringLiteral("%1:%2: %3").arg(line).arg(column).arg(message)));

    static const QRegularExpression named(QStringLiteral("&([A-Za-z][A-Za-z0-9]*);"));
    QRegularExpressionMatchIterator references = named.globalMatch(section->source);
    while (references.hasNext()) {
        const QString name = references.next().captured(1);
        QVERIFY2(QStringList({"amp", "lt", "gt", "quot", "apos"}).contains(name), qPrintable(name));
    }

    const QDomElement root = document.documentElement();
    QVERIFY2(QStringList({"html", "body"}).contains(lowerName(root)), qPrintable(root.nodeName()));
    QCOMPARE(document.elementsByTagName(QStringLiteral("body")).count(), 1);

    const QHash<QString, int> &ids = TessoraRTFEditData::elementIds();
    const QList<QDomElement> all = elements(document) ;
    for (const QDomElement &element : all) {
        const QString name = element.nodeName();
        const QString where = name + QStringLiteral(" in ") + element.parentNode().nodeName()
            + QStringLiteral(" at line ") + QString::number(element.lineNumber());
        QVERIFY2(name == name.toLower(), qPrintable(where));
        QVERIFY2(ids.contains(name) || documentElements.contains(name), qPrintable(where));
        const QString parent = element.parentNode().nodeName();
        if (name == QLatin1String("head") || name == QLatin1String("body"))
            QVERIFY2(element.parentNode().isDocument() || parent == QLatin1String("html"), qPrintable(where));
        if (name == QLatin1String("title"))
            QVERIFY2(parent == QLatin1String("head"), qPrintable(where));
        if (parent == QLatin1String("head"))
            QVERIFY2(name == QLatin1String("title"), qPrintable(where));
        if (parent == QLatin1String("html"))
            QVERIFY2(name == QLatin1String("head") || name == QLatin1String("body"), qPrintable(where));
        if (name == QLatin1String("li"))
            QVERIFY2(parent == QLatin1String("ul") || parent == QLatin1String("ol"), qPrintable(where));
        if (parent == QLatin1String("ul") || parent == QLatin1String("ol"))
            QVERIFY2(name == QLatin1String("li"), qPrintable(where));
        if (name == QLatin1String("caption"))
            QVERIFY2(parent == QLatin1String("table"), qPrintable(where));
        if (parent == QLatin1String("table"))
            QVERIFY2(QStringList({"caption", "thead", "tbody", "tfoot", "tr"}).contains(name), qPrintable(where));
        if (name == QLatin1String("tr"))
            QVERIFY2(QStringList({"table", "thead", "tbody", "tfoot"}).contains(parent), qPrintable(where));
        if (QStringList({"thead", "tbody", "tfoot"}).contains(parent))
            QVERIFY2(name == QLatin1String("tr"), qPrintable(where));
        if (name == QLatin1String("td") || name == QLatin1String("th"))
            QVERIFY2(parent == QLatin1String("tr"), qPrintable(where));
        if (parent == QLatin1String("tr"))
            QVERIFY2(name == QLatin1String("td") || name == QLatin1String("th"), qPrintable(where));
        if (hasAttribute(element, QStringLiteral("style"))) {
            const QString css = name + QLatin1Char('{') + attribute(element, QStringLiteral("style"))
                + QLatin1Char('}');
            const QString refusal = parseMessage(css);
            QVERIFY2(refusal.isEmpty(), qPrintable(where + QStringLiteral(": ") + refusal));
        }
    }
    // Text directly in a list or a table row would not show where it is written.
    for (const QDomElement &element : all) {
        if (!QStringList({"ul", "ol", "table", "thead", "tbody", "tfoot", "tr"}).contains(element.nodeName()))
            continue;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            QVERIFY2(!child.isText() || child.nodeValue().trimmed().isEmpty(),
                     qPrintable(element.nodeName() + QStringLiteral(" holds text: ") + child.nodeValue()));
        }
    }

    // Pages are decoded once, as a browser does: a reference that still shows
    // after the parser ("Find &amp; Replace") was escaped once too often.
    // Only code samples show references on purpose.
    static const QRegularExpression shownReference(QStringLiteral("&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);"));
    QList<QDomNode> stack{document};
    while (!stack.isEmpty()) {
        const QDomNode node = stack.takeLast();
        if (QStringList({"tt", "code", "kbd", "samp", "pre"}).contains(node.nodeName()))
            continue;
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText()) {
                QVERIFY2(!shownReference.match(child.nodeValue()).hasMatch(),
                         qPrintable(QStringLiteral("a reference shown as text in: ") + child.nodeValue().simplified()));
            }
            stack.append(child);
        }
    }
}

// The renderer drops a page's whole sheet at its first error, so each sheet,
// and each sheet as a page receives it (joined with its ancestors'), must be
// accepted without a message.
void TestHelpManualLint::styleSheetsAreAccepted()
{
    QString refusal = parseMessage(project.projectSheet);
    QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("StyleSheet.txt: ") + refusal));
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        if (!section.ownSheet.isEmpty()) {
            refusal = parseMessage(section.ownSheet);
            QVERIFY2(refusal.isEmpty(), qPrintable(section.path + QStringLiteral("/stylesheet.txt: ") + refusal));
        }
        refusal = parseMessage(project.sectionStyleSheet(section));
        QVERIFY2(refusal.isEmpty(), qPrintable(section.path + QStringLiteral(" (joined sheets): ") + refusal));
    }
}

// Every link is a web address or the full path of a page, with an anchor that
// page holds. The help window resolves a path to the deepest section it
// reaches, so a misspelt path would show a wrong page instead of failing. A
// web address names a host that may exist: none of the names kept for
// examples and tests, where a link leads nowhere.
void TestHelpManualLint::linksResolve()
{
    int crossPage = 0;
    int inPage = 0;
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        const QDomDocument document = page(section);
        const QList<QDomElement> all = elements(document);
        QSet<QString> seen;
        for (const QDomElement &element : all) {
            if (lowerName(element) != QLatin1String("a"))
                continue;
            if (hasAttribute(element, QStringLiteral("id")) && !hasAttribute(element, QStringLiteral("href"))) {
                const QString id = attribute(element, QStringLiteral("id"));
                QVERIFY2(!seen.contains(id), qPrintable(section.path + QStringLiteral(": anchor twice: ") + id));
                seen.insert(id);
            }
            if (!hasAttribute(element, QStringLiteral("href")))
                continue;
            const QString href = attribute(element, QStringLiteral("href"));
            const QString where = section.path + QStringLiteral(": ") + href;
            if (href.startsWith(QLatin1String("https://")) || href.startsWith(QLatin1String("http://"))) {
                const QString host = QUrl(href).host().toLower();
                const bool reserved = host.endsWith(QLatin1String(".example")) || host.endsWith(QLatin1String(".invalid"))
                                      || host.endsWith(QLatin1String(".test"))
                                      || QRegularExpression(QStringLiteral("(^|\\.)example\\.(com|net|org)$"))
                                             .match(host)
                                             .hasMatch();
                QVERIFY2(!reserved, qPrintable(where + QStringLiteral(" (a name kept for examples)")));
                continue;
            }
            QVERIFY2(href.startsWith(QLatin1String("root/Contents")), qPrintable(where));
            const QString path = href.section(QLatin1Char('#'), 0, 0);
            const HelpManualSection *target = project.section(path);
            QVERIFY2(target, qPrintable(where + QStringLiteral(" (no such page)")));
            if (href.contains(QLatin1Char('#'))) {
                const QString anchor = href.section(QLatin1Char('#'), 1, 1);
                QVERIFY2(anchors(page(*target)).contains(anchor), qPrintable(where + QStringLiteral(" (no such anchor)")));
            }
            if (target == &section)
                ++inPage;
            else
                ++crossPage;
        }
    }
    QVERIFY(crossPage > 0);
    QVERIFY(inPage > 0);
}

// Every image a page names is in "Project Images" (the renderer would try to
// fetch anything else), every image there is used, and each one loads.
void TestHelpManualLint::imagesAreInTheProject()
{
    QSet<QString> used;
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        for (const QDomElement &element : elements(page(section))) {
            if (lowerName(element) != QLatin1String("img"))
                continue;
            QString source = attribute(element, QStringLiteral("src")).trimmed();
            if (source.endsWith(QLatin1Char('/')))
                source.chop(1);
            const QString name = source.section(QLatin1Char('/'), -1).trimmed();
            QVERIFY2(project.images.contains(name), qPrintable(section.path + QStringLiteral(": ") + source));
            QVERIFY2(hasAttribute(element, QStringLiteral("alt")), qPrintable(section.path + QStringLiteral(": no alt for ") + source));
            used.insert(name);
            // The renderer draws the image at the size the page gives; a size
            // of another shape would distort it.
            const double width = attribute(element, QStringLiteral("width")).toDouble();
            const double height = attribute(element, QStringLiteral("height")).toDouble();
            if (width > 0 && height > 0) {
                const QSize natural = QImage::fromData(project.images.value(name).data).size();
                const double ratio = (width / height) / (double(natural.width()) / natural.height());
                QVERIFY2(qAbs(ratio - 1.0) < 0.02,
                         qPrintable(QStringLiteral("%1: %2 shown at %3x%4, its size is %5x%6").arg(section.path, name)
                                        .arg(width).arg(height).arg(natural.width()).arg(natural.height())));
            }
        }
    }
    for (auto it = project.images.cbegin(); it != project.images.cend(); ++it) {
        QVERIFY2(used.contains(it.key()), qPrintable(QStringLiteral("unused image ") + it.key()));
        QByteArray bytes = it.value().data;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QVERIFY2(reader.canRead(), qPrintable(it.key()));
        QVERIFY2(!reader.read().isNull(), qPrintable(it.key()));
        QVERIFY2(it.value().data.size() < 80 * 1024, qPrintable(it.key() + QStringLiteral(" is larger than 80 KB")));
    }
}

// The archive's index entries and the pages' index anchors are the same set,
// and each names an anchor its page holds.
void TestHelpManualLint::indexEntriesPointAtAnchors()
{
    QSet<QString> fromPages;
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        for (const QDomElement &element : elements(page(section))) {
            if (lowerName(element) != QLatin1String("a") || !hasAttribute(element, QStringLiteral("wordindex")))
                continue;
            QVERIFY2(hasAttribute(element, QStringLiteral("id")) && !hasAttribute(element, QStringLiteral("href")),
                     qPrintable(section.path + QStringLiteral(": wordindex on a link or without id")));
            const QStringList words = attribute(element, QStringLiteral("wordindex")).trimmed().split(QLatin1Char(','));
            for (const QString &word : words) {
                QVERIFY2(!word.trimmed().isEmpty(), qPrintable(section.path + QStringLiteral(": empty index word")));
                fromPages.insert(section.path + QLatin1Char('#') + attribute(element, QStringLiteral("id"))
                                 + QLatin1Char(' ') + word.trimmed());
            }
        }
    }
    QSet<QString> fromArchive;
    for (const HelpManualIndexEntry &entry : qAsConst(project.indexEntries)) {
        const QString where = entry.basepath + QLatin1Char('#') + entry.anchorName;
        const HelpManualSection *target = project.section(entry.basepath);
        QVERIFY2(target, qPrintable(where));
        QCOMPARE(entry.contentName, target->name);
        QVERIFY2(anchors(page(*target)).contains(entry.anchorName), qPrintable(where));
        fromArchive.insert(where + QLatin1Char(' ') + entry.word);
    }
    QVERIFY(fromArchive.size() > 50);
    QCOMPARE(fromArchive, fromPages);
}

// Two words that differ only in case on one anchor would show the same
// place under two items a line apart.
void TestHelpManualLint::indexListsEachKeyOnce()
{
    QStringList repeated;
    QSet<QString> seen;
    for (const HelpManualIndexEntry &entry : qAsConst(project.indexEntries)) {
        const QString key = entry.word.toLower() + QLatin1Char(' ') + entry.basepath
            + QLatin1Char('#') + entry.anchorName;
        if (seen.contains(key))
            repeated.append(key);
        seen.insert(key);
    }
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QStringLiteral(", "))));
}

// The help window switches its panes with tool bar buttons; it has no tabs,
// so no page may send the reader looking for an "Index tab".
void TestHelpManualLint::panesAreToolBarButtons()
{
    static const QRegularExpression tab(
        QStringLiteral("\\b(Contents|Index|Search|FAQ)\\b(?:[ ,]+(?:and|or|the|Contents|Index|"
                       "Search|FAQ)\\b)*\\s+tabs?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QRegularExpressionMatchIterator matches = tab.globalMatch(manualText);
    while (matches.hasNext())
        found << matches.next().captured(0);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

// The contents list the pages of the menus in the order of the menu bar.
void TestHelpManualLint::menuPagesFollowTheMenuBar()
{
    QFile form(HelpManualProject::sourceDir() + QStringLiteral("/app/mainwindow.ui"));
    QVERIFY2(form.open(QIODevice::ReadOnly), qPrintable(form.fileName()));
    QDomDocument ui;
    QVERIFY(ui.setContent(&form));
    QHash<QString, QString> menuTitles;
    const QDomNodeList widgets = ui.elementsByTagName(QStringLiteral("widget"));
    for (int i = 0; i < widgets.count(); ++i) {
        const QDomElement menu = widgets.at(i).toElement();
        if (menu.attribute(QStringLiteral("class")) != QLatin1String("QMenu"))
            continue;
        const QDomElement title = menu.firstChildElement(QStringLiteral("property"));
        if (title.attribute(QStringLiteral("name")) == QLatin1String("title"))
            menuTitles.insert(menu.attribute(QStringLiteral("name")),
                              menuText(title.firstChildElement(QStringLiteral("string")).text()));
    }
    QStringList menuBar;
    const QDomElement bar = ui.elementsByTagName(QStringLiteral("widget")).at(0).toElement()
                                .firstChildElement(QStringLiteral("widget"));
    for (QDomElement widget = bar; !widget.isNull();
         widget = widget.nextSiblingElement(QStringLiteral("widget"))) {
        if (widget.attribute(QStringLiteral("class")) != QLatin1String("QMenuBar"))
            continue;
        for (QDomElement add = widget.firstChildElement(QStringLiteral("addaction")); !add.isNull();
             add = add.nextSiblingElement(QStringLiteral("addaction")))
            menuBar.append(menuTitles.value(add.attribute(QStringLiteral("name"))));
    }
    QVERIFY2(menuBar.size() >= 7, qPrintable(menuBar.join(QLatin1Char(' '))));

    // A page about a menu names it as a whole word: "Options Menu",
    // "Help and Support Menus".
    QStringList pageOrder;
    for (const QString &menu : qAsConst(menuBar)) {
        const QRegularExpression named(QStringLiteral("\\b%1\\b.*\\bMenus?$")
                                           .arg(QRegularExpression::escape(menu)));
        QString found;
        for (const HelpManualSection &section : qAsConst(project.sections)) {
            if (named.match(section.name).hasMatch()) {
                found = section.name;
                break;
            }
        }
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no page about the menu ") + menu));
        if (!pageOrder.contains(found))
            pageOrder.append(found);
    }
    QStringList contentsOrder;
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        if (pageOrder.contains(section.name))
            contentsOrder.append(section.name);
    }
    QCOMPARE(contentsOrder, pageOrder);
}

// Pages that explain what the user sees show it.
void TestHelpManualLint::pagesHaveFigures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("figures");

    // The dictionaries menu, an underlined text, the suggestions.
    QTest::newRow("Spell Checking") << "root/Contents/Spell Checking" << 3;
}

void TestHelpManualLint::pagesHaveFigures()
{
    QFETCH(QString, path);
    QFETCH(int, figures);
    const HelpManualSection *section = project.section(path);
    QVERIFY2(section, qPrintable(path));
    int found = 0;
    for (const QDomElement &element : elements(page(*section))) {
        if (lowerName(element) == QLatin1String("div")
            && attribute(element, QStringLiteral("class")) == QLatin1String("figure")
            && !element.firstChildElement(QStringLiteral("img")).isNull())
            ++found;
    }
    QVERIFY2(found >= figures, qPrintable(QString::number(found)));
}

// Every menu title and every command of the main window's menus, as the form
// names it, appears in the manual's text.
void TestHelpManualLint::menuCommandsAreDescribed()
{
    QFile form(HelpManualProject::sourceDir() + QStringLiteral("/app/mainwindow.ui"));
    QVERIFY2(form.open(QIODevice::ReadOnly), qPrintable(form.fileName()));
    QDomDocument ui;
    QVERIFY(ui.setContent(&form));

    QHash<QString, QString> actionTexts;
    const QDomNodeList actions = ui.elementsByTagName(QStringLiteral("action"));
    for (int i = 0; i < actions.count(); ++i) {
        const QDomElement action = actions.at(i).toElement();
        for (QDomElement property = action.firstChildElement(QStringLiteral("property"));
             !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
            if (property.attribute(QStringLiteral("name")) == QLatin1String("text"))
                actionTexts.insert(action.attribute(QStringLiteral("name")),
                                   menuText(property.firstChildElement(QStringLiteral("string")).text()));
        }
    }

    QStringList expected = codeMenuEntries;
    const QDomNodeList widgets = ui.elementsByTagName(QStringLiteral("widget"));
    for (int i = 0; i < widgets.count(); ++i) {
        const QDomElement menu = widgets.at(i).toElement();
        if (menu.attribute(QStringLiteral("class")) != QLatin1String("QMenu"))
            continue;
        for (QDomElement property = menu.firstChildElement(QStringLiteral("property"));
             !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
            if (property.attribute(QStringLiteral("name")) == QLatin1String("title"))
                expected.append(menuText(property.firstChildElement(QStringLiteral("string")).text()));
        }
        for (QDomElement add = menu.firstChildElement(QStringLiteral("addaction")); !add.isNull();
             add = add.nextSiblingElement(QStringLiteral("addaction"))) {
            const QString name = add.attribute(QStringLiteral("name"));
            if (actionTexts.contains(name))
                expected.append(actionTexts.value(name));
        }
    }
    QVERIFY(expected.size() > 60);
    QStringList missing;
    for (const QString &text : qAsConst(expected)) {
        if (!manualText.contains(text))
            missing.append(QLatin1Char('"') + text + QLatin1Char('"'));
    }
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the manual: ") + missing.join(QStringLiteral(", "))));
}

// The manual is also the renderer's broadest test: together the pages use
// every supported element, every supported property and pseudo-class, each
// selector form, lists three deep, a table with a caption and all three row
// groups, and an animated image.
void TestHelpManualLint::manualUsesEveryRendererFeature()
{
    QSet<QString> elementNames;
    QSet<QString> properties = declaredProperties(project.projectSheet);
    QString selectors = project.projectSheet;
    int deepestList = 0;
    bool fullTable = false;
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        properties += declaredProperties(section.ownSheet);
        selectors += section.ownSheet;
        for (const QDomElement &element : elements(page(section))) {
            const QString name = lowerName(element);
            elementNames.insert(name);
            if (hasAttribute(element, QStringLiteral("style")))
                properties += declaredProperties(QLatin1Char('{') + attribute(element, QStringLiteral("style")));
            if (name == QLatin1String("li")) {
                int depth = 0;
                for (QDomNode up = element; !up.isNull(); up = up.parentNode()) {
                    if (lowerName(up) == QLatin1String("ul") || lowerName(up) == QLatin1String("ol"))
                        ++depth;
                }
                deepestList = qMax(deepestList, depth);
            }
            if (name == QLatin1String("table") && !element.firstChildElement(QStringLiteral("caption")).isNull()
                && !element.firstChildElement(QStringLiteral("thead")).isNull()
                && !element.firstChildElement(QStringLiteral("tbody")).isNull()
                && !element.firstChildElement(QStringLiteral("tfoot")).isNull())
                fullTable = true;
        }
    }

    QStringList missing;
    for (auto it = TessoraRTFEditData::elementIds().cbegin(); it != TessoraRTFEditData::elementIds().cend(); ++it) {
        if (!elementNames.contains(it.key()))
            missing.append(it.key());
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("elements never used: ") + missing.join(QLatin1Char(' '))));

    for (const QString &property : CssTables::supportedProperties()) {
        if (!properties.contains(property))
            missing.append(property);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("properties never used: ") + missing.join(QLatin1Char(' '))));

    for (const QString &pseudo : CssTables::supportedPseudoClasses()) {
        if (!selectors.contains(QLatin1Char(':') + pseudo))
            missing.append(pseudo);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("pseudo-classes never used: ") + missing.join(QLatin1Char(' '))));

    static const QRegularExpression classSelector(QStringLiteral("(^|[\\s}>])[a-z0-9]*\\.[a-z][\\w-]*\\s*[{,>:\\s]"));
    static const QRegularExpression idSelector(QStringLiteral("(^|[\\s}>])[a-z0-9]*#[a-z][\\w-]*\\s*[{,>:\\s]"));
    static const QRegularExpression descendant(QStringLiteral("(^|})\\s*[a-z][\\w.#-]* +[a-z][\\w.#-]*\\s*[{,]"));
    static const QRegularExpression child(QStringLiteral("[a-z0-9]\\s*>\\s*[a-z]"));
    static const QRegularExpression universal(QStringLiteral("(^|[}\\s])\\*\\s*[{>\\s]"));
    QVERIFY2(classSelector.match(selectors).hasMatch(), "no class selector");
    QVERIFY2(idSelector.match(selectors).hasMatch(), "no id selector");
    QVERIFY2(descendant.match(selectors).hasMatch(), "no descendant selector");
    QVERIFY2(child.match(selectors).hasMatch(), "no child selector");
    QVERIFY2(universal.match(selectors).hasMatch(), "no universal selector");

    QVERIFY2(deepestList >= 3, qPrintable(QStringLiteral("deepest list: %1").arg(deepestList)));
    QVERIFY2(fullTable, "no table with a caption, a head, a body and a foot");

    bool animated = false;
    for (auto it = project.images.cbegin(); it != project.images.cend(); ++it) {
        QByteArray bytes = it.value().data;
        QBuffer buffer(&bytes);
        QMovie movie(&buffer);
        if (movie.isValid() && movie.frameCount() > 1)
            animated = true;
    }
    QVERIFY2(animated, "no animated image");
}

TESSORA_TEST(TestHelpManualLint)
#include "tst_helpmanuallint.moc"
