/*
 * Checks what the main window keeps in the settings store from one run to the next. It covers the
 * first-run defaults, the deferred first load, the exact set of keys written on close, the round
 * trip of size, toolbar, font and print margins, stored fonts and margin units that fall back to
 * defaults, the pruned dictionary list and the recent-documents menu. Each test starts from an
 * empty store and writes any values it needs before opening the window with storedSettings().
 * cleanup undoes the dictionary registrations made by dictionaries().
 */
#include "apptestsupport.h"
#include "printmargins.h"
#include "programstate.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QDir>
#include <QSettings>
#include <QToolBar>
#include <QtTest>

namespace {

// Lists the margins in left, right, top, bottom order so that one QCOMPARE checks all four sides
// and prints them on failure.
QList<int> intMargins(const PrintMargins &margins)
{
    return {margins.left, margins.right, margins.top, margins.bottom};
}

QList<float> floatMargins(const PrintMargins &margins)
{
    return {margins.leftF, margins.rightF, margins.topF, margins.bottomF};
}

// Both lists are read in the same left, right, top, bottom order and must hold at least four
// entries each.
void setMargins(PrintMargins &margins, const QList<int> &whole, const QList<float> &fractional)
{
    margins.left = whole.at(0);
    margins.right = whole.at(1);
    margins.top = whole.at(2);
    margins.bottom = whole.at(3);
    margins.leftF = fractional.at(0);
    margins.rightF = fractional.at(1);
    margins.topF = fractional.at(2);
    margins.bottomF = fractional.at(3);
}

} // namespace

// What the window keeps in the settings store from one run to the next.
class TestSettings : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunDefaults();
    void loadedByEventLoop();
    void closingWritesEveryKey();
    void valuesComeBack();
    void storedFont_data();
    void storedFont();
    void marginUnitRange_data();
    void marginUnitRange();
    void dictionaries_data();
    void dictionaries();
    void recentDocuments();

private:
    // Copies of the global dictionary path maps, taken before any test runs, so cleanup can drop
    // the entries dictionaries() inserts.
    QMap<QString, QString> savedDicPaths;
    QMap<QString, QString> savedAffPaths;
};

void TestSettings::initTestCase()
{
    useProgramSettings();
    savedDicPaths = dictionaryDicPaths;
    savedAffPaths = dictionaryAffPaths;
}

void TestSettings::init()
{
    // Clearing here keeps values left over from an earlier test, or from an earlier run of the
    // program, out of each test.
    QSettings().clear();
}

void TestSettings::cleanup()
{
    // The window is closed before the store is cleared, because closing writes the settings (see
    // closingWritesEveryKey); in the other order those keys would leak into the next test.
    closeWindow();
    dictionaryDicPaths = savedDicPaths;
    dictionaryAffPaths = savedAffPaths;
    QSettings().clear();
}

void TestSettings::firstRunDefaults()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    // As at start-up: the window is shown before the event loop loads.
    window->show();
    // Taken after show() but before the pending load runs, so the load must not change the
    // window's size on a first start.
    const QRect geometry = window->geometry();
    QTRY_VERIFY(!probe().firstSettingsLoad());
    // The offscreen platform places a restored window by its frame; only the
    // size is comparable here.
    QCOMPARE(window->size(), geometry.size());
    QCOMPARE(probe().printSetup().margins().unit, 2);
    QCOMPARE(intMargins(probe().printSetup().margins()), QList<int>({0, 0, 0, 0}));
    QCOMPARE(floatMargins(probe().printSetup().margins()), QList<float>({0.5f, 0.5f, 0.5f, 0.5f}));
    const QFont font = editor()->font();
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QCOMPARE(font.style(), QFont::StyleNormal);
    QStringList dictionaries{QStringLiteral("User Dictionary")};
    // The default dictionary is only expected when a .dic path is registered for it on this
    // machine.
    if (dictionaryDicPaths.contains(defaultDictionaryName))
        dictionaries << defaultDictionaryName;
    QCOMPARE(probe().activeDictionaries(), dictionaries);
}

void TestSettings::loadedByEventLoop()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    // settingsPending leaves the first load undone right after opening; only the event loop, which
    // QTRY_VERIFY spins, completes it.
    QVERIFY(probe().firstSettingsLoad());
    QTRY_VERIFY(!probe().firstSettingsLoad());
}

