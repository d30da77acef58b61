/*
 * Exposes the help viewer's page-building state to tests as writable references, so a test can
 * seed the frame stack, element data tables and build cursor directly and then call the viewer's
 * appliers. beginPage resets that state the way a page load does and comes before any seeding. The
 * other members only forward to the viewer held by reference, which must outlive this object.
 */
#ifndef HELPVIEWERTESTACCESS_H
#define HELPVIEWERTESTACCESS_H

#include "tessorahelpviewer.h"

#include <QTextDocument>
#include <QTextFrame>

// Reaches the viewer's page-building state, which only the page walk and
// these tests touch.
class HelpViewerTestAccess
{
public:
    explicit HelpViewerTestAccess(TessoraHelpViewer &viewer) : v(viewer) {}

    // Each accessor returns a reference, so assigning through it changes the viewer itself, as the
    // tests do when they move the build cursor into a table cell.
    QString &pressedAnchor() { return v.pressedAnchor; }
    int &pressedPosition() { return v.pressedPosition; }
    QString &pagePath() { return v.pagePath; }
    QString &pageName() { return v.pageName; }
    QHash<QMovie *, QUrl> &movies() { return v.movies; }
    QVector<QTextFrame *> &frameStack() { return v.frameStack; }
    QTextFrame *&rootFrame() { return v.rootFrame; }
    QTextFrame *&currentFrame() { return v.currentFrame; }
    TessoraRTFElementDataTable<TessoraRTFTagData> &frameElementData() { return v.frameElementData; }
    TessoraRTFElementDataTable<TessoraRTFListData> &listData() { return v.listData; }
    TessoraRTFElementDataTable<TessoraRTFListItemData> &listItemData() { return v.listItemData; }
    TessoraRTFElementDataTable<TessoraRTFTableRowData> &tableRowData() { return v.tableRowData; }
    TessoraRTFElementDataTable<TessoraRTFTagData> &cellElementData() { return v.cellElementData; }
    TessoraRTFElementDataTable<TessoraRTFTagData> &blockElementData() { return v.blockElementData; }
    QTextCursor &buildCursor() { return v.buildCursor; }
    QTextFrameFormat &initialRootFrameFormat() { return v.initialRootFrameFormat; }
    QTextCharFormat &initialCharFormat() { return v.initialCharFormat; }
    bool &holdNestedLists() { return v.holdNestedLists; }
    void showOpenFailure(const QString &href) { v.showOpenFailure(href); }

    // Starts a page as the page load does: an empty document, the build
    // cursor at its start, the root frame on the frame stack.
    void beginPage()
    {
        // The document is cleared before the cursor is taken, so the build cursor starts at the
        // first position of the empty document and not inside old content.
        v.document()->clear();
        v.frameElementData.clear();
        v.blockElementData.clear();
        v.listData.clear();
        v.listItemData.clear();
        v.tableRowData.clear();
        v.cellElementData.clear();
        v.frameStack.clear();
        // The six element data tables are cleared above, so keys stamped into formats by an
        // earlier page find no stale records.
        v.buildCursor = v.textCursor();
        v.rootFrame = v.document()->rootFrame();
        v.currentFrame = v.rootFrame;
        // The root frame sits at the bottom of the stack and is also the current frame, matching
        // the state a page walk starts from.
        v.frameStack.append(v.rootFrame);
    }

private:
    // The viewer is referenced, not copied, so every accessor reads and writes the live object.
    TessoraHelpViewer &v;
};

#endif // HELPVIEWERTESTACCESS_H
