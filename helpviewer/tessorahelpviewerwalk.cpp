#include "tessorahelpviewer.h"

#include "helpviewerpagesource.h"
#include "helpviewerwalk.h"
#include "nestedlistwidths.h"
#include "tessorartfutils.h"
#include "tessorastylesheetparse.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFontMetricsF>
#include <QPalette>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlSimpleReader>
#include <QTextStream>

#include <climits>
#include <cmath>

// The page walk: parses a help page as XML and builds it into the document
// through one cursor, element by element, keeping a record of each element
// in the element-data tables.

using namespace HelpViewerWalk;

namespace {

// Qt's XML reader and DOM parse and free a page recursively, and their time
// grows with the square of its depth: 16,000 nested elements took half a
// minute. A page nested deeper than this is refused before it reaches the
// parser, as a page that is not well-formed is; the walk draws no more than
// a few levels of boxes anyway.
constexpr int maxPageDepth = 1000;

// Qt's DOM reads each attribute of an element at a cost that grows with
// their number; no help page has an element with more than this many, and
// a page that does is refused before it reaches the parser.
constexpr int maxAttributes = 1000;

// Below this many attributes an element's map is read item by item; above
// it, from the element's start tag as QDom writes it (see attributeTable).
constexpr int fewAttributes = 128;

// The value of an attribute as QDom writes it, its references read back.
QString savedValue(QStringView text)
{
    static const QHash<QString, QChar> named = {{QStringLiteral("lt"), QLatin1Char('<')},
                                                {QStringLiteral("gt"), QLatin1Char('>')},
                                                {QStringLiteral("amp"), QLatin1Char('&')},
                                                {QStringLiteral("quot"), QLatin1Char('"')},
                                                {QStringLiteral("apos"), QLatin1Char('\'')}};
    QString value;
    value.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int end = text.at(i) == QLatin1Char('&') ? int(text.indexOf(QLatin1Char(';'), i)) : -1;
        if (end < 0) {
            value += text.at(i);
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1).toString();
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")))
            code = name.midRef(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.midRef(1).toUInt(&ok, 10);
        else if ((ok = named.contains(name)))
            code = named.value(name).unicode();
        if (!ok) {
            value += text.at(i);
            continue;
        }
        value += QString::fromUcs4(&code, 1);
        i = end;
    }
    return value;
}

// No-break spaces are kept: a page writes them to keep words together.
bool collapsible(QChar c)
{
    return c.isSpace() && c != QChar(0x00A0) && c != QChar(0x2007) && c != QChar(0x202F);
}

QString collapseWhiteSpace(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (collapsible(c)) {
            if (!inSpace)
                result += QLatin1Char(' ');
            inSpace = true;
        } else {
            result += c;
            inSpace = false;
        }
    }
    return result;
}

// The parser has already replaced the character references: "&amp;lt;"
// reaches the walk as "&lt;", which is what the page shows.
QString textOf(const QDomNode &node, bool inPre)
{
    QString text = node.nodeValue();
    if (!inPre)
        text = collapseWhiteSpace(text);
    return text;
}

// Whether an element's text keeps its line feeds while its spaces collapse
// ("white-space: pre-line"), as it declares or as what it stands in does.
bool keepsLineFeeds(const QHash<QString, CssValue> &declarations, bool inherited)
{
    const auto it = declarations.constFind(QStringLiteral("white-space"));
    if (it == declarations.cend())
        return inherited;
    const QString value = it->value.toString().trimmed().toLower();
    if (value == QLatin1String("pre-line"))
        return true;
    if (value == QLatin1String("initial"))
        return false;
    return value == QLatin1String("inherit") ? inherited : false;
}

bool isPre(const QDomNode &node)
{
    return node.isElement() && node.nodeName().compare(QLatin1String("pre"), Qt::CaseInsensitive) == 0;
}

// Whether an element's text keeps its white space: "white-space" from its
// style decides where it is given, the pre element otherwise, and what the
// element stands in where neither does.
bool keepsSpace(const QString &name, const QHash<QString, CssValue> &declarations, bool inherited)
{
    const auto it = declarations.constFind(QStringLiteral("white-space"));
    if (it != declarations.cend()) {
        const QString value = it->value.toString().trimmed().toLower();
        if (value == QLatin1String("pre") || value == QLatin1String("pre-wrap"))
            return true;
        if (value == QLatin1String("normal") || value == QLatin1String("nowrap")
            || value == QLatin1String("pre-line"))
            return false;
    }
    return inherited || name == QLatin1String("pre");
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Reads the page keeping the text nodes that hold only white space: the
// space between two links or two words in different elements is one.
bool parsePage(QDomDocument &document, const QString &page, QString *error, int *line,
               int *column)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(page);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"),
                      true);
    return document.setContent(&source, &reader, error, line, column);
    QT_WARNING_POP
}

