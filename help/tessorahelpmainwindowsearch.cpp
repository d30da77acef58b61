// The full-text search over the rendered pages and its result tree.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "busydialog.h"
#include "sectionnode.h"
#include "tessorahelpviewer.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>

#include <memory>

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

    if (SectionNode *contents = contentsSection())
        searchSection(contents, text);

    delete searchViewer;
    searchViewer = nullptr;
    buildSearchTree();
}

// Searches a copy of the section's rendered page, never the page itself,
// then the pages of its children. Each copy is deleted as soon as its
// section is done, so a search holds one copy at a time.
void TessoraHelpMainWindow::searchSection(SectionNode *section, const QString &text)
{
    QCoreApplication::processEvents();

    if (QTextDocument *page = sectionDocuments.value(section)) {
        const std::unique_ptr<QTextDocument> copy(page->clone(searchViewer));
        searchViewer->clear();
        searchViewer->setDocument(copy.get());
        int from = 0;
        while (from >= 0 && from < copy->characterCount()) {
            const QTextCursor found = copy->find(text, from);
            if (found.isNull())
                break;
            SearchData hit;
            hit.section = section;
            hit.cursorPosition = found.position();
            searchHits.append(hit);
            from = found.position() + 1;
        }
        // Back to a document of the viewer's own before the copy goes.
        searchViewer->setDocument(nullptr);
    }

    for (SectionNode *child : qAsConst(section->children))
        searchSection(child, text);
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
