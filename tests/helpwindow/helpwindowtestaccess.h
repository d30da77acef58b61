#ifndef HELPWINDOWTESTACCESS_H
#define HELPWINDOWTESTACCESS_H

#include "rootsectionnode.h"
#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidgetItemIterator>

// Reaches the help window's private state for the tests (a friend of
// TessoraHelpMainWindow). Form objects are reached through the form.
class HelpWindowTestAccess
{
public:
    explicit HelpWindowTestAccess(TessoraHelpMainWindow &window)
        : w(window)
    {
    }

    Ui::TessoraHelpMainWindow *ui() const { return w.ui; }
    RootSectionNode *root() const { return w.rootSection; }
    SectionNode *contents() const { return w.contentsSection(); }
    SectionNode *current() const { return w.currentSection; }
    QTreeWidgetItem *contentsItem() const { return w.contentsItem; }
    QTreeWidgetItem *faqItem() const { return w.faqItem; }
    const QVector<SearchData> &history() const { return w.history; }
    int historyIndex() const { return w.historyIndex; }
    const QList<SearchData> &searchHits() const { return w.searchHits; }
    const QMap<QString, QStringList> &indexEntries() const { return w.indexEntries; }
    QString projectStyleSheet() const { return w.projectStyleSheet; }
    QTextDocument *document(SectionNode *section) const { return w.sectionDocuments.value(section); }
    int documentCount() const { return w.sectionDocuments.size(); }
    QString sectionPath(SectionNode *section) const { return w.sectionPath(section); }
    QString sectionStyleSheet(SectionNode *section) const { return w.sectionStyleSheet(section); }
    TessoraHelpViewer *searchViewer() const { return w.searchViewer; }

    void followAddress(const QString &address) { w.receiveGOTOBookmark(address); }
    void clickContents(QTreeWidgetItem *item) { w.contentsTreeItemClicked(item, 0); }
    void clickIndex(QTreeWidgetItem *item) { w.indexTreeItemClicked(item, 0); }
    void clickSearch(QTreeWidgetItem *item) { w.searchTreeItemClicked(item, 0); }

    // The section a section path names, without the leading "root/".
    SectionNode *section(const QString &path) const { return w.rootSection->findSectionByPath(path); }

    // Item names of the contents tree in pre-order, indented by depth.
    QStringList contentsOutline() const
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(w.ui->contentsTreeWidget); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            names << QString(depth, QLatin1Char('.')) + (*it)->text(0);
        }
        return names;
    }

    QTreeWidgetItem *contentsItemFor(SectionNode *section) const
    {
        for (QTreeWidgetItemIterator it(w.ui->contentsTreeWidget); *it; ++it) {
            if (TessoraHelpMainWindow::itemSection(*it) == section)
                return *it;
        }
        return nullptr;
    }

private:
    TessoraHelpMainWindow &w;
};

// The text a rendered page shows: without the zero-width spaces that the
// renderer uses to mark empty blocks.
inline QString shownText(const QTextDocument *document)
{
    return document->toPlainText().remove(QChar(0x200B));
}

// A help project archive written by the test: entries in the order given.
class HelpTestArchive
{
public:
    HelpTestArchive &add(const QString &name, const QByteArray &data);
    HelpTestArchive &page(const QString &folders, const QString &body);
    // Writes the archive and returns its path (inside a temporary folder
    // that lives as long as this object).
    QString write();

    // An XHTML page with the given body content.
    static QString xhtml(const QString &body);

private:
    QList<QPair<QString, QByteArray>> entries;
    QTemporaryDir dir;
    int written = 0;
};

#endif // HELPWINDOWTESTACCESS_H
