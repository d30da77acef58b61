// The full-text search over the rendered pages and its result tree.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "busydialog.h"
#include "eventpump.h"
#include "sectionnode.h"
#include "tessorahelpviewer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>


void TessoraHelpMainWindow::on_lineEdit_returnPressed()
{
    delete searchViewer;
    searchViewer = new TessoraHelpViewer(this);
    searchViewer->setVisible(false);

    const QString text = ui->lineEdit->text();
    ui->searchTreeWidget->clear();
    searchHits.clear();

    // The typed text goes into rich text: escaped, so that it shows as typed.
    BusyDialog busy;
    showBusyDialog(busy, QStringLiteral("Searching help for:<br />") + text.toHtmlEscaped(),
                   QStringLiteral("Searching the help system"));

    if (SectionNode *contents = contentsSection()) {
        EventPump events;
        searchSection(contents, text, events);
    }

    delete searchViewer;
    searchViewer = nullptr;
    buildSearchTree();
}

// Searches the section's rendered page, then the pages of its children.
// Finding text changes nothing in a page, so the page is searched as it
// is: a copy given to a view would be laid out for nothing, which takes
// longer than the search. Events (the busy window's animation) are let
// through every few milliseconds, not once for every small page.
void TessoraHelpMainWindow::searchSection(SectionNode *section, const QString &text, EventPump &events)
{
    events.pump();

    if (const QTextDocument *page = sectionDocuments.value(section)) {
        int from = 0;
        while (from >= 0 && from < page->characterCount()) {
            const QTextCursor found = page->find(text, from);
            if (found.isNull())
                break;
            SearchData hit;
            hit.section = section;
            hit.cursorPosition = found.position();
            searchHits.append(hit);
            from = found.position() + 1;
        }
    }

    for (SectionNode *child : qAsConst(section->children))
        searchSection(child, text, events);
}

void TessoraHelpMainWindow::buildSearchTree()
{
    QTreeWidgetItem *sectionItem = nullptr;
    SectionNode *previous = nullptr;
    for (const SearchData &hit : qAsConst(searchHits)) {
        if (!sectionItem || hit.section != previous) {
            sectionItem = new QTreeWidgetItem(ui->searchTreeWidget);
            sectionItem->setText(0, hit.section->name);
            previous = hit.section;
        }
        auto *hitItem = new QTreeWidgetItem(sectionItem);
        hitItem->setText(0, QString::number(hit.cursorPosition));
        hitItem->setData(0, Qt::UserRole, QVariant::fromValue(hit));
    }
}

void TessoraHelpMainWindow::searchTreeItemClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    if (item->treeWidget())
        item->setExpanded(!item->isExpanded());
    const QVariant value = item->data(0, Qt::UserRole);
    if (value.isNull())
        return;
    const SearchData hit = SearchData::fromVariant(value);
    if (hit.section != currentSection && !showSection(hit.section))
        return;
    const int position = qBound(0, hit.cursorPosition, viewer()->document()->characterCount() - 1);
    QTextCursor cursor(viewer()->document());
    cursor.setPosition(position);
    viewer()->setTextCursor(cursor);

    SearchData entry;
    entry.section = currentSection;
    entry.cursorPosition = position;
    pushHistory(entry);
}
