#ifndef TESSORAHELPVIEWER_H
#define TESSORAHELPVIEWER_H

#include "cssrule.h"
#include "cssvalue.h"
#include "eventpump.h"
#include "tessorahelpdata.h"
#include "tessorartfeditdata.h"
#include "tessorartfelementdataindex.h"
#include "tessorartfelementdatatable.h"
#include "tessorartflistdata.h"
#include "tessorartflistitemdata.h"
#include "tessorartftablerowdata.h"
#include "tessorartftagdata.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrameFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QUrl>
#include <QVector>

#include <memory>

namespace HelpViewerStyle {
template <typename Format>
struct StyleContext;
}

class QDomElement;
class QDomNode;
class QMouseEvent;
class QMovie;
class QResizeEvent;
class QTextBlock;
class QTextFormat;
class QTextFrame;
class QTextTable;
class QTextTableCell;

// The read-only rich-text view of one help page. The page walk builds the
// page into the view's document through the members below; the view lets
// the reader select text, follow links and move a caret, animates the page
// images and reports the format under the caret.
//
// The class is split over several source files: the widget itself, the
// element-data index, links and caret, images, rule matching, the
// declaration appliers, the editing helpers and the page walk.
class TessoraHelpViewer : public QTextEdit, public TessoraRTFEditData
{
    Q_OBJECT

    friend class HelpViewerTestAccess;

    // Signals first: their method indexes (0 to 15) come before the slots'.
signals:
    void focusLost();
    void focusSet();
    void boldStatus(bool s);
    void italicStatus(bool s);
    void underlineStatus(bool s);
    void strikeoutStatus(bool s);
    void subscriptStatus(bool s);
    void superscriptStatus(bool s);
    void codeStatus(bool s);
    void alignStatus(Qt::Alignment af);
    void addProjectImage(const QUrl &nameURL, const QString &imagePath);
    void addHyperlinkAnchor(TessoraHelpData::IndexedAnchors pageAnchor);
    void findAndReplaceProjectImage(const QUrl &nameURL, const QString &imagePath);
    void addEditImage(const QUrl &nameURL);
    void gotoBookmark(const QString &bookmark);
    void externalSignal(const QString &value);

public slots:
    void positionBookmark(const QString &bookmark);
    void addImage(const QUrl &urlName);
    void animateImage();
    void changeAlignment(Qt::Alignment af);

private slots:
    void refreshView();
    void textCursorChanged();

public:
    explicit TessoraHelpViewer(QWidget *parent = nullptr);
    ~TessoraHelpViewer() override;

    void setPagePath(const QString &path);
    void setDefaultPagePath();
    // Gives the animated pictures of a page shown from a copy movies that
    // belong to this viewer; the movies that drove them went with the viewer
    // that built the page.
    void animatePictures();

    // Height of the block's text laid out as one line; 0 for no text.
    virtual int blockTextHeight(const QTextBlock &block);

    // The page walk (its own source files).
    void setHtmlPage(const QString &page);
    bool buildNode(QDomNode node, QList<CssRule> rules);

    // How long the walk waits for a remote image, in milliseconds.
    static int remoteImageTimeout();
    static void setRemoteImageTimeout(int milliseconds);
    // The largest remote image kept, in bytes.
    static constexpr qint64 remoteImageLimit = 16 * 1024 * 1024;
    // The most pixels a page image may unpack to; a small file can ask for
    // gigabytes.
    static constexpr qint64 imagePixelLimit = 64 * 1000 * 1000;

