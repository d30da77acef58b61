// Loading the help project: the archive into the section tree and the
// program-wide tables, every page rendered once, the contents tree and the
// word index.

#include "tessorahelpmainwindow.h"
#include "ui_tessorahelpmainwindow.h"

#include "busydialog.h"
#include "rootsectionnode.h"
#include "tessorahelpdata.h"
#include "tessorahelpviewer.h"
#include "tessoraunzip.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>

#include <memory>

namespace {

// The entries of one "Project Images" folder, gathered in any order.
struct ArchiveImageEntry
{
    QString url;
    QByteArray imageData;
    QString imagePath;
};

// The entries of one "Project Index" folder.
struct ArchiveIndexEntry
{
    QString key;
    QString word;
    QString contentName;
    QString anchorName;
    QString basepath;
};

// Text entries are UTF-8, read up to their first zero byte.
QString entryText(const QByteArray &data)
{
    const int zero = data.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? data : data.left(zero));
}

void readIndexField(ArchiveIndexEntry &entry, const QString &field, const QString &text)
{
    if (field == QLatin1String("key.txt"))
        entry.key = text;
    else if (field == QLatin1String("word.txt"))
        entry.word = text;
    else if (field == QLatin1String("contentName.txt"))
        entry.contentName = text;
    else if (field == QLatin1String("anchorName.txt"))
        entry.anchorName = text;
    else if (field == QLatin1String("basepath.txt"))
        entry.basepath = text;
}

const QString sourceEntryName = QStringLiteral("source.txt");

} // namespace

void TessoraHelpMainWindow::loadHelpProject()
{
    rootSection = new RootSectionNode;

    TessoraUnZip archive;
    const int opened = archive.open(helpProjectPath);
    if (opened != 0) {
        showLoadFailure(tr("The help could not be opened: %1")
                            .arg(TessoraUnZip::errorString(opened)));
        return;
    }

    // Reading the archive lets events through as rendering the pages does;
    // the busy window keeps the user's commands out of both.
    BusyDialog busy;
    showBusyDialog(busy, QStringLiteral("Loading help pages"),
                   QStringLiteral("Loading help pages"));

    TessoraHelpData::projectImages() = QHash<QUrl, TessoraHelpData::ProjectImage>();
    TessoraHelpData::anchorIndex() = QHash<QString, QList<TessoraHelpData::IndexedAnchors>>();

    QHash<QString, ArchiveImageEntry> images;
    QHash<QString, ArchiveIndexEntry> indexFolders;
    int pageCount = 0;
    const QStringList names = archive.fileNames();
    for (const QString &name : names) {
        QCoreApplication::processEvents();
        const QStringList parts = name.split(QLatin1Char('/'));
        const QByteArray data = archive.fileData(name);
        const QString &first = parts.first();
        if (first == rootSection->imagesSectionName && parts.size() == 3) {
            ArchiveImageEntry &image = images[parts.at(1)];
            if (parts.at(2) == QLatin1String("url.txt"))
                image.url = entryText(data);
            else if (parts.at(2) == QLatin1String("imagePath.txt"))
                image.imagePath = entryText(data);
            else
                image.imageData = data;
        } else if (first == rootSection->indexSectionName && parts.size() == 3) {
            readIndexField(indexFolders[parts.at(1)], parts.at(2), entryText(data));
        } else if (first == rootSection->styleSheetSectionName && parts.size() == 2
                   && parts.at(1) == QLatin1String("StyleSheet.txt")) {
            projectStyleSheet = entryText(data);
            rootSection->childByName(first)->styleSheet = projectStyleSheet;
        } else if (first == rootSection->contentsSectionName) {
            if (parts.last() == sourceEntryName)
                ++pageCount;
            insertContentsPath(contentsSection(), parts, entryText(data));
        }
    }

    for (const ArchiveImageEntry &image : qAsConst(images)) {
        TessoraHelpData::ProjectImage &stored =
            TessoraHelpData::projectImages()[QUrl(image.url, QUrl::TolerantMode)];
        stored.imageData = image.imageData;
        stored.imagePath = image.imagePath;
    }
    for (const ArchiveIndexEntry &entry : qAsConst(indexFolders)) {
        TessoraHelpData::anchorIndex()[entry.basepath].append(
            {entry.word, entry.contentName, entry.anchorName, entry.basepath});
    }
    archive.close();

    // A project without a single page would otherwise open as a blank
    // window; its Contents page says so instead.
    if (pageCount == 0) {
        contentsSection()->source =
            QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
                .arg(tr("No help pages").toHtmlEscaped(),
                     tr("The help project %1 holds no pages.")
                         .arg(helpProjectPath)
                         .toHtmlEscaped());
    }

    loadHelpPages();
    buildIndexTree();
    hideSearchTreeHeader();
}