void TestSettings::closingWritesEveryKey()
{
    // Closing a window in its default state writes exactly these thirteen keys. They are sorted
    // first so the check does not depend on the order allKeys returns. No document was opened, so
    // the recent-files key must be absent.
    QVERIFY(openWindow());
    closeWindow();
    QSettings settings;
    QStringList keys = settings.allKeys();
    keys.sort();
    QStringList expected{"dictionaries", "fontbase/font", "mainwindow/geometry",
        "mainwindow/state", "print/marginBottom", "print/marginBottomF", "print/marginLeft",
        "print/marginLeftF", "print/marginRight", "print/marginRightF", "print/marginTop",
        "print/marginTopF", "print/marginUnit"};
    QCOMPARE(keys, expected);
    QCOMPARE(settings.value("print/marginUnit").toInt(), 2);
    for (const char *key : {"print/marginLeft", "print/marginRight", "print/marginTop",
                            "print/marginBottom"})
        QCOMPARE(settings.value(key).toInt(), 0);
    for (const char *key : {"print/marginLeftF", "print/marginRightF", "print/marginTopF",
                            "print/marginBottomF"}) {
        // The fractional margins must be stored with the float type itself, not as a double or a
        // string.
        QCOMPARE(settings.value(key).userType(), int(QMetaType::Float));
        QCOMPARE(settings.value(key).toFloat(), 0.5f);
    }
    QCOMPARE(settings.value("fontbase/font").value<QFont>().pointSize(), 12);
    QVERIFY(!settings.value("mainwindow/geometry").toByteArray().isEmpty());
    QVERIFY(!settings.value("mainwindow/state").toByteArray().isEmpty());
    QVERIFY(!settings.contains(recentFilesKey));
}

void TestSettings::valuesComeBack()
{
    QVERIFY(openWindow());
    // Every kept value is moved away from its default first, so a value that comes back unsaved
    // cannot pass by chance.
    window->resize(600, 333);
    window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->hide();
    QFont font = editor()->font();
    font.setPointSize(15);
    editor()->setFont(font);
    probe().printSetup().margins().unit = 0;
    // Distinct values for every margin, so a side saved under another
    // side's key is caught.
    setMargins(probe().printSetup().margins(), {7, 11, 13, 17}, {1.25f, 0.75f, 2.5f, 0.125f});

    QVERIFY(reopenWindow());
    QCOMPARE(window->size(), QSize(600, 333));
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->isHidden());
    QCOMPARE(editor()->font().pointSize(), 15);
    // The font family is also applied through the editor's style sheet, and that must match the
    // restored font.
    QCOMPARE(editor()->styleSheet(),
             QStringLiteral("font-family: \"") + editor()->font().family() + QStringLiteral("\";"));
    QCOMPARE(probe().printSetup().margins().unit, 0);
    QCOMPARE(intMargins(probe().printSetup().margins()), QList<int>({7, 11, 13, 17}));
    QCOMPARE(floatMargins(probe().printSetup().margins()), QList<float>({1.25f, 0.75f, 2.5f, 0.125f}));
}

void TestSettings::storedFont_data()
{
    // Stored strings use the comma-separated QFont::toString layout, where the second and third
    // fields are the point and pixel sizes and -1 marks the unused one. 0.25 and 100000 points are
    // rejected while 512 is kept, and a missing family alone does not reject a font.
    QTest::addColumn<QString>("stored"); // as a hand-edited settings file holds it
    QTest::addColumn<bool>("kept");
    QTest::newRow("no family, sizes and weight out of range")
        << "No Such Font Family At All,-1e308,99999999,-5,9999,1,1,1,1,1" << false;
    QTest::newRow("a hundred thousand points") << "DejaVu Sans,100000,-1,5,50,0,0,0,0,0" << false;
    QTest::newRow("a quarter of a point") << "DejaVu Sans,0.25,-1,5,50,0,0,0,0,0" << false;
    QTest::newRow("millions of pixels") << "DejaVu Sans,-1,99999999,5,50,0,0,0,0,0" << false;
    QTest::newRow("points, underlined") << "DejaVu Sans Mono,15,-1,5,50,0,1,0,0,0" << true;
    QTest::newRow("pixels") << "DejaVu Sans,-1,20,5,50,0,0,0,0,0" << true;
    QTest::newRow("largest size the Font dialog takes") << "DejaVu Sans,512,-1,5,50,0,0,0,0,0" << true;
    QTest::newRow("family not installed") << "No Such Font Family At All,14,-1,5,50,0,0,0,0,0" << true;
}

// A stored font that would hide the text gives way to the default one, the
// font of a first start; a usable one is applied as stored.
void TestSettings::storedFont()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    QVERIFY(openWindow());
    const QFont firstStart = editor()->font();
    closeWindow();
    QSettings().clear();
    QSettings().setValue(QStringLiteral("fontbase/font"), stored);

    QVERIFY(openWindow(WindowOptions().storedSettings()));
    const QFont font = editor()->font();
    // Starts from the first-start font. For kept rows, fromString overlays the stored fields, so
    // fields absent from the string keep their first-start values.
    QFont expected = firstStart;
    if (kept)
        QVERIFY(expected.fromString(stored));
    // Only these traits are compared. Sizes are turned into text, so a stored 0.25 against the
    // default 12 shows up plainly in the failure message.
    const auto traits = [](const QFont &f) {
        return QStringList{f.family(), QString::number(f.pointSizeF()), QString::number(f.pixelSize()),
                           QString::number(f.weight()), QString::number(f.italic()),
                           QString::number(f.underline()), QString::number(f.strikeOut())}
            .join(QLatin1Char(','));
    };
    QCOMPARE(traits(font), traits(expected));
    QCOMPARE(editor()->styleSheet(),
             QStringLiteral("font-family: \"") + font.family() + QStringLiteral("\";"));
    // Readable: a line of a few letters is drawn in glyphs of a size that
    // fits a screen.
    const QFontMetrics metrics(font);
    // The bounds catch fonts that load but draw nothing, or draw glyphs far too tall to read.
    QVERIFY2(metrics.height() > 0 && metrics.height() < 1000, qPrintable(font.toString()));
    QVERIFY(!metrics.boundingRect(QStringLiteral("Text")).isEmpty());
}

