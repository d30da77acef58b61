#include "apptestsupport.h"
#include "programstate.h"
#include "recentfiles.h"
#include "testregistry.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The recent documents list and its menu, on a bare File menu.
class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keepsTenNewestFirst();
    void homeShownAsDots();
    void addLeavesOut_data();
    void addLeavesOut();
    void forgetKeepsMenuShown();
    void loadShowsStoredList_data();
    void loadShowsStoredList();

private:
    QString writeFile(const QString &name) const;
    QStringList stored() const;
    QStringList menuTexts() const;
    QStringList menuPaths() const;

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QMenu> fileMenu;
    std::unique_ptr<RecentFiles> recent;
};

void TestRecentFiles::initTestCase()
{
    useProgramSettings();
}

void TestRecentFiles::init()
{
    QSettings().clear();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY2(!folder->path().startsWith(QDir::homePath()), "the scratch folder must lie outside the home folder");
    fileMenu = std::make_unique<QMenu>();
    QAction *save = fileMenu->addAction(QStringLiteral("Save"));
    recent = std::make_unique<RecentFiles>(fileMenu.get(), save);
}

void TestRecentFiles::cleanup()
{
    recent.reset();
    fileMenu.reset();
    folder.reset();
}

QString TestRecentFiles::writeFile(const QString &name) const
{
    return writeFixture(QDir(folder->path()).filePath(name), "x");
}

QStringList TestRecentFiles::stored() const
{
    return QSettings().value(recentFilesKey).toStringList();
}

QStringList TestRecentFiles::menuTexts() const
{
    QStringList texts;
    for (const QAction *entry : recent->menu()->actions())
        texts << entry->text();
    return texts;
}

QStringList TestRecentFiles::menuPaths() const
{
    QStringList paths;
    for (const QAction *entry : recent->menu()->actions())
        paths << entry->data().toString();
    return paths;
}

void TestRecentFiles::keepsTenNewestFirst()
{
    QVERIFY(!recent->menu()->menuAction()->isVisible());
    QStringList paths;
    for (int i = 0; i < 12; ++i) {
        paths << writeFile(QStringLiteral("file%1.txt").arg(i));
        recent->add(paths.last());
    }
    QStringList newestFirst;
    for (int i = 11; i >= 2; --i)
        newestFirst << paths.at(i);
    QCOMPARE(stored(), newestFirst);
    QCOMPARE(menuTexts(), newestFirst);
    QCOMPARE(menuPaths(), newestFirst);
    QVERIFY(recent->menu()->menuAction()->isVisible());

    // Added again, a listed path moves to the top and is there once.
    recent->add(paths.at(5));
    newestFirst.removeAll(paths.at(5));
    newestFirst.prepend(paths.at(5));
    QCOMPARE(stored(), newestFirst);
    QCOMPARE(menuPaths(), newestFirst);
}

void TestRecentFiles::homeShownAsDots()
{
    const QString home = QDir::homePath();
    const QString notes = writeFixture(QDir(home).filePath(QStringLiteral("recent-notes.txt")), "x");
    const QString elsewhere = writeFile(QStringLiteral("elsewhere.txt"));
    recent->add(notes);
    recent->add(elsewhere);
    QFile::remove(notes);
    QCOMPARE(menuTexts(), (QStringList{elsewhere, QStringLiteral(".../recent-notes.txt")}));
    QCOMPARE(menuPaths(), (QStringList{elsewhere, notes}));
}

void TestRecentFiles::addLeavesOut_data()
{
    QTest::addColumn<bool>("removed");
    // A file that went since it was listed leaves the list, and is not put
    // back at the top; an empty path (nothing was saved) changes nothing.
    QTest::newRow("missing file") << true;
    QTest::newRow("empty path") << false;
}

void TestRecentFiles::addLeavesOut()
{
    QFETCH(bool, removed);
    const QString kept = writeFile(QStringLiteral("kept.txt"));
    const QString gone = writeFile(QStringLiteral("gone.txt"));
    recent->add(gone);
    recent->add(kept);
    QVERIFY(QFile::remove(gone));
    recent->add(removed ? gone : QString());
    const QStringList expected = removed ? QStringList{kept} : QStringList{kept, gone};
    QCOMPARE(stored(), expected);
    QCOMPARE(menuPaths(), expected);
}

// The user chose an entry that no longer opens: it goes from the menu and
// the store, and the menu stays shown, even empty, until the next rebuild.
void TestRecentFiles::forgetKeepsMenuShown()
{
    const QString first = writeFile(QStringLiteral("first.txt"));
    const QString second = writeFile(QStringLiteral("second.txt"));
    recent->add(first);
    recent->add(second);
    recent->forget(first);
    QCOMPARE(stored(), QStringList{second});
    QCOMPARE(menuPaths(), QStringList{second});
    recent->forget(second);
    QVERIFY(stored().isEmpty());
    QVERIFY(menuPaths().isEmpty());
    QVERIFY(recent->menu()->menuAction()->isVisible());
    // A path not listed changes nothing.
    recent->add(first);
    recent->forget(second);
    QCOMPARE(stored(), QStringList{first});
}

void TestRecentFiles::loadShowsStoredList_data()
{
    QTest::addColumn<QStringList>("list");
    // Stored files are shown as they were listed, gone or not: the list is
    // checked when a file is added, not at start-up.
    QTest::newRow("two") << QStringList{QStringLiteral("/no/such/a.txt"), QStringLiteral("/no/such/b.txt")};
    QTest::newRow("empty") << QStringList();
}

void TestRecentFiles::loadShowsStoredList()
{
    QFETCH(QStringList, list);
    if (!list.isEmpty())
        QSettings().setValue(recentFilesKey, list);
    recent->load();
    QCOMPARE(menuPaths(), list);
    QCOMPARE(recent->menu()->menuAction()->isVisible(), !list.isEmpty());
    QCOMPARE(stored(), list);
}

TESSORA_TEST(TestRecentFiles)
#include "tst_recentfiles.moc"
