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
#include <QLabel>
#include <QSet>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>

#include <algorithm>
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
    bool unreadable = false; // one of its fields could not be read
};

} // namespace

// What the loader gathers from the archive's entries before it fills the
// tables: the folder records, the pages counted and the entries it could
// not read.
struct TessoraHelpMainWindow::ArchiveEntries
{
    QHash<QString, ArchiveImageEntry> images;
    QHash<QString, ArchiveIndexEntry> indexFolders;
    int pageCount = 0;
    QStringList unreadable;
};

namespace {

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

// Entry names are paths below the archive's top with "/" between folders.
// A name that starts at the top of a file system, climbs out of its folder,
// names a folder "." or "" or separates its folders by backslashes is no
// path of the project: guessing what it meant could put a page in the wrong
// place, so it is left out and named instead. A trailing "/" marks a folder.
QString entryNameFault(const QString &name)
{
    const char *const context = "TessoraHelpMainWindow";
    if (name.contains(QLatin1Char('\\')))
        return QCoreApplication::translate(context, "a backslash in its name");
    if (name.startsWith(QLatin1Char('/')))
        return QCoreApplication::translate(context, "its name starts with \"/\"");
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QCoreApplication::translate(context, "a folder named \"%1\" in its name").arg(part);
        if (part.isEmpty() && i + 1 < parts.size())
            return QCoreApplication::translate(context, "an empty folder name in its name");
    }
    return QString();
}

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

    ArchiveEntries entries;
    // The entries the reader could not read at all come last: the loader
    // still shows their pages, saying why they are missing.
    QSet<QString> seen;
    for (const QString &name : archive.fileNames() + archive.skippedFileNames()) {
        QCoreApplication::processEvents();
        // Of entries with the same name only the last can be read: the page,
        // picture or index entry of an earlier one is missing. The name
        // itself was read; what was not is the earlier entry.
        if (seen.contains(name)) {
            entries.unreadable.append(
                tr("an earlier entry named %1 (the last entry of that name is read instead)").arg(name));
            continue;
        }
        seen.insert(name);
        QString failure;
        const QByteArray data = archive.fileData(name, &failure);
        loadArchiveEntry(entries, name, data, failure);
    }

    for (const ArchiveImageEntry &image : qAsConst(entries.images)) {
        TessoraHelpData::ProjectImage &stored =
            TessoraHelpData::projectImages()[QUrl(image.url, QUrl::TolerantMode)];
        stored.imageData = image.imageData;
        stored.imagePath = image.imagePath;
    }
    for (const ArchiveIndexEntry &entry : qAsConst(entries.indexFolders)) {
        // The status bar names what could not be read; the index shows no
        // empty row for it.
        if (entry.unreadable)
            continue;
        TessoraHelpData::anchorIndex()[entry.basepath].append(
            {entry.word, entry.contentName, entry.anchorName, entry.basepath});
    }
    archive.close();

    // A project without a single page would otherwise open as a blank
    // window; its Contents page says so instead.
    if (entries.pageCount == 0) {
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
    showUnreadableEntries(entries.unreadable);
}

