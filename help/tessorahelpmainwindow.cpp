// The help window itself: construction, the panes, the splitter, the close
// notice and the view routines that loading, navigation, history and search
// share.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "busydialog.h"
#include "pagewidthfitter.h"
#include "rootsectionnode.h"
#include "tessorahelpviewer.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidgetItemIterator>

TessoraHelpMainWindow::TessoraHelpMainWindow(const QString &helpProjectPath, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TessoraHelpMainWindow)
    , helpProjectPath(helpProjectPath)
{
    ui->setupUi(this);
    pageWidth = new PageWidthFitter(ui->helpViewer);

    // The FAQ action shows only when the project has a FAQ section; the
    // caption and spacer actions of the tool bar stay inert.
    ui->actionFAQ->setVisible(false);
    ui->actionSpacer1->setEnabled(false);
    ui->action_Contents_Navigation->setEnabled(false);
    ui->action_History_Navigation->setEnabled(false);
    updateHistoryActions();

    loadHelpProject();
    placeWindow();
    connectSignals();
    QTimer::singleShot(10, this, &TessoraHelpMainWindow::moveSplitter);
}

TessoraHelpMainWindow::~TessoraHelpMainWindow()
{
    delete ui;
    delete rootSection;
    delete searchViewer;
}

void TessoraHelpMainWindow::connectSignals()
{
    connect(ui->contentsTreeWidget, &QTreeWidget::itemClicked, this,
            &TessoraHelpMainWindow::contentsTreeItemClicked);
    connect(ui->indexTreeWidget, &QTreeWidget::itemClicked, this,
            &TessoraHelpMainWindow::indexTreeItemClicked);
    connect(ui->searchTreeWidget, &QTreeWidget::itemClicked, this,
            &TessoraHelpMainWindow::searchTreeItemClicked);
    connect(this, &TessoraHelpMainWindow::positionBookmark, ui->helpViewer,
            &TessoraHelpViewer::positionBookmark);
    connect(ui->helpViewer, &TessoraHelpViewer::gotoBookmark, this,
            &TessoraHelpMainWindow::receiveGOTOBookmark);
    connect(ui->helpViewer, &TessoraHelpViewer::externalSignal, this,
            &TessoraHelpMainWindow::externalSignal);
}

// The owner may delete the window in reply to the signal, so nothing may
// touch a member after it.
void TessoraHelpMainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    emit tessoraWindowClosed();
}

// The window opens in the middle of the screen the user works on, its
// contents pane as wide as the longest title (within two fifths of the
// screen), the page beside it wide enough for the manual's pictures, and
// the whole tool bar showing. Only the loaded project knows its titles and
// whether the FAQ button shows, so this runs after loading.
void TessoraHelpMainWindow::placeWindow()
{
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), size());

    contentsPaneWidth = qBound(ui->stackedWidget->minimumWidth(), contentsTitlesWidth(),
                               qMax(ui->stackedWidget->minimumWidth(), available.width() * 2 / 5));
    const int pageWidth = 560;
    int wide = qMax(ui->toolBar->sizeHint().width(),
                    contentsPaneWidth + ui->splitter->handleWidth() + pageWidth);
    int high = qMax(height(), available.height() * 3 / 4);
    // Room for the frame and title bar, not known before the window shows.
    const int frameSides = 16;
    const int titleBar = 48;
    wide = qMax(qMin(wide, available.width() - frameSides), minimumSizeHint().width());
    high = qMax(qMin(high, available.height() - titleBar), minimumSizeHint().height());
    resize(wide, high);
    // The panes start where the splitter's timer puts them: a page laid out
    // at the even split when the window shows would be laid out once more
    // at the page's own width a moment later.
    ui->splitter->setSizes({contentsPaneWidth, qMax(1, wide - contentsPaneWidth)});
    QRect placed(QPoint(), QSize(wide, high));
    placed.moveCenter(available.center());
    move(placed.topLeft());
}