// The rules of a page's style sheet. Page after page comes with the same
// sheet, and reading it costs as much as building a short page, so the
// rules of the last sheet read are kept.
QList<CssRule> sheetRules(const QString &sheet)
{
    static QString lastSheet;
    static QList<CssRule> lastRules;
    if (sheet != lastSheet) {
        TessoraStyleSheetParse parse(sheet);
        lastRules = parse.valid ? parse.rules : QList<CssRule>();
        lastSheet = sheet;
    }
    return lastRules;
}

// The root frame is no table, whatever format the frame applier gives.
QTextFrameFormat rootFormat(QTextFrameFormat format)
{
    format.clearProperty(QTextFormat::ObjectType);
    return format;
}

} // namespace

// A browser shows none of these: a title stands in the window's frame, a
// template is markup kept for scripts to copy, and noscript speaks to
// readers whose browser runs no scripts, which says nothing about the help.
bool HelpViewerWalk::isUnread(const QString &name)
{
    static const QStringList unread = {QStringLiteral("head"),     QStringLiteral("title"),
                                       QStringLiteral("script"),   QStringLiteral("style"),
                                       QStringLiteral("template"), QStringLiteral("noscript")};
    return unread.contains(name);
}

bool HelpViewerWalk::isSection(const QString &name)
{
    static const QStringList sections = {
        QStringLiteral("section"), QStringLiteral("article"),    QStringLiteral("nav"),
        QStringLiteral("header"),  QStringLiteral("footer"),     QStringLiteral("main"),
        QStringLiteral("aside"),   QStringLiteral("figure"),     QStringLiteral("figcaption"),
        QStringLiteral("details"), QStringLiteral("summary")};
    return sections.contains(name);
}

// A body or html element inside the page's body stands on lines of its own,
// as its content would in a page of its own.
bool HelpViewerWalk::walkedAsDiv(const QString &name)
{
    return isSection(name) || name == QLatin1String("body") || name == QLatin1String("html");
}

bool HelpViewerWalk::isBlockLike(const QString &name)
{
    const ElementCategory category =
        TessoraRTFEditData::elementCategories().value(TessoraRTFEditData::elementIds().value(name),
                                                      ElementCategory::Body);
    return walkedAsDiv(name) || (category != ElementCategory::Inline && category != ElementCategory::Body);
}

QString HelpViewerWalk::visibleText(const QTextBlock &block)
{
    QString text = block.text();
    text.remove(zeroWidthSpace);
    return text;
}

QTextTableFormat HelpViewerWalk::boxTableFormat(const TessoraHelpViewer &viewer,
                                                const QTextFrameFormat &frameFormat)
{
    QTextTableFormat table;
    table.setBorder(0);
    table.setCellPadding(0);
    table.setCellSpacing(0);
    viewer.mergeFormat(table, frameFormat);
    if (table.border() != 0)
        table.setCellSpacing(-table.border());
    if (table.padding() != 0) {
        table.setCellPadding(table.padding());
        table.setPadding(0);
    }
    return table;
}

void HelpViewerWalk::applyAutoMargins(QTextTableFormat &table,
                                      const QHash<QString, CssValue> &declarations)
{
    auto isAuto = [&declarations](const char *key) {
        const auto it = declarations.constFind(QLatin1String(key));
        return it != declarations.cend() && it->value.toString() == QLatin1String("auto");
    };
    const bool left = isAuto("margin-left");
    const bool right = isAuto("margin-right");
    if (left && right)
        table.setAlignment(Qt::AlignHCenter);
    else if (left)
        table.setAlignment(Qt::AlignRight);
    else if (right)
        table.setAlignment(Qt::AlignLeft);
}

// What a table cell's format keeps in the document, a grid's or a list's:
// the cell's own properties (keys, background, padding, borders, vertical
// alignment), without the font of the characters merged into it. Each
// cell's format is one of its own, for its keys; with a whole font in
// each, a big table took kilobytes a cell, and Qt's layout, which copies a
// cell's format whenever it asks for the cell's spans, took several times
// as long. The cell's text carries its own format, and the records keep
// the whole one.
//
// The format is built afresh rather than copied and cleared: a merged
// format keeps room for all the properties it once had, and the document
// keeps two copies of each cell's format (with and without its table's
// index), each with that room, for as long as the page is shown.
QTextCharFormat HelpViewerWalk::cellOnly(const QTextCharFormat &format)
{
    QTextCharFormat cell;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const int property = it.key();
        const bool font = (property >= QTextFormat::FirstFontProperty
                           && property <= QTextFormat::LastFontProperty)
                          || property == QTextFormat::FontLetterSpacingType
                          || property == QTextFormat::FontStretch;
        if (!font)
            cell.setProperty(property, it.value());
    }
    return cell;
}