// One archive entry into the section tree or the folder records. failure
// says why the entry could not be read; its data is then empty.
void TessoraHelpMainWindow::loadArchiveEntry(ArchiveEntries &entries, const QString &name,
                                             const QByteArray &data, const QString &failure)
{
    const QString nameFault = entryNameFault(name);
    if (!nameFault.isEmpty()) {
        entries.unreadable.append(tr("%1 (%2)").arg(name, nameFault));
        return;
    }
    const QStringList parts = name.split(QLatin1Char('/'));
    const QString &first = parts.first();
    const bool used = first == rootSection->contentsSectionName
        || ((first == rootSection->imagesSectionName || first == rootSection->indexSectionName)
            && parts.size() == 3)
        || (first == rootSection->styleSheetSectionName && parts.size() == 2
            && parts.at(1) == QLatin1String("StyleSheet.txt"));
    if (used && !failure.isEmpty())
        entries.unreadable.append(tr("%1 (%2)").arg(name, failure));

    if (first == rootSection->imagesSectionName && parts.size() == 3) {
        ArchiveImageEntry &image = entries.images[parts.at(1)];
        if (parts.at(2) == QLatin1String("url.txt"))
            image.url = entryText(data);
        else if (parts.at(2) == QLatin1String("imagePath.txt"))
            image.imagePath = entryText(data);
        else
            image.imageData = data;
    } else if (first == rootSection->indexSectionName && parts.size() == 3) {
        ArchiveIndexEntry &entry = entries.indexFolders[parts.at(1)];
        readIndexField(entry, parts.at(2), entryText(data));
        if (!failure.isEmpty())
            entry.unreadable = true;
    } else if (first == rootSection->styleSheetSectionName && parts.size() == 2
               && parts.at(1) == QLatin1String("StyleSheet.txt")) {
        projectStyleSheet = entryText(data);
        rootSection->childByName(first)->styleSheet = projectStyleSheet;
    } else if (first == rootSection->contentsSectionName) {
        // Every folder level is a section, its page rendered up front and
        // an item of the contents tree: a name of thousands of folders
        // would take minutes and the stack's depth. Such a page is left out.
        if (parts.size() - 2 > maxSectionDepth) {
            if (failure.isEmpty()) {
                entries.unreadable.append(
                    tr("%1 (nested deeper than %2 folders)").arg(name).arg(maxSectionDepth));
            }
            return;
        }
        const bool page = parts.last() == sourceEntryName;
        if (page)
            ++entries.pageCount;
        QString text = entryText(data);
        if (page && !failure.isEmpty())
            text = unreadablePage(failure);
        insertContentsPath(contentsSection(), parts, text);
    }
}

// The page shown in place of one the archive could not give.
QString TessoraHelpMainWindow::unreadablePage(const QString &failure)
{
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(tr("Page not available").toHtmlEscaped(),
             tr("This page could not be read from the help archive: %1.")
                 .arg(failure)
                 .toHtmlEscaped());
}

// A line in the status bar names what could not be read, so that a page
// missing from the contents or an image missing from a page is explained;
// its tool tip lists every entry.
void TessoraHelpMainWindow::showUnreadableEntries(const QStringList &unreadable)
{
    if (unreadable.isEmpty())
        return;
    const int shown = 3;
    QStringList named;
    for (const QString &entry : unreadable.mid(0, shown))
        named << elidedEntry(entry);
    QString text = tr("Not read from the help archive: %1").arg(named.join(QLatin1String("; ")));
    if (unreadable.size() > shown)
        text += tr(" and %n more", nullptr, unreadable.size() - shown);
    auto *notice = new QLabel(text, ui->statusbar);
    notice->setObjectName(QStringLiteral("unreadableNotice"));
    // The window's width must not follow the length of the list.
    notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QStringList all;
    for (const QString &entry : unreadable.mid(0, 50))
        all << elidedEntry(entry).toHtmlEscaped();
    notice->setToolTip(all.join(QLatin1String("<br/>")));
    ui->statusbar->addWidget(notice, 1);
}

QString TessoraHelpMainWindow::elidedEntry(const QString &entry)
{
    const int limit = 120;
    if (entry.size() <= limit)
        return entry;
    return entry.left(limit / 2) + QStringLiteral("\u2026") + entry.right(limit / 2);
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
    // The window keeps the built page itself: a copy of a large page would
    // cost as long as half its build, and hold it twice while it is made.
    // The viewer gives it up (and takes an empty page) before it goes.
    QTextDocument *page = pageViewer->document();
    page->setParent(this);
    pageViewer->setDocument(nullptr);
    sectionDocuments.insert(section, page);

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

// The project sheet, then each section's own sheet from the outermost
// ancestor down, joined as they are.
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

    // Words keep the case they are written in: "BOM" is an abbreviation,
    // and "n" and "N" in a footer mean different things.
    const auto &anchors = TessoraHelpData::anchorIndex();
    for (auto page = anchors.cbegin(); page != anchors.cend(); ++page) {
        for (const TessoraHelpData::IndexedAnchors &entry : page.value()) {
            indexEntries[entry.word].append(entry.basepath + QLatin1Char('#')
                                            + entry.anchorName);
        }
    }
    // Alphabetical whatever the case; words differing only in case keep
    // their code unit order.
    QStringList words = indexEntries.keys();
    std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString &word : qAsConst(words)) {
        auto *wordItem = new QTreeWidgetItem(ui->indexTreeWidget);
        wordItem->setText(0, word);
        for (const QString &address : indexEntries.value(word))
            new QTreeWidgetItem(wordItem, QStringList(address.mid(5)));
    }
}
