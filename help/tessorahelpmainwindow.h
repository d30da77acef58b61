#ifndef TESSORAHELPMAINWINDOW_H
#define TESSORAHELPMAINWINDOW_H

#include "searchdata.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class BusyDialog;
class EventPump;
class PageWidthFitter;
class QTextDocument;
class QTreeWidgetItem;
class RootSectionNode;
class SectionNode;
class TessoraHelpViewer;

namespace Ui {
class TessoraHelpMainWindow;
}

// The help window: a top-level window of its own that shows the help
// project stored at `helpProjectPath`, a ZIP archive. The constructor reads
// the archive into a section tree, renders every page once into a document
// of its own and builds the contents tree and the word index; from then on
// showing a page is a document swap, and the full-text search runs over the
// rendered documents. Left: contents, index and search panes; right: the
// page viewer. The window tells its owner when the user closes it, so the
// owner can release it, and relays commands sent by help-page links.
//
// The class is split over several source files: the window and the view
// routines it shares, loading and pre-rendering, navigation with the
// history, and the search.
class TessoraHelpMainWindow : public QMainWindow
{
    Q_OBJECT

    friend class HelpWindowTestAccess;

public:
    explicit TessoraHelpMainWindow(const QString &helpProjectPath, QWidget *parent = nullptr);
    ~TessoraHelpMainWindow() override;

    QString projectPath() const { return helpProjectPath; }

    // At most this many views are kept in the history.
    static constexpr int historyLimit = 25;
    // Pages nested deeper than this many folders below Contents are left
    // out, with a word in the status bar.
    static constexpr int maxSectionDepth = 32;

signals:
    // Emitted last in closeEvent, so a receiver may delete the window.
    void tessoraWindowClosed();
    // Connected to the viewer's positionBookmark; the window itself calls
    // the viewer directly.
    void positionBookmark(const QString &bookmark);
    // A clicked link whose target starts with a command word and "::".
    void externalSignal(const QString &command);

private slots:
    void moveSplitter();
    void on_actionContents_triggered();
    void on_actionIndex_triggered();
    void on_actionSearch_triggered();
    void on_actionFAQ_triggered();
    void contentsTreeItemClicked(QTreeWidgetItem *item, int column);
    void indexTreeItemClicked(QTreeWidgetItem *item, int column);
    void searchTreeItemClicked(QTreeWidgetItem *item, int column);
    void receiveGOTOBookmark(const QString &address);
    void on_lineEdit_returnPressed();
    void on_actionPreviousPage_triggered();
    void on_actionNextPage_triggered();
    void on_actionPreviousWindow_triggered();
    void on_actionNextWindow_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeWindow();
    int contentsTitlesWidth() const;
    // Loading the project and pre-rendering its pages.
    struct ArchiveEntries;
    void loadHelpProject();
    void loadArchiveEntry(ArchiveEntries &entries, const QString &name, const QByteArray &data,
                          const QString &failure);
    static QString unreadablePage(const QString &failure);
    void showUnreadableEntries(const QStringList &unreadable);
    static QString elidedEntry(const QString &entry);
    void insertContentsPath(SectionNode *section, QStringList parts, const QString &text);
    void loadHelpPages();
    void buildContentsTree(QTreeWidgetItem *item, SectionNode *section);
    QString sectionStyleSheet(SectionNode *section) const;
    QString inheritedStyleSheet(SectionNode *section) const;
    void buildIndexTree();
    void showLoadFailure(const QString &reason);

    // Navigation.
    static QTreeWidgetItem *nextItemAfterSubtree(QTreeWidgetItem *item);
    static QTreeWidgetItem *previousSiblingOrParent(QTreeWidgetItem *item);
    static QTreeWidgetItem *lastDescendant(QTreeWidgetItem *item);
    static SectionNode *itemSection(const QTreeWidgetItem *item);
    void goToContentsItem(QTreeWidgetItem *item);

    // History.
    void pushHistory(const SearchData &entry);
    void updateHistoryActions();
    void restoreHistoryEntry(const SearchData &entry, bool showSameSection);

    // Search.
    void searchSection(SectionNode *section, const QString &text, EventPump &events);
    void buildSearchTree();

    // View routines the features share.
    QString sectionPath(SectionNode *section) const;
    bool showSection(SectionNode *section);
    void resetViewerCursor();
    void updatePageActions(QTreeWidgetItem *item);
    void selectCurrentSectionItem();
    void hideSearchTreeHeader();
    void connectSignals();
    // message: the rich text inside the dialog's paragraph.
    static void showBusyDialog(BusyDialog &busy, const QString &message, const QString &title);
    SectionNode *contentsSection() const;
    TessoraHelpViewer *viewer() const;

    RootSectionNode *rootSection = nullptr;
    SectionNode *currentSection = nullptr;
    Ui::TessoraHelpMainWindow *ui;
    QString helpProjectPath;
    // Children of the window; the hash does not own them.
    QHash<SectionNode *, QTextDocument *> sectionDocuments;
    QVector<SearchData> history;
    int historyIndex = -1;
    QTreeWidgetItem *contentsItem = nullptr;
    QTreeWidgetItem *faqItem = nullptr;
    // A child of the viewer.
    PageWidthFitter *pageWidth = nullptr;
    // Exists only while a search runs.
    TessoraHelpViewer *searchViewer = nullptr;
    QList<SearchData> searchHits;
    QMap<QString, QStringList> indexEntries;
    QString projectStyleSheet;
    // Where moveSplitter puts the pane's edge.
    int contentsPaneWidth = 150;
};

#endif // TESSORAHELPMAINWINDOW_H