bool HelpViewerWalk::borderWidthGiven(const QHash<QString, CssValue> &declarations)
{
    for (const char *side : {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"}) {
        if (declarations.contains(QLatin1String(side)))
            return true;
    }
    return false;
}

int HelpViewerWalk::toInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

qreal HelpViewerWalk::toReal(const QString &text)
{
    bool ok = false;
    const qreal value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// QDomNamedNodeMap::item() walks the map from its start each time, so
// reading an element's attributes one by one takes time that grows with the
// square of their number: 8,000 of them stalled a page for seconds. An
// element with many is read from its start tag as QDom writes it, a shallow
// copy written in one pass.
QHash<QString, QString> HelpViewerWalk::attributeTable(const QDomElement &element)
{
    QHash<QString, QString> table;
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    if (count <= fewAttributes) {
        for (int i = 0; i < count; ++i) {
            const QDomNode attribute = attributes.item(i);
            table.insert(attribute.nodeName().toLower(), attribute.nodeValue());
        }
        return table;
    }
    QString tag;
    {
        QTextStream stream(&tag);
        element.cloneNode(false).save(stream, -1);
    }
    // <name a="value" b="value"/>: every value in double quotes, its own
    // double quotes written as references.
    table.reserve(count);
    int at = tag.indexOf(QLatin1Char(' '));
    while (at >= 0) {
        const int equals = tag.indexOf(QLatin1String("=\""), at);
        if (equals < 0)
            break;
        const int close = tag.indexOf(QLatin1Char('"'), equals + 2);
        if (close < 0)
            break;
        table.insert(tag.mid(at + 1, equals - at - 1).toLower(),
                     savedValue(QStringView(tag).mid(equals + 2, close - equals - 2)));
        at = close + 1 < tag.size() && tag.at(close + 1) == QLatin1Char(' ') ? close + 1 : -1;
    }
    return table;
}

void TessoraHelpViewer::setHtmlPage(const QString &page)
{
    // A page load from the events that the walk processes would empty the
    // document under the frames the walk holds.
    if (pageBuilding)
        return;
    pageDocument.clear();
    QString error;
    int line = 0;
    int column = 0;
    const HelpViewerPageSource::TagCounts counts =
        HelpViewerPageSource::tagCounts(page, maxPageDepth, maxAttributes);
    if (counts.depth > maxPageDepth) {
        showUnreadablePage(page, tr("its elements are nested more than %1 deep").arg(maxPageDepth));
        return;
    }
    if (counts.attributes > maxAttributes) {
        showUnreadablePage(page, tr("an element has more than %1 attributes").arg(maxAttributes));
        return;
    }
    QString source = page;
    HelpViewerPageSource::BadReference bad;
    if (!HelpViewerPageSource::writeSupplementaryReferences(source, &bad)) {
        showUnreadablePage(page, tr("the character reference %1 names no character (line %2, column %3)")
                                     .arg(bad.reference)
                                     .arg(bad.line)
                                     .arg(bad.column));
        return;
    }
    HelpViewerPageSource::writeExternalEntitiesAsText(source);
    if (!parsePage(pageDocument, source, &error, &line, &column)) {
        showUnreadablePage(page, tr("%1 (line %2, column %3)").arg(error).arg(line).arg(column));
        return;
    }
    pageBuilding = true;

    clearMovies();
    QTextDocument *doc = document();
    // The page is built without undo steps, which would only be dropped.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    rootFrame = doc->rootFrame();
    rootFrame->setFrameFormat(initialRootFrameFormat);
    QTextCursor first(doc);
    first.setBlockCharFormat(initialCharFormat);

    frameElementData.clear();
    blockElementData.clear();
    listData.clear();
    listItemData.clear();
    tableRowData.clear();
    cellElementData.clear();
    TessoraHelpData::anchorIndex().insert(pagePath, {});
    pressedAnchor.clear();
    pressedPosition = -1;
    remoteImageWait = 0;

    const QList<CssRule> rules = sheetRules(doc->defaultStyleSheet());

    // Without a page size the document is not laid out after every
    // insertion; the view lays the finished page out once.
    const QSizeF pageSize = doc->pageSize();
    if (!pageSize.isNull())
        doc->setPageSize(QSizeF(0, 0));

    const QDomElement root = pageDocument.documentElement();
    frameStack.clear();
    buildCursor = textCursor();
    buildCursor.movePosition(QTextCursor::Start);
    const bool blocked = blockSignals(true);

    const qreal basePixels = buildCursor.charFormat().fontPointSize() * 4.0 / 3.0;
    QTextFrameFormat frameFormat = rootFrame->frameFormat();
    frameFormat.setTopMargin(0);
    frameFormat.setRightMargin(0);
    frameFormat.setBottomMargin(basePixels);
    frameFormat.setLeftMargin(0);
    rootFrame->setFrameFormat(frameFormat);
    QTextBlockFormat blockFormat = buildCursor.blockFormat();
    blockFormat.setTopMargin(0);
    blockFormat.setRightMargin(0);
    blockFormat.setBottomMargin(basePixels);
    blockFormat.setLeftMargin(0);
    buildCursor.setBlockFormat(blockFormat);

    currentFrame = rootFrame;
    frameStack.append(rootFrame);
    walkDepth = 0;
    preDepth = 0;
    keepLineFeeds = false;
    spacePending = false;
    paragraphEnd = -1;
    flatMarkerEnd = -1;
    eventPump.reset();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    buildEditOpen = true;
    buildNode(root, rules);
    hideEmptyLinesAroundFrames(rootFrame);
    // The page is laid out at the width it had before, or the view's.
    const int viewWidth = lineWrapMode() == FixedPixelWidth ? lineWrapColumnOrWidth() : viewport()->width();
    NestedListWidths::of(doc)->fit(pageSize.width() > 0 ? pageSize.width() : viewWidth);
    buildEditOpen = false;
    edit.endEditBlock();

    blockSignals(blocked);
    frameStack.clear();
    doc->setUndoRedoEnabled(true);
    if (doc->pageSize().isNull() && !pageSize.isNull())
        doc->setPageSize(pageSize);
    pageBuilding = false;
}

bool TessoraHelpViewer::buildNode(QDomNode node, QList<CssRule> rules)
{
    // Repaints, timers and input run while a page is built. Asking for
    // events at every node costs more than the node itself on large pages,
    // so the walk asks when a few milliseconds have passed.
    if (eventPump.due()) {
        pauseBuildEdit();
        eventPump.pump();
        resumeBuildEdit();
    }
    if (walkTextNode(node, preDepth > 0))
        return true;
    switch (node.nodeType()) {
    case QDomNode::DocumentNode:
        walkChildren(node, rules);
        return true;
    case QDomNode::ElementNode:
        break;
    default:
        return false;
    }

    if (walkDepth >= maxWalkDepth) {
        walkFlattened(node);
        return true;
    }
    struct DepthGuard
    {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(walkDepth);
    ElementContext context;
    prepareElement(node.toElement(), rules, context);
    struct PreGuard
    {
        int &depth;
        const int before;
        PreGuard(int &d, bool keep) : depth(d), before(d) { depth = keep ? qMax(1, d) : 0; }
        ~PreGuard() { depth = before; }
    } preGuard(preDepth, keepsSpace(context.name, context.declarations, preDepth > 0));
    const bool lineFeedsAround = keepLineFeeds;
    keepLineFeeds = keepsLineFeeds(context.declarations, keepLineFeeds);
    struct LineFeedGuard
    {
        bool &keep;
        const bool before;
        ~LineFeedGuard() { keep = before; }
    } lineFeedGuard{keepLineFeeds, lineFeedsAround};
    if (isUnread(context.name))
        return true;

    // Only the document element and body empty the page, and only while
    // no box is open: the handlers around hold frames that must survive.
    // A body counts only as the document element or directly inside it.
    const QDomElement documentElement = node.ownerDocument().documentElement();
    const bool isDocumentElement = node == documentElement;
    const bool bodyLike = context.category == ElementCategory::Body
                          && (isDocumentElement
                              || (context.id != 0 && node.parentNode() == documentElement));
    if (bodyLike && frameStack.size() <= 1) {
        // A second body continues the page, as a browser shows it, instead
        // of emptying it.
        if (!isDocumentElement && !node.previousSiblingElement(node.nodeName()).isNull()) {
            const QTextCharFormat bodyFormat = buildCursor.charFormat();
            walkChildren(context.element, rules, &bodyFormat);
        } else {
            buildBody(context, rules);
        }
        return true;
    }
    if (context.category == ElementCategory::Body) {
        // The sections of newer pages, and a body or html element inside
        // the body, are blocks, walked like div; any other element the
        // table does not know is walked like span.
        context.name = walkedAsDiv(context.name) ? QStringLiteral("div") : QStringLiteral("span");
        context.record.tagName = context.name;
        context.id = elementIds().value(context.name);
        context.category = elementCategories().value(context.id);
    }

    const bool box = context.category == ElementCategory::Block
                     || context.category == ElementCategory::List
                     || context.category == ElementCategory::Table;
    // A rule stays a rule among plain blocks: it holds nothing to flatten.
    if (box && flatBoxDepth > 0 && context.name != QLatin1String("hr")) {
        buildFlattenedBox(context, rules);
        return true;
    }

    switch (context.category) {
    case ElementCategory::Inline:
        buildInline(context, rules);
        break;
    case ElementCategory::Paragraph:
        buildParagraph(context, rules);
        break;
    case ElementCategory::Block:
        buildBlock(context, rules);
        break;
    case ElementCategory::List:
        if (context.name == QLatin1String("li"))
            buildListItem(context, rules);
        else
            buildList(context, rules);
        break;
    case ElementCategory::Table:
        buildTableElement(context, rules);
        break;
    case ElementCategory::Body:
        break;
    }
    return true;
}

void TessoraHelpViewer::walkChildren(const QDomNode &parent, const QList<CssRule> &rules,
                                     const QTextCharFormat *formatBeforeEach)
{
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (formatBeforeEach)
            buildCursor.setCharFormat(*formatBeforeEach);
        buildNode(child, rules);
    }
}

void TessoraHelpViewer::walkNodes(const QList<QDomNode> &nodes, const QList<CssRule> &rules,
                                  const QTextCharFormat *formatBeforeEach)
{
    for (const QDomNode &node : nodes) {
        if (formatBeforeEach)
            buildCursor.setCharFormat(*formatBeforeEach);
        buildNode(node, rules);
    }
}

void TessoraHelpViewer::walkText(const QDomNode &node, bool inPre)
{
    if (inPre) {
        const QString text = textOf(node, inPre);
        if (!text.isEmpty())
            startBlockAfterParagraph();
        insertPendingSpace();
        buildCursor.insertText(text);
        return;
    }
    if (!keepLineFeeds) {
        insertCollapsedText(textOf(node, false));
        return;
    }
    // Each line feed breaks the line; the white space around it goes.
    const QStringList lines = node.nodeValue().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            spacePending = false;
            startBlockAfterParagraph();
            buildCursor.insertText(QString(QChar(QChar::LineSeparator)));
        }
        insertCollapsedText(collapseWhiteSpace(lines.at(i)));
    }
}