    // Element-data index on formats.
    TessoraRTFElementDataIndex elementDataIndex(const QTextFormat &format) const;
    // Stores the whole index, with a number drawn from its keys beside it.
    static void storeElementDataIndex(QTextFormat &format, const TessoraRTFElementDataIndex &index);
    static constexpr int elementDataIndexHashProperty = QTextFormat::UserProperty + 1;
    // The index a table cell carries: that of the format handed to it while
    // the walk builds its row or cell, else that of the cell's own format.
    TessoraRTFElementDataIndex cellDataIndex(const QTextTable *table, const QTextTableCell &cell) const;
    int frameDataKey(const QTextFormat &format) const;
    int blockDataKey(const QTextFormat &format) const;
    int listDataKey(const QTextFormat &format) const;
    int listItemDataKey(const QTextFormat &format) const;
    int tableRowDataKey(const QTextFormat &format) const;
    int cellDataKey(const QTextFormat &format) const;
    void clearFrameDataKey(QTextFormat &format) const;
    void clearBlockDataKey(QTextFormat &format) const;
    int newFrameDataKey(QTextFormat &format) const;
    int newBlockDataKey(QTextFormat &format) const;
    int newListDataKey(QTextFormat &format) const;
    int newListItemDataKey(QTextFormat &format) const;
    int newTableRowDataKey(QTextFormat &format) const;
    int newCellDataKey(QTextFormat &format) const;
    int freeFrameDataKey() const;
    int freeBlockDataKey() const;
    int freeListDataKey() const;
    int freeListItemDataKey() const;
    int freeTableRowDataKey() const;
    int freeCellDataKey() const;
    void mergeFormat(QTextFormat &target, const QTextFormat &source) const;
    QString frameTagName(const QTextFormat &format) const;

    // Links, clicks and caret.
    int hitPosition(QPointF point, Qt::HitTestAccuracy accuracy) const;
    void moveCaretAboveClick(QMouseEvent *release);
    void keepCaretOutOfRules(int key);
    void keepCaretOutOfMarkers(int key);

    // Page images.
    void startMovie(const QUrl &url);
    void stopMovie(const QUrl &url);
    // Stops and deletes every movie of earlier pages; the page load calls it
    // before it builds a new page.
    void clearMovies();

    // Editing helpers.
    void moveCaret(QTextCursor::MoveOperation op, QTextCursor::MoveMode mode);
    static int lengthToPixels(QString text);
    static QString toXml(QString html);
    static QString decodeText(QString text);
    int tableFrameParity(const QTextCursor &cursor) const;
    bool frameHasTable(QTextFrame *frame) const;
    bool selectionHasTable() const;
    static QString insertStyleText(QString tagText, QString declarations);
    static QString styleValue(QString styleText, QString property);
    static QString removeStyleProperty(QString tagText, QString property);
    bool confirmTableOperation();

    // Style rule matching.
    QHash<QString, CssValue> matchStyleRules(QDomNode element, QList<CssRule> rules,
                                             QHash<QString, QString> attributes) const;
    QHash<QString, CssValue> matchStyleRules(QDomNode element, QString pseudoClass,
                                             QList<CssRule> rules,
                                             QHash<QString, QString> attributes) const;
    static QStringList pathTagNames(QDomNode node);
    QHash<QString, CssValue> matchDefaultStyleSheet(QString tagName,
                                                    QHash<QString, QString> attributes) const;

    // Table scan and attribute text.
    static int countRowCells(QDomNode row);
    static int countTableColumns(QDomNode node);
    static int countTableRows(QDomNode node);
    static QString attributesToText(QHash<QString, QString> attributes);

    // Character format to CSS declaration texts.
    static QStringList charFormatToCss(QList<int> propertyIds, QMap<int, QVariant> properties);

    // The declaration appliers: each reads the build state and returns a
    // format; none changes the document.
    QTextCharFormat applyCharStyle(QTextFrame *frame, QHash<QString, CssValue> declarations,
                                   QHash<QString, QString> attributes, QString tagName);
    QTextTableCellFormat applyCellPadding(QTextTable *table,
                                          QHash<QString, CssValue> declarations,
                                          QHash<QString, QString> attributes, QString tagName);
    QTextBlockFormat applyBlockStyle(QTextFrame *frame, QHash<QString, CssValue> declarations,
                                     QHash<QString, QString> attributes, QString tagName);
    QTextTableFormat applyFrameStyle(QTextFrame *frame, QHash<QString, CssValue> declarations,
                                     QHash<QString, QString> attributes, QString tagName);

    // Fallback families added to the substitutions of every family that
    // a page sets: "DejaVu Sans", "Cambria", "Segoe UI", "Segoe UI Symbol",
    // "Webdings", "Wingdings".
    static const QStringList &fontFallbackList();
    // Registers substitutes for family, followed by each fallback family the
    // list does not hold yet (compared without regard to case).
    static void insertFallbackSubstitutions(const QString &family, QStringList substitutes);

