#ifndef RECENTFILES_H
#define RECENTFILES_H

#include <QObject>

class QAction;
class QMenu;
class QString;
class QStringList;

// The Recent Documents menu of the File menu and the list of paths behind
// it, kept in the settings under the recent files key: the newest first, ten
// at most. An entry shows its path with the home folder as "..." and holds
// the whole path as its data.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    // Puts the menu into `fileMenu` before `before`, with a separator after
    // it; the menu stays hidden until it has an entry.
    RecentFiles(QMenu *fileMenu, QAction *before, QObject *parent = nullptr);
    ~RecentFiles() override;

    QMenu *menu() const { return recentMenu; }
    // Adds the stored list to the menu as it stands.
    void load();
    // Puts `path` at the top of the list and rebuilds the menu; a path that
    // does not exist leaves the list instead.
    void add(const QString &path);
    // Takes `path` out of the list and its entry out of the menu.
    void forget(const QString &path);

private:
    void addEntries(const QStringList &paths);

    QMenu *recentMenu;
};

#endif // RECENTFILES_H
