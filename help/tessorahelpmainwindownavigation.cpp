// Moving between pages: the contents tree, next and previous page in
// contents order, the Contents and FAQ actions, addresses from links and
// the word index, and the window history of the views shown.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "pageaddress.h"
#include "rootsectionnode.h"
#include "tessorahelpviewer.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidgetItemIterator>

namespace {

SearchData pageStart(SectionNode *section)
{
    SearchData entry;
    entry.section = section;
    entry.cursorPosition = 0;
    return entry;
}

} // namespace

// An item that carries no section (there is none in a tree built by the
// window, but a click must never act on nothing) is ignored.
void TessoraHelpMainWindow::contentsTreeItemClicked(QTreeWidgetItem *item, int)
{
    if (!showSection(itemSection(item)))
        return;
    resetViewerCursor();
    contentsItem = item;
    updatePageActions(item);
    pushHistory(pageStart(currentSection));
    viewer()->setFocus(Qt::OtherFocusReason);
}

void TessoraHelpMainWindow::goToContentsItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    contentsItem = item;
    ui->contentsTreeWidget->setCurrentItem(item);
    contentsTreeItemClicked(item, 0);
    ui->stackedWidget->setCurrentIndex(0);
}

// After the last item the walk wraps to the top item.
QTreeWidgetItem *TessoraHelpMainWindow::nextItemAfterSubtree(QTreeWidgetItem *item)
{
    while (QTreeWidgetItem *parent = item->parent()) {
        const int next = parent->indexOfChild(item) + 1;
        if (next < parent->childCount())
            return parent->child(next);
        item = parent;
    }
    return item;
}

QTreeWidgetItem *TessoraHelpMainWindow::previousSiblingOrParent(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return nullptr;
    const int index = parent->indexOfChild(item);
    return index == 0 ? parent : parent->child(index - 1);
}

QTreeWidgetItem *TessoraHelpMainWindow::lastDescendant(QTreeWidgetItem *item)
{
    while (item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

void TessoraHelpMainWindow::on_actionNextPage_triggered()
{
    if (!contentsItem)
        return;
    goToContentsItem(contentsItem->childCount() > 0 ? contentsItem->child(0)
                                                    : nextItemAfterSubtree(contentsItem));
}

// The top item has nothing before it: the action is disabled there, and a
// trigger that comes anyway does nothing.
void TessoraHelpMainWindow::on_actionPreviousPage_triggered()
{
    if (!contentsItem)
        return;
    QTreeWidgetItem *previous = previousSiblingOrParent(contentsItem);
    if (!previous)
        return;
    if (previous != contentsItem->parent())
        previous = lastDescendant(previous);
    goToContentsItem(previous);
}

void TessoraHelpMainWindow::on_actionContents_triggered()
{
    ui->stackedWidget->setCurrentIndex(0);
    for (QTreeWidgetItemIterator it(ui->contentsTreeWidget); *it; ++it) {
        if (itemSection(*it) == currentSection) {
            ui->contentsTreeWidget->setCurrentItem(*it);
            contentsItem = *it;
            updatePageActions(*it);
        }
    }
    viewer()->setFocus(Qt::OtherFocusReason);
    if (contentsItem)
        contentsTreeItemClicked(contentsItem, 0);
}

void TessoraHelpMainWindow::on_actionFAQ_triggered()
{
    SectionNode *faq = itemSection(faqItem);
    if (faq == currentSection || !showSection(faq)) {
        viewer()->setFocus(Qt::OtherFocusReason);
        return;
    }
    resetViewerCursor();
    contentsItem = faqItem;
    ui->contentsTreeWidget->setCurrentItem(faqItem);
    ui->stackedWidget->setCurrentIndex(0);
    updatePageActions(faqItem);
    pushHistory(pageStart(faq));
    viewer()->setFocus(Qt::OtherFocusReason);
}

// address: a section path, "#" and an anchor name, from a link or the index.
void TessoraHelpMainWindow::receiveGOTOBookmark(const QString &address)
{
    QCoreApplication::processEvents();
    if (historyIndex >= 0 && historyIndex < history.size()) {
        history[historyIndex].horizontalScroll = viewer()->horizontalScrollBar()->value();
        history[historyIndex].verticalScroll = viewer()->verticalScrollBar()->value();
    }
    const PageAddress target = PageAddress::fromText(address);
    SectionNode *section = rootSection ? rootSection->findSectionByPath(target.path) : nullptr;
    if (showSection(section))
        resetViewerCursor();
    viewer()->positionBookmark(target.anchor);
    if (currentSection) {
        SearchData entry;
        entry.section = currentSection;
        entry.cursorPosition = viewer()->textCursor().position();
        entry.anchor = target.anchor;
        pushHistory(entry);
    }
    selectCurrentSectionItem();
    viewer()->setFocus(Qt::OtherFocusReason);
}

void TessoraHelpMainWindow::indexTreeItemClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    if (item->treeWidget())
        item->setExpanded(!item->isExpanded());
    if (!item->parent())
        return;
    receiveGOTOBookmark(item->data(column, Qt::DisplayRole).toString());
}

// Drops the forward entries, appends, keeps the newest historyLimit.
void TessoraHelpMainWindow::pushHistory(const SearchData &entry)
{
    while (historyIndex < history.size() - 1)
        history.removeLast();
    history.append(entry);
    while (history.size() > historyLimit)
        history.removeFirst();
    historyIndex = history.size() - 1;
    updateHistoryActions();
}

void TessoraHelpMainWindow::updateHistoryActions()
{
    ui->actionPreviousWindow->setEnabled(historyIndex > 0);
    ui->actionNextWindow->setEnabled(historyIndex < history.size() - 1);
}

// Going back shows the entry's page from its start even when it is the page
// already shown; going forward leaves such a page where it is.
void TessoraHelpMainWindow::restoreHistoryEntry(const SearchData &entry, bool showSameSection)
{
    if (entry.section && (showSameSection || entry.section != currentSection)
        && showSection(entry.section)) {
        resetViewerCursor();
        updatePageActions(contentsItem);
    }
    if (!entry.anchor.isNull())
        viewer()->positionBookmark(entry.anchor);
    if (entry.cursorPosition > 0) {
        QTextCursor cursor(viewer()->document());
        cursor.setPosition(qMin(entry.cursorPosition, viewer()->document()->characterCount() - 1));
        viewer()->setTextCursor(cursor);
    }
    if (entry.horizontalScroll > 0 || entry.verticalScroll > 0) {
        viewer()->setTextCursor(QTextCursor(viewer()->document()));
        viewer()->verticalScrollBar()->setValue(entry.verticalScroll);
        viewer()->horizontalScrollBar()->setValue(entry.horizontalScroll);
    }
}

void TessoraHelpMainWindow::on_actionNextWindow_triggered()
{
    if (historyIndex + 1 < history.size()) {
        restoreHistoryEntry(history.at(historyIndex + 1), false);
        ++historyIndex;
    }
    updateHistoryActions();
    selectCurrentSectionItem();
}

void TessoraHelpMainWindow::on_actionPreviousWindow_triggered()
{
    if (historyIndex - 1 >= 0 && historyIndex - 1 < history.size()) {
        restoreHistoryEntry(history.at(historyIndex - 1), true);
        --historyIndex;
    }
    updateHistoryActions();
    selectCurrentSectionItem();
}