    // A CSS length in pixels as the layout can take it: not finite gives 0,
    // and the result lies in 0..100,000. Larger values hang Qt's text layout.
    static qreal boundedLength(qreal pixels);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The page walk: one element's prepared context and its handlers.
    struct ElementContext;
    void walkChildren(const QDomNode &parent, const QList<CssRule> &rules,
                      const QTextCharFormat *formatBeforeEach = nullptr);
    void walkNodes(const QList<QDomNode> &nodes, const QList<CssRule> &rules,
                   const QTextCharFormat *formatBeforeEach = nullptr);
    void walkText(const QDomNode &node, bool inPre);
    void markPendingSpace();
    void insertPendingSpace();
    void startBlockAfterParagraph();
    void showUnreadablePage(const QString &page, const QString &reason);
    void walkFlattened(const QDomNode &node);
    void prepareElement(const QDomElement &element, const QList<CssRule> &rules,
                        ElementContext &context) const;
    void buildBody(ElementContext &context, const QList<CssRule> &rules);
    void buildInline(ElementContext &context, const QList<CssRule> &rules);
    void buildFontElement(ElementContext &context, QTextCharFormat &format);
    void keepLineHeightOffPicture(const QTextBlock &block, const QTextCharFormat &format);
    void buildAnchorElement(ElementContext &context, QTextCharFormat &format);
    void buildImage(ElementContext &context, const QTextCharFormat &elementFormat);
    void buildFloatTable(ElementContext &context);
    void fetchRemoteImage(const QUrl &name, const QString &source);
    void buildParagraph(ElementContext &context, const QList<CssRule> &rules);
    void buildBlock(ElementContext &context, const QList<CssRule> &rules);
    void buildRuleFormats(ElementContext &context, QTextTableFormat &table);
    void buildPlainBox(ElementContext &context, const QList<CssRule> &rules,
                       const QTextBlockFormat &savedBlock, const QTextCharFormat &savedChar);
    void buildList(ElementContext &context, const QList<CssRule> &rules);
    HelpViewerStyle::StyleContext<QTextCharFormat> charStyleStart(QTextFrame *frame,
                                                                  const QString &tag) const;
    HelpViewerStyle::StyleContext<QTextBlockFormat> blockStyleStart(QTextFrame *frame,
                                                                    const QString &tag) const;
    HelpViewerStyle::StyleContext<QTextTableFormat> frameStyleStart(QTextFrame *frame) const;
    bool isListTable(const QTextTable *table) const;
    QTextFrame *placeListInItem(QTextTableFormat &format);
    void buildListItem(ElementContext &context, const QList<CssRule> &rules);
    void buildUnmarkedListRow(QTextTable *table, const QVector<QDomNode> &nodes,
                              const TessoraRTFTagData &list, const QList<CssRule> &rules);
    void buildTableElement(ElementContext &context, const QList<CssRule> &rules);
    void buildTable(ElementContext &context, const QList<CssRule> &rules);
    QTextTable *openTableWrapper(TessoraRTFTagData &record, QTextTableFormat &format, bool bareOpening,
                                 bool captioned);
    void buildTableGrid(const QList<QDomElement> &parts, const QList<QList<QDomNode>> &contentAfter,
                        int rows, int columns, const QTextTableFormat &format,
                        const QList<CssRule> &rules);
    void buildCaption(ElementContext &context, const QList<CssRule> &rules);
    QString sheetCaptionSide(const QDomElement &caption, const QList<CssRule> &rules) const;
    void buildCaptions(const QList<QDomElement> &captions, const QList<CssRule> &rules);
    QList<QDomNode> flattenedTableOrder(const QDomElement &table, const QList<CssRule> &rules) const;
    bool walkTextNode(const QDomNode &node, bool inPre);
    void insertCollapsedText(QString text);
    void breakFlattenedLine();
    void insertWordsApart(const QString &words);
    void buildBesideCells(QTextTable *grid, const QList<QDomNode> &nodes, const QList<CssRule> &rules);
    void buildRowGroup(ElementContext &context, const QList<CssRule> &rules);
    void buildRow(ElementContext &context, const QList<CssRule> &rules);
    void buildCell(ElementContext &context, const QList<CssRule> &rules);
    void shareTableFormats(TessoraRTFTagData &record);
    void handCellFormat(const QTextTableCell &cell, const QTextCharFormat &format);
    QTextTableCellFormat takeCellFormat(const QTextTable *grid, const QTextTableCell &cell);
    void settleCellFormat(QTextTable *grid);
    QTextTableCellFormat cellPadding(QTextFrame *parent, const QHash<QString, CssValue> &declarations) const;
    bool boxDepthLeft() const;
    void buildFlattenedBox(ElementContext &context, const QList<CssRule> &rules);
    struct FlatList;
    FlatList flattenedList(const ElementContext &context) const;
    qreal flattenedIndent(const ElementContext &context) const;
    void insertFlattenedMarker(const ElementContext &context);
    void leaveFrame(QTextFrame *frame);
    QTextTable *insertBuildTable(int rows, int columns, const QTextTableFormat &format);
    QTextFrame *insertBuildFrame(const QTextFrameFormat &format);
    void hideEmptyLinesAroundFrames(QTextFrame *parent);
    void pauseBuildEdit();
    void resumeBuildEdit();