// Text whose white space runs are single spaces: a space at either end
// waits until content follows it in the same block.
void TessoraHelpViewer::insertCollapsedText(QString text)
{
    if (text.isEmpty())
        return;
    const bool leading = text.startsWith(QLatin1Char(' '));
    const bool trailing = text.size() > 1 && text.endsWith(QLatin1Char(' '));
    if (leading)
        markPendingSpace();
    text = text.mid(leading ? 1 : 0, text.size() - (leading ? 1 : 0) - (trailing ? 1 : 0));
    if (text.isEmpty())
        return;
    startBlockAfterParagraph();
    insertPendingSpace();
    buildCursor.insertText(text);
    if (trailing)
        markPendingSpace();
}

void TessoraHelpViewer::markPendingSpace()
{
    const int block = buildCursor.blockNumber();
    if (spacePending && spaceBlock == block)
        return;
    spacePending = true;
    spaceBlock = block;
    spaceFormat = buildCursor.charFormat();
}

// Content that follows a closed paragraph in the same container starts a
// block of its own, with the formats in force before the paragraph, as
// after any other block element. It is started only when content comes:
// the paragraph's own block ends a cell or a page without an empty line.
//
// Only invisible marks (an anchor's) may stand between the paragraph's end
// and the content; they move on with it into the new block.
void TessoraHelpViewer::startBlockAfterParagraph()
{
    if (paragraphEnd < 0 || buildCursor.position() < paragraphEnd
        || buildCursor.block().position() > paragraphEnd)
        return;
    const QTextDocument *doc = document();
    for (int at = paragraphEnd; at < buildCursor.position(); ++at) {
        const QChar c = doc->characterAt(at);
        if (c != zeroWidthSpace && c != wordJoiner) {
            paragraphEnd = -1;
            return;
        }
    }
    const int end = paragraphEnd;
    paragraphEnd = -1;
    const QTextCharFormat format = buildCursor.charFormat();
    QTextCursor split(document());
    split.setPosition(end);
    split.insertBlock(paragraphOuterBlock, format);
    buildCursor.setCharFormat(format);
}