// parts begins with the section's own name; the folders after it name the
// sections below, created in the order in which they first occur.
void TessoraHelpMainWindow::insertContentsPath(SectionNode *section, QStringList parts,
                                               const QString &text)
{
    if (!section || parts.size() < 2)
        return;
    if (parts.at(1) == QLatin1String("stylesheet.txt")) {
        section->styleSheet = text;
        return;
    }
    if (parts.at(1) == sourceEntryName) {
        section->source = text;
        return;
    }
    parts.removeFirst();
    if (parts.size() < 2)
        return;
    SectionNode *child = nullptr;
    for (SectionNode *candidate : qAsConst(section->children)) {
        if (candidate->name == parts.first())
            child = candidate;
    }
    if (!child) {
        child = new SectionNode(section);
        child->name = parts.first();
        section->appendChild(child);
    }
    insertContentsPath(child, parts, text);
}

// The archive could not be read: the viewer says so instead of showing an
// empty page, and nothing else is filled.
void TessoraHelpMainWindow::showLoadFailure(const QString &reason)
{
    ui->contentsTreeWidget->header()->hide();
    ui->indexTreeWidget->header()->hide();
    hideSearchTreeHeader();
    ui->actionPreviousPage->setEnabled(false);
    ui->actionNextPage->setEnabled(false);

    viewer()->clear();
    QTextCursor cursor(viewer()->document());
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(16);
    cursor.insertText(tr("Help not available"), heading);
    QTextBlockFormat paragraph;
    paragraph.setTopMargin(8);
    for (const QString &line : {reason, helpProjectPath}) {
        cursor.insertBlock(paragraph, QTextCharFormat());
        cursor.insertText(line);
    }
}

void TessoraHelpMainWindow::loadHelpPages()
{
    ui->contentsTreeWidget->header()->hide();
    SectionNode *contents = contentsSection();
    if (!contents)
        return;

    contentsItem = new QTreeWidgetItem(ui->contentsTreeWidget);
    contentsItem->setText(0, contents->name);
    contentsItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(contents)));

    buildContentsTree(contentsItem, contents);

    showSection(contents);
    resetViewerCursor();
    contentsItem->setExpanded(true);
    ui->contentsTreeWidget->setCurrentItem(contentsItem);
    ui->actionPreviousPage->setEnabled(false);
    ui->actionNextPage->setEnabled(true);

    SearchData first;
    first.section = contents;
    first.cursorPosition = 0;
    pushHistory(first);
    viewer()->setFocus(Qt::OtherFocusReason);
}

// Renders the section's page, then the pages of its children below item,
// depth first in the order of the section tree.
void TessoraHelpMainWindow::buildContentsTree(QTreeWidgetItem *item, SectionNode *section)
{
    QCoreApplication::processEvents();

    const std::unique_ptr<TessoraHelpViewer> pageViewer(new TessoraHelpViewer(nullptr));
    pageViewer->clear();
    pageViewer->setPagePath(sectionPath(section));
    pageViewer->document()->setDefaultStyleSheet(sectionStyleSheet(section));
    pageViewer->setHtmlPage(section->source);
    sectionDocuments.insert(section, pageViewer->document()->clone(this));

    for (SectionNode *child : qAsConst(section->children)) {
        auto *childItem = new QTreeWidgetItem(item);
        childItem->setText(0, child->name);
        childItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(child)));
        if (child->name.startsWith(QLatin1String("faq"), Qt::CaseInsensitive)) {
            faqItem = childItem;
            ui->actionFAQ->setVisible(true);
        }
        buildContentsTree(childItem, child);
    }
}

// The project sheet, then the own sheets from the outermost ancestor down,
// joined as they are.
QString TessoraHelpMainWindow::sectionStyleSheet(SectionNode *section) const
{
    return projectStyleSheet + inheritedStyleSheet(section);
}

QString TessoraHelpMainWindow::inheritedStyleSheet(SectionNode *section) const
{
    if (!section)
        return QString();
    return inheritedStyleSheet(section->parent) + section->styleSheet;
}

void TessoraHelpMainWindow::buildIndexTree()
{
    ui->indexTreeWidget->header()->hide();
    ui->indexTreeWidget->setTextElideMode(Qt::ElideMiddle);

    const auto &anchors = TessoraHelpData::anchorIndex();
    for (auto page = anchors.cbegin(); page != anchors.cend(); ++page) {
        for (const TessoraHelpData::IndexedAnchors &entry : page.value()) {
            indexEntries[entry.word.toLower()].append(entry.basepath + QLatin1Char('#')
                                                      + entry.anchorName);
        }
    }
    for (auto word = indexEntries.cbegin(); word != indexEntries.cend(); ++word) {
        auto *wordItem = new QTreeWidgetItem(ui->indexTreeWidget);
        wordItem->setText(0, word.key());
        for (const QString &address : word.value())
            new QTreeWidgetItem(wordItem, QStringList(address.mid(5)));
    }
}