// The width the contents pane needs to show every title whole, whether its
// branch is open or not.
int TessoraHelpMainWindow::contentsTitlesWidth() const
{
    const QTreeWidget *tree = ui->contentsTreeWidget;
    const QFontMetrics metrics(tree->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(ui->contentsTreeWidget); *it; ++it) {
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        widest = qMax(widest, depth * tree->indentation() + metrics.horizontalAdvance((*it)->text(0)));
    }
    const QStyle *style = tree->style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    return widest + 2 * textMargin + 2 * tree->frameWidth()
        + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 8;
}

void TessoraHelpMainWindow::moveSplitter()
{
    ui->splitter->moveSplitter(contentsPaneWidth, 1);
}

void TessoraHelpMainWindow::on_actionIndex_triggered()
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->indexTreeWidget->clearSelection();
}

void TessoraHelpMainWindow::on_actionSearch_triggered()
{
    ui->stackedWidget->setCurrentIndex(2);
}

void TessoraHelpMainWindow::hideSearchTreeHeader()
{
    ui->searchTreeWidget->header()->hide();
}

TessoraHelpViewer *TessoraHelpMainWindow::viewer() const
{
    return ui->helpViewer;
}

// The last child of the root named "Contents", or null.
SectionNode *TessoraHelpMainWindow::contentsSection() const
{
    if (!rootSection)
        return nullptr;
    SectionNode *found = nullptr;
    for (SectionNode *child : qAsConst(rootSection->children)) {
        if (child->name == rootSection->contentsSectionName)
            found = child;
    }
    return found;
}

// The names from the root down, joined by "/": root/Contents/Usage.
QString TessoraHelpMainWindow::sectionPath(SectionNode *section) const
{
    if (!section)
        return QString();
    const QString rootName = section->root ? section->root->name : QStringLiteral("root");
    QString path = section->name;
    for (SectionNode *node = section; node->name != rootName && node->parent;
         node = node->parent) {
        path = node->parent->name + QLatin1Char('/') + path;
    }
    return path;
}

// Swaps the section's pre-rendered document into the viewer. A section
// without one (none of the loaded pages) leaves the view as it is.
bool TessoraHelpMainWindow::showSection(SectionNode *section)
{
    QTextDocument *document = sectionDocuments.value(section);
    if (!document)
        return false;
    viewer()->setPagePath(sectionPath(section));
    viewer()->setDocument(document);
    pageWidth->fit();
    viewer()->animatePictures();
    currentSection = section;
    return true;
}

void TessoraHelpMainWindow::resetViewerCursor()
{
    QTextCursor cursor(viewer()->document());
    cursor.setPosition(0);
    viewer()->setTextCursor(cursor);
}

// Follows the rows as they are expanded now, not the section tree.
void TessoraHelpMainWindow::updatePageActions(QTreeWidgetItem *item)
{
    ui->actionPreviousPage->setEnabled(item && ui->contentsTreeWidget->itemAbove(item));
    ui->actionNextPage->setEnabled(item && ui->contentsTreeWidget->itemBelow(item));
}

void TessoraHelpMainWindow::selectCurrentSectionItem()
{
    for (QTreeWidgetItemIterator it(ui->contentsTreeWidget); *it; ++it) {
        if (itemSection(*it) == currentSection) {
            ui->contentsTreeWidget->setCurrentItem(*it);
            contentsItem = *it;
            updatePageActions(*it);
            return;
        }
    }
}

SectionNode *TessoraHelpMainWindow::itemSection(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    return static_cast<SectionNode *>(item->data(0, Qt::UserRole).value<void *>());
}

// The busy dialog takes no input and has no title-bar buttons; it is shown
// without a modal loop, and the work goes on while it shows.
void TessoraHelpMainWindow::showBusyDialog(BusyDialog &busy, const QString &message,
                                           const QString &title)
{
    busy.setWindowFlags(Qt::CustomizeWindowHint);
    busy.setModal(true);
    busy.setMessage(QStringLiteral("<p style=\"font-size:14pt;font-family:Arial;\">") + message
                    + QStringLiteral("</p>"));
    busy.setWindowTitle(title);
    busy.show();
}