void TestSettings::marginUnitRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    // Units 0 to 6 are kept as stored; 7, 99 or -1 fall back to 2, the first-run unit.
    QTest::newRow("millimetre") << 0 << 0;
    QTest::newRow("cicero") << 5 << 5;
    QTest::newRow("device pixel") << 6 << 6;
    QTest::newRow("above range") << 7 << 2;
    QTest::newRow("far above") << 99 << 2;
    QTest::newRow("negative") << -1 << 2;
}

void TestSettings::marginUnitRange()
{
    QFETCH(int, stored);
    QFETCH(int, loaded);
    QSettings().setValue(QStringLiteral("print/marginUnit"), stored);
    QVERIFY(openWindow(WindowOptions().storedSettings()));
    QCOMPARE(probe().printSetup().margins().unit, loaded);
}

void TestSettings::dictionaries_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("active");
    // The names that get a checker, sorted. Pseudo dictionaries such as HTML5 and User Dictionary
    // never get one, and none get one with real-time checking off.
    QTest::addColumn<QStringList>("spellers");

    QTest::newRow("unknown name dropped") << true
        << QStringList{"User Dictionary", "xx_XX Nowhere", "de_DE German"}
        << QStringList{"User Dictionary", "de_DE German"} << QStringList{"de_DE German"};
    // A repeated name used to end the loading: later dictionaries got no
    // checker and the Delete key was never connected.
    QTest::newRow("repeated name") << true
        << QStringList{"de_DE German", "de_DE German", "fr_FR French", "HTML5"}
        << QStringList{"de_DE German", "fr_FR French", "HTML5"}
        << QStringList{"de_DE German", "fr_FR French"};
    QTest::newRow("pseudo dictionaries have no checker") << true
        << QStringList{"HTML5", "User Dictionary"} << QStringList{"HTML5", "User Dictionary"}
        << QStringList{};
    QTest::newRow("real-time checking off") << false
        << QStringList{"fr_FR French", "fr_FR French"} << QStringList{"fr_FR French"}
        << QStringList{};
}

void TestSettings::dictionaries()
{
    QFETCH(bool, realTime);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, active);
    QFETCH(QStringList, spellers);

    // Registers two names under paths that do not exist, so they count as known dictionaries;
    // cleanup restores the maps afterwards.
    for (const QString &name : {QStringLiteral("de_DE German"), QStringLiteral("fr_FR French")}) {
        dictionaryDicPaths.insert(name, QStringLiteral("/nowhere/") + name + QStringLiteral(".dic"));
        dictionaryAffPaths.insert(name, QStringLiteral("/nowhere/") + name + QStringLiteral(".aff"));
    }
    QSettings().setValue(QStringLiteral("dictionaries"), stored);

    // Real-time checking is switched before the settings load.
    QVERIFY(openWindow(WindowOptions().storedSettings().settingsPending()));
    // settingsPending holds the automatic load back, so the action is already set when
    // loadSettings is called explicitly.
    probe().action("actionEnable_RT_Spelling")->setChecked(realTime);
    probe().loadSettings();
    QCOMPARE(probe().activeDictionaries(), active);
    QStringList names = probe().spellerNames();
    names.sort();
    QCOMPARE(names, spellers);
    // Each checkable entry of the Select Dictionary menu must be ticked exactly when its text is
    // among the active names, so dropped and repeated names leave no stray ticks.
    for (QAction *entry : probe().menu("menuSelect_Dictionary")->actions()) {
        if (entry->isCheckable())
            QCOMPARE(entry->isChecked(), active.contains(entry->text()));
    }
    closeWindow();
    // The pruned list is what the next run finds.
    QCOMPARE(QSettings().value(QStringLiteral("dictionaries")).toStringList(), active);
}

void TestSettings::recentDocuments()
{
    // A path under the home folder is listed with ".../" in place of the home path, as in
    // ".../notes.txt". A path elsewhere is listed whole. Both entries carry the full path in their
    // data.
    const QString inHome = QDir::homePath() + QStringLiteral("/notes.txt");
    const QString outside = QStringLiteral("/srv/data/a.txt");
    QSettings().setValue(recentFilesKey, QStringList{inHome, outside});
    QVERIFY(openWindow(WindowOptions().storedSettings()));
    QMenu *recent = probe().recentFiles().menu();
    QVERIFY(recent->menuAction()->isVisible());
    const QList<QAction *> entries = recent->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QStringLiteral(".../notes.txt"));
    QCOMPARE(entries.at(0)->data().toString(), inHome);
    QCOMPARE(entries.at(1)->text(), outside);
    QCOMPARE(entries.at(1)->data().toString(), outside);
}

TESSORA_TEST(TestSettings)
#include "tst_settings.moc"