// A page the parser refused shows the text a lenient reading finds in it
// under a line that says why it is not shown as written, instead of nothing.
void TessoraHelpViewer::showUnreadablePage(const QString &page, const QString &reason)
{
    QString shown = QStringLiteral("<html><body><p><b>")
                    + escaped(tr("This page could not be read: %1.").arg(reason))
                    + QStringLiteral("</b></p>");
    for (const QString &paragraph : HelpViewerPageSource::readableParagraphs(page))
        shown += QStringLiteral("<p>") + escaped(paragraph) + QStringLiteral("</p>");
    shown += QStringLiteral("</body></html>");
    setHtmlPage(shown);
}

// The waiting space goes in only between two pieces of content of one
// block: not at its start, after a line break or after another space.
void TessoraHelpViewer::insertPendingSpace()
{
    if (!spacePending)
        return;
    spacePending = false;
    if (buildCursor.blockNumber() != spaceBlock)
        return;
    const QTextDocument *doc = document();
    const int blockStart = buildCursor.block().position();
    QChar before;
    for (int at = buildCursor.position() - 1; at >= blockStart; --at) {
        const QChar c = doc->characterAt(at);
        if (c != zeroWidthSpace && c != wordJoiner) {
            before = c;
            break;
        }
    }
    if (before.isNull() || collapsible(before) || before == QChar(QChar::LineSeparator)
        || before == QChar(QChar::ParagraphSeparator))
        return;
    const QTextCharFormat format = buildCursor.charFormat();
    buildCursor.insertText(QStringLiteral(" "), spaceFormat);
    buildCursor.setCharFormat(format);
}

