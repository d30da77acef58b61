#include "recentfiles.h"

#include "programstate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>

namespace {

constexpr int maxRecentFiles = 10;

QStringList storedFiles()
{
    return QSettings().value(recentFilesKey, QStringList()).toStringList();
}

} // namespace

// The menu has no parent: it is the File menu's only through its action.
RecentFiles::RecentFiles(QMenu *fileMenu, QAction *before, QObject *parent)
    : QObject(parent)
    , recentMenu(new QMenu(tr("Recent Documents")))
{
    fileMenu->insertMenu(before, recentMenu);
    fileMenu->insertSeparator(before);
    recentMenu->menuAction()->setVisible(false);
}

RecentFiles::~RecentFiles()
{
    delete recentMenu;
}

// An empty list leaves the menu as it was.
void RecentFiles::load()
{
    const QStringList files = storedFiles();
    if (files.isEmpty())
        return;
    addEntries(files);
    recentMenu->menuAction()->setVisible(true);
}

void RecentFiles::add(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList files = storedFiles();
    files.removeAll(path);
    if (QFile::exists(path))
        files.prepend(path);
    while (files.size() > maxRecentFiles)
        files.removeLast();

    // This may run inside the triggered() signal of one of these very entries,
    // which the menu still uses once the slot returns.
    const QList<QAction *> entries = recentMenu->actions();
    for (int i = entries.size() - 1; i >= 0; --i) {
        recentMenu->removeAction(entries.at(i));
        entries.at(i)->deleteLater();
    }
    addEntries(files);
    QSettings().setValue(recentFilesKey, files);
    recentMenu->menuAction()->setVisible(!files.isEmpty());
}

// The menu keeps its entry visible even when this was its last one, until the
// next rebuild.
void RecentFiles::forget(const QString &path)
{
    const QList<QAction *> entries = recentMenu->actions();
    for (QAction *entry : entries) {
        if (entry->data().toString() == path)
            recentMenu->removeAction(entry);
    }
    QStringList files = storedFiles();
    files.removeAll(path);
    QSettings().setValue(recentFilesKey, files);
}

void RecentFiles::addEntries(const QStringList &paths)
{
    const QString home = QDir::homePath();
    for (const QString &path : paths) {
        QString text = path;
        text.replace(home, QStringLiteral("..."));
        QAction *entry = new QAction(text, this);
        entry->setData(path);
        recentMenu->addAction(entry);
    }
}
