// The help window itself: construction, the panes, the splitter, the close
// notice and the view routines that loading, navigation, history and search
// share.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "busydialog.h"
#include "rootsectionnode.h"
#include "tessorahelpviewer.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidgetItemIterator>

TessoraHelpMainWindow::TessoraHelpMainWindow(const QString &helpProjectPath, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TessoraHelpMainWindow)
    , helpProjectPath(helpProjectPath)
{
    ui->setupUi(this);

    // The FAQ action shows only when the project has a FAQ section; the
    // caption and spacer actions of the tool bar stay inert.
    ui->actionFAQ->setVisible(false);
    ui->actionSpacer1->setEnabled(false);
    ui->action_Contents_Navigation->setEnabled(false);
    ui->action_History_Navigation->setEnabled(false);
    updateHistoryActions();

    loadHelpProject();
    fitToolBar();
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

// The form's width leaves the history buttons, the last on the tool bar,
// behind its overflow arrow; the window opens as wide as the whole tool bar
// asks, within the screen. Only the loaded project knows whether the FAQ
// button shows, so this runs after loading.
void TessoraHelpMainWindow::fitToolBar()
{
    int needed = ui->toolBar->sizeHint().width();
    if (const QScreen *screen = this->screen())
        needed = qMin(needed, screen->availableGeometry().width());
    if (width() < needed)
        resize(needed, height());
}

void TessoraHelpMainWindow::moveSplitter()
{
    ui->splitter->moveSplitter(150, 1);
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