// Text, CDATA sections and references the page never declared; false for
// any other node.
bool TessoraHelpViewer::walkTextNode(const QDomNode &node, bool inPre)
{
    switch (node.nodeType()) {
    case QDomNode::TextNode:
    case QDomNode::CDATASectionNode: // code written as it stands, "a < b"
        walkText(node, inPre);
        return true;
    case QDomNode::EntityReferenceNode:
        // A reference the page never declared ("&nbsp;" without a DTD):
        // the character it names in HTML, or the reference as written.
        walkText(pageDocument.createTextNode(TessoraRTFUtils::decodeEntities(
                     QLatin1Char('&') + node.nodeName() + QLatin1Char(';'))),
                 inPre);
        return true;
    default:
        return false;
    }
}

// The text of a subtree too deep to walk, in document order, with the
// format in force; walked without recursion. Blocks and line breaks still
// end their lines and a picture shows its alternative text, so that no
// words run together.
void TessoraHelpViewer::walkFlattened(const QDomNode &node)
{
    int pres = 0;
    QDomNode n = node;
    while (!n.isNull()) {
        const QString name = n.isElement() ? n.nodeName().toLower() : QString();
        walkTextNode(n, preDepth + pres > 0);
        if (n.isElement() && (isBlockLike(name) || name == QLatin1String("br")))
            breakFlattenedLine();
        if (name == QLatin1String("img"))
            insertWordsApart(n.toElement().attribute(QStringLiteral("alt")).simplified());
        if (n.isElement() && n.hasChildNodes() && !isUnread(name)) {
            pres += isPre(n);
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n != node && n.nextSibling().isNull()) {
            n = n.parentNode();
            pres -= isPre(n);
            if (n.isElement() && isBlockLike(n.nodeName().toLower()))
                breakFlattenedLine();
        }
        if (n.isNull() || n == node)
            break;
        n = n.nextSibling();
    }
}

// A line break, unless the line is still empty.
void TessoraHelpViewer::breakFlattenedLine()
{
    spacePending = false;
    QString line = buildCursor.block().text().left(buildCursor.positionInBlock());
    line.remove(zeroWidthSpace);
    if (line.isEmpty() || line.endsWith(QChar(QChar::LineSeparator)))
        return;
    buildCursor.insertText(QString(QChar(QChar::LineSeparator)));
}

// Words set apart from those around them, as a picture's alternative text
// stands in the picture's place.
void TessoraHelpViewer::insertWordsApart(const QString &words)
{
    if (words.isEmpty())
        return;
    markPendingSpace();
    insertPendingSpace();
    buildCursor.insertText(words);
    markPendingSpace();
}

void TessoraHelpViewer::prepareElement(const QDomElement &element, const QList<CssRule> &rules,
                                       ElementContext &context) const
{
    context.element = element;
    context.name = element.nodeName().toLower();
    context.attributes = attributeTable(element);
    if (!rules.isEmpty())
        context.sheetDeclarations = matchStyleRules(element, rules, context.attributes);
    context.declarations = context.sheetDeclarations;
    const auto style = context.attributes.constFind(QStringLiteral("style"));
    if (style != context.attributes.cend()) {
        TessoraStyleSheetParse parser(context.name + QLatin1Char('{') + *style + QLatin1Char('}'));
        for (auto it = parser.declarations.cbegin(); it != parser.declarations.cend(); ++it)
            context.declarations.insert(it.key(), it.value());
    }
    context.record.tagName = context.name;
    context.record.attributes = context.attributes;
    context.record.declarations = context.declarations;
    context.record.styleSheetDeclarations = context.sheetDeclarations;
    context.id = elementIds().value(context.name);
    context.category = elementCategories().value(context.id, ElementCategory::Body);
}