    bool pageBuilding = false;
    // The walk builds inside an edit block, so that the document announces
    // its changes by the paragraph and not after every small edit; it is
    // paused for tables and for events (see pauseBuildEdit).
    bool buildEditOpen = false;
    // How long the page being built has waited for remote images, in
    // milliseconds; the time-out is the page's, not each image's.
    qint64 remoteImageWait = 0;
    int walkDepth = 0;
    int boxDepth = 0; // open boxes built in frames of their own
    // Lists nested in items stand in frames of their own (NestedListWidths);
    // without, they stand in their items' cells, as Qt alone lays them out.
    bool holdNestedLists = true;
    int flatBoxDepth = 0; // boxes too deep for a frame, built as plain blocks
    // The side indent of the plain blocks of such boxes, and the lists among
    // them, whose items carry their marker at the start of their block.
    qreal flatIndent = 0;
    struct FlatList
    {
        QString type; // a list-style type by the list's depth
        int next = 1;
    };
    QVector<FlatList> flatLists;
    // Where the marker of a flattened list item ends while nothing follows
    // it yet: the item's first paragraph or box goes beside it.
    int flatMarkerEnd = -1;
    // White space outside pre waits here until inline content follows it in
    // the same block; a block's start or end drops it, as a browser does.
    int preDepth = 0; // open pre elements: their text keeps its white space
    bool keepLineFeeds = false; // "white-space: pre-line" in force
    bool spacePending = false;
    int spaceBlock = -1;
    QTextCharFormat spaceFormat;
    // Where the last paragraph ended, while nothing has followed it, and the
    // block format in force before it: inline content there starts a block.
    int paragraphEnd = -1;
    QTextBlockFormat paragraphOuterBlock;
    QTextTable *activeGrid = nullptr; // the grid whose rows are being built
    QHash<QString, TessoraRTFTagData> lastTableRecords; // by element name
    // The format a grid, row group or row gives the row or cell built next,
    // at the cell's first position, until that row or cell takes it.
    int handedCellPosition = -1;
    QTextCharFormat handedCellFormat;
    EventPump eventPump{5}; // lets events through every few milliseconds of the walk

    struct RuleIndex;
    const RuleIndex &ruleIndexFor(const QList<CssRule> &rules) const;
    void markerCorrection(QTextCursor &cursor, bool backwards) const;
    void showOpenFailure(const QString &href);

    QString pressedAnchor;
    int pressedPosition = -1;
    QString pagePath;
    QString pageName;
    QTextFrameFormat initialRootFrameFormat;
    QTextCharFormat initialCharFormat;
    QDomDocument pageDocument;
    QHash<QMovie *, QUrl> movies;
    QVector<QTextFrame *> frameStack;
    QTextFrame *rootFrame = nullptr;
    QTextFrame *currentFrame = nullptr;
    TessoraRTFElementDataTable<TessoraRTFTagData> frameElementData;
    TessoraRTFElementDataTable<TessoraRTFListData> listData;
    TessoraRTFElementDataTable<TessoraRTFListItemData> listItemData;
    TessoraRTFElementDataTable<TessoraRTFTableRowData> tableRowData;
    TessoraRTFElementDataTable<TessoraRTFTagData> cellElementData;
    TessoraRTFElementDataTable<TessoraRTFTagData> blockElementData;
    QTextCursor buildCursor;
    // The last rule list the matcher saw, indexed by selector text.
    mutable std::shared_ptr<const RuleIndex> ruleIndex;
};

#endif // TESSORAHELPVIEWER_H