void TessoraHelpViewer::buildBody(ElementContext &context, const QList<CssRule> &rules)
{
    buildCursor.movePosition(QTextCursor::Start);
    buildCursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    buildCursor.removeSelectedText();
    buildCursor.movePosition(QTextCursor::Start);
    // Frames removed leave the frame tree only when the edit block ends.
    pauseBuildEdit();
    resumeBuildEdit();

    frameStack.clear();
    frameStack.append(rootFrame);
    currentFrame = rootFrame;

    const QFont font = currentFont();
    insertFallbackSubstitutions(font.family(), QFont::substitutes(font.family()));
    QTextCharFormat blockChar = buildCursor.blockCharFormat();
    blockChar.setFont(font);
    buildCursor.setBlockCharFormat(blockChar);

    TessoraRTFTagData &record = context.record;
    QTextFrameFormat frameFormat =
        applyFrameStyle(rootFrame, context.declarations, context.attributes, context.name);
    const auto &attributes = context.attributes;
    if (attributes.contains(QStringLiteral("bgcolor"))) {
        frameFormat.setBackground(
            QBrush(TessoraStyleSheetParse::parseColor(attributes.value(QStringLiteral("bgcolor")))));
    }
    if (attributes.contains(QStringLiteral("background"))) {
        frameFormat.setBackground(
            QBrush(QPixmap(attributes.value(QStringLiteral("background"))).toImage()));
    }
    if (attributes.contains(QStringLiteral("text"))) {
        frameFormat.setForeground(
            QBrush(TessoraStyleSheetParse::parseColor(attributes.value(QStringLiteral("text")))));
    }
    record.frameFormat = rootFormat(frameFormat);
    rootFrame->setFrameFormat(record.frameFormat);

    record.blockFormat =
        applyBlockStyle(rootFrame, context.declarations, context.attributes, context.name);
    // The root frame paints the body's background; the blocks, which take
    // their format from the block before them, must not repeat it. Rich
    // text lays out an empty block that carries a background, such as the
    // one it keeps between two tables, beside the table instead of out of
    // sight, and the block paints over the text it overlaps there.
    record.blockFormat.clearBackground();
    buildCursor.setBlockFormat(record.blockFormat);
    record.charFormat =
        applyCharStyle(rootFrame, context.declarations, context.attributes, context.name);
    buildCursor.setBlockCharFormat(record.charFormat);

    QTextFrameFormat registered = rootFrame->frameFormat();
    const int key = newFrameDataKey(registered);
    rootFrame->setFrameFormat(registered);
    record.frameFormat = registered;
    frameElementData.insert(key, record);

    buildCursor.setCharFormat(record.charFormat);
    buildCursor.insertText(QString(zeroWidthSpace));

    QPalette links = palette();
    bool paletteChanged = false;
    for (const auto &role : {std::make_pair(QStringLiteral("link"), QPalette::Link),
                             std::make_pair(QStringLiteral("vlink"), QPalette::LinkVisited)}) {
        const auto it = attributes.constFind(role.first);
        if (it == attributes.cend())
            continue;
        links.setBrush(QPalette::All, role.second, QBrush(TessoraStyleSheetParse::parseColor(*it)));
        paletteChanged = true;
    }
    if (paletteChanged)
        setPalette(links);

    walkChildren(context.element, rules, &record.charFormat);

    buildCursor = currentFrame->lastCursorPosition();
    buildCursor.setCharFormat(record.charFormat);
}

bool TessoraHelpViewer::boxDepthLeft() const
{
    return boxDepth < maxBoxDepth;
}

// A box too deep for a frame of its own becomes a plain block, and so does
// every box inside it, lists and tables with their items, rows and cells.
// Quotes, definitions and lists keep their indent on their blocks, and
// list items their markers at the start of theirs.
void TessoraHelpViewer::buildFlattenedBox(ElementContext &context, const QList<CssRule> &rules)
{
    const qreal indentBefore = flatIndent;
    const bool list = context.name == QLatin1String("ul") || context.name == QLatin1String("ol");
    if (list)
        flatLists.append(flattenedList(context));
    flatIndent += flattenedIndent(context);
    // A table reads as its frames would show it: its head first, its feet
    // and a caption placed below after its body.
    if (context.name == QLatin1String("table")) {
        context.readingOrder = flattenedTableOrder(context.element, rules);
        context.reordered = true;
    }
    ++flatBoxDepth;
    buildParagraph(context, rules);
    --flatBoxDepth;
    flatIndent = indentBefore;
    if (list)
        flatLists.removeLast();
}

// A list's markers go by the number of lists around it, as those of the
// lists in frames do: bullets in three kinds, numbers in five.
TessoraHelpViewer::FlatList TessoraHelpViewer::flattenedList(const ElementContext &context) const
{
    int level = 0;
    for (QDomNode node = context.element.parentNode(); !node.isNull(); node = node.parentNode()) {
        const QString name = node.nodeName().toLower();
        level += name == QLatin1String("ul") || name == QLatin1String("ol");
    }
    static const QStringList bullets = {QStringLiteral("disc"), QStringLiteral("square"),
                                        QStringLiteral("circle")};
    static const QStringList numbers = {QStringLiteral("decimal"), QStringLiteral("upper-alpha"),
                                        QStringLiteral("lower-alpha"), QStringLiteral("upper-roman"),
                                        QStringLiteral("lower-roman")};
    FlatList list;
    if (context.name == QLatin1String("ul")) {
        list.type = bullets.at(level % bullets.size());
    } else {
        list.type = numbers.at(level % numbers.size());
        const auto start = context.attributes.constFind(QStringLiteral("start"));
        if (start != context.attributes.cend() && toInt(*start) > 0)
            list.next = toInt(*start);
    }
    return list;
}

qreal TessoraHelpViewer::flattenedIndent(const ElementContext &context) const
{
    static const QStringList indented = {QStringLiteral("blockquote"), QStringLiteral("dd"),
                                         QStringLiteral("ul"), QStringLiteral("ol")};
    if (!indented.contains(context.name))
        return 0;
    return 6.0 * QFontMetricsF(buildCursor.charFormat().font()).averageCharWidth();
}

// An item's bullet or number, bold, and a space before its content.
void TessoraHelpViewer::insertFlattenedMarker(const ElementContext &context)
{
    if (flatBoxDepth == 0 || context.name != QLatin1String("li") || flatLists.isEmpty())
        return;
    const QString parent = context.element.parentNode().nodeName().toLower();
    if (parent != QLatin1String("ul") && parent != QLatin1String("ol"))
        return;
    FlatList &list = flatLists.last();
    QString marker;
    if (list.type == QLatin1String("disc"))
        marker = QChar(0x25CF);
    else if (list.type == QLatin1String("square"))
        marker = QChar(0x25A0);
    else if (list.type == QLatin1String("circle"))
        marker = QChar(0x25CB);
    if (marker.isEmpty()) {
        const auto value = context.attributes.constFind(QStringLiteral("value"));
        if (value != context.attributes.cend())
            list.next = toInt(*value);
        marker = TessoraRTFUtils::listMarker(list.next, list.type);
        if (list.next < INT_MAX)
            ++list.next;
    }
    const QTextCharFormat content = buildCursor.charFormat();
    QTextCharFormat bold = content;
    bold.setFontWeight(QFont::Bold);
    buildCursor.insertText(marker, bold);
    buildCursor.insertText(QStringLiteral(" "), content);
    flatMarkerEnd = buildCursor.position();
}

// Ends the walk's edit block for a moment: Qt enters a new table into the
// document's frame tree, and takes a removed frame out of it, only when the
// outermost edit block ends, and the walk finds its tables through that
// tree. Events, too, see the document between edit blocks.
void TessoraHelpViewer::pauseBuildEdit()
{
    if (buildEditOpen)
        QTextCursor(document()).endEditBlock();
}

void TessoraHelpViewer::resumeBuildEdit()
{
    if (buildEditOpen)
        QTextCursor(document()).beginEditBlock();
}

// The edit block ends once the table is in, so that one scan of the
// document enters it, and any table inserted just before it, into the tree.
QTextTable *TessoraHelpViewer::insertBuildTable(int rows, int columns, const QTextTableFormat &format)
{
    QTextTable *table = buildCursor.insertTable(rows, columns, format);
    pauseBuildEdit();
    resumeBuildEdit();
    return table;
}

QTextFrame *TessoraHelpViewer::insertBuildFrame(const QTextFrameFormat &format)
{
    QTextFrame *frame = buildCursor.insertFrame(format);
    pauseBuildEdit();
    resumeBuildEdit();
    return frame;
}

// Puts the cursor in the block after a frame the walk built, wherever the
// content left it.
void TessoraHelpViewer::leaveFrame(QTextFrame *frame)
{
    buildCursor.setPosition(frame->lastPosition());
    buildCursor.movePosition(QTextCursor::Right);
}
