#include "windowfixture.h"
#include "apptestsupport.h"
#include "codecnames.h"
#include "mainwindowprobe.h"
#include "programstate.h"
#include "testregistry.h"

#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTextCodec>
#include <QWheelEvent>
#include <QtTest>

// The four encoding menus and the read and write codecs they set.
class TestCodecMenus : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entries();
    void menusMatch();
    void readMenusMoveTogether_data();
    void readMenusMoveTogether();
    void writeMenusMoveTogether();
    void defaultEntryStoresBareName();
    void sameCodecChangesNothing();
    void unknownNameClearsMarks();
    void lastReadCodecReset();
    void filledOnFirstOpening_data();
    void filledOnFirstOpening();
    void choiceBeforeFirstOpening();
    void everyEntryOfBothPairs_data();
    void everyEntryOfBothPairs();
    void everyCodecReachableAtScaleTwo();

private:
};

namespace {

bool marked(const QAction *entry)
{
    return !entry->icon().isNull();
}

QList<int> markedPositions(const QMenu *menu)
{
    QList<int> positions;
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        if (marked(entries.at(i)))
            positions << i;
    }
    return positions;
}

// What a user's first look at a menu does: the menus fill on first showing.
QMenu *opened(QMenu *menu)
{
    emit menu->aboutToShow();
    return menu;
}

int positionOf(const QMenu *menu, const QString &text)
{
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i)->text() == text)
            return i;
    }
    return -1;
}

// An entry the user can point at: its middle lies inside the open menu, the
// menu finds the entry there, and the point is on the screen.
bool canPointAt(const QMenu *menu, QAction *entry)
{
    const QPoint middle = menu->actionGeometry(entry).center();
    return menu->rect().contains(middle) && menu->actionAt(middle) == entry
        && menu->screen()->geometry().contains(menu->mapToGlobal(middle));
}

// Opens the menu and turns the mouse wheel down through it, noting each
// entry that could be pointed at on the way. The entries never seen.
QStringList entriesOutOfReach(QMenu *menu)
{
    ModalDriver driver; // the pop-up is this test's own
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, TestBudget::milliseconds()))
        return {QStringLiteral("<menu not shown>")};
    QStringList missing;
    if (!menu->screen()->geometry().contains(menu->geometry()))
        missing << QStringLiteral("<menu larger than the screen>");
    const QList<QAction *> entries = menu->actions();
    QSet<QAction *> seen;
    for (int turn = 0; turn <= entries.size() && seen.size() < entries.size(); ++turn) {
        for (QAction *entry : entries) {
            if (canPointAt(menu, entry))
                seen.insert(entry);
        }
        const QPoint middle = menu->rect().center();
        QWheelEvent wheel(middle, menu->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(menu, &wheel);
    }
    menu->hide();
    for (QAction *entry : entries) {
        if (!seen.contains(entry))
            missing << entry->text();
    }
    return missing;
}

} // namespace

void TestCodecMenus::initTestCase()
{
    useProgramSettings();
    QVERIFY2(!QPixmap(QStringLiteral(":/MainMenu/current_selection.png")).isNull(),
             "the check-mark image must be compiled in");
}

void TestCodecMenus::init()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
}

void TestCodecMenus::cleanup()
{
    closeWindow();
}

void TestCodecMenus::entries()
{
    MainWindowProbe probe(*window);
    QCOMPARE(probe.localeCodec(), QTextCodec::codecForLocale()->name());
    QCOMPARE(probe.readCodec(), probe.localeCodec());
    QCOMPARE(probe.writeCodec(), probe.localeCodec());

    const QString defaultText = QString::fromLatin1(probe.localeCodec()) + " (default)";
    opened(probe.menu("menuRead_File_Encoding"));
    const QList<QMenu *> menus = {probe.menu("menuRead_File_Encoding"), probe.convertFromMenu(),
                                  probe.menu("menuWrite_File_Encoding"), probe.convertToMenu()};
    for (QMenu *menu : menus) {
        const QList<QAction *> entries = menu->actions();
        QVERIFY(entries.size() > 20);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("UTF-8"));
        QCOMPARE(entries.at(0)->data().toByteArray(), QByteArray("UTF-8"));
        QCOMPARE(entries.at(1)->text(), defaultText);
        QCOMPARE(entries.at(1)->data().toByteArray(), defaultText.toLatin1());
        QCOMPARE(markedPositions(menu), QList<int>{1});

        QStringList rest;
        for (int i = 2; i < entries.size(); ++i) {
            QVERIFY(!entries.at(i)->isCheckable());
            QCOMPARE(entries.at(i)->data().toByteArray(), entries.at(i)->text().toLatin1());
            rest << entries.at(i)->text();
        }
        QCOMPARE(QSet<QString>(rest.begin(), rest.end()).size(), rest.size());
        QVERIFY(!rest.contains(QStringLiteral("UTF-8")));
        QVERIFY(!rest.contains(QStringLiteral("System")));
        for (int i = 1; i < rest.size(); ++i)
            QVERIFY2(qstrcmp(rest.at(i - 1).toLatin1(), rest.at(i).toLatin1()) < 0,
                     qPrintable(rest.at(i)));
        // Each codec once, under its canonical name: no aliases.
        QCOMPARE(rest.size() + 1, availableCodecNames().size()
                                      - (availableCodecNames().contains("System") ? 1 : 0));
        QVERIFY(!rest.contains(QStringLiteral("latin1")));
        QVERIFY(rest.contains(QStringLiteral("ISO-8859-1")));
    }
}

void TestCodecMenus::menusMatch()
{
    MainWindowProbe probe(*window);
    QCOMPARE(probe.convertFromMenu()->title(), QStringLiteral("From Encoding"));
    QCOMPARE(probe.convertToMenu()->title(), QStringLiteral("To Encoding"));
    const QList<QAction *> convert = probe.menu("menuConvert")->actions();
    QCOMPARE(convert.size(), 2);
    QCOMPARE(convert.at(0)->menu(), probe.convertFromMenu());
    QCOMPARE(convert.at(1)->menu(), probe.convertToMenu());

    QStringList read, from, write, to;
    for (QAction *a : opened(probe.menu("menuRead_File_Encoding"))->actions()) read << a->text();
    for (QAction *a : probe.convertFromMenu()->actions()) from << a->text();
    for (QAction *a : probe.menu("menuWrite_File_Encoding")->actions()) write << a->text();
    for (QAction *a : probe.convertToMenu()->actions()) to << a->text();
    QCOMPARE(from, read);
    QCOMPARE(write, read);
    QCOMPARE(to, read);
}

void TestCodecMenus::readMenusMoveTogether_data()
{
    QTest::addColumn<bool>("fromConvertMenu");
    QTest::newRow("Read File Encoding") << false;
    QTest::newRow("From Encoding") << true;
}

void TestCodecMenus::readMenusMoveTogether()
{
    QFETCH(bool, fromConvertMenu);
    MainWindowProbe probe(*window);
    QMenu *read = opened(probe.menu("menuRead_File_Encoding"));
    QMenu *from = probe.convertFromMenu();
    QMenu *chosenMenu = fromConvertMenu ? from : read;
    const int position = positionOf(chosenMenu, QStringLiteral("ISO-8859-2"));
    QVERIFY(position > 1);

    chosenMenu->actions().at(position)->trigger();
    QCOMPARE(probe.readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(markedPositions(read), QList<int>{position});
    QCOMPARE(markedPositions(from), QList<int>{position});
    // A read choice never moves a write mark.
    QCOMPARE(probe.writeCodec(), probe.localeCodec());
    QCOMPARE(markedPositions(probe.menu("menuWrite_File_Encoding")), QList<int>{1});
    QCOMPARE(markedPositions(probe.convertToMenu()), QList<int>{1});
}

void TestCodecMenus::writeMenusMoveTogether()
{
    MainWindowProbe probe(*window);
    QMenu *write = probe.menu("menuWrite_File_Encoding");
    QMenu *to = opened(probe.convertToMenu());
    const int position = positionOf(to, QStringLiteral("Shift_JIS"));
    QVERIFY(position > 1);
    to->actions().at(position)->trigger();
    QCOMPARE(probe.writeCodec(), QByteArray("Shift_JIS"));
    QCOMPARE(markedPositions(write), QList<int>{position});
    QCOMPARE(markedPositions(to), QList<int>{position});
    QCOMPARE(probe.readCodec(), probe.localeCodec());
    QCOMPARE(markedPositions(probe.menu("menuRead_File_Encoding")), QList<int>{1});

    write->actions().at(0)->trigger();
    QCOMPARE(probe.writeCodec(), QByteArray("UTF-8"));
    QCOMPARE(markedPositions(to), QList<int>{0});
}

void TestCodecMenus::defaultEntryStoresBareName()
{
    MainWindowProbe probe(*window);
    QMenu *read = opened(probe.menu("menuRead_File_Encoding"));
    read->actions().at(positionOf(read, QStringLiteral("KOI8-R")))->trigger();
    QCOMPARE(probe.readCodec(), QByteArray("KOI8-R"));
    read->actions().at(1)->trigger();
    QCOMPARE(probe.readCodec(), probe.localeCodec());
    QCOMPARE(markedPositions(read), QList<int>{1});
}

void TestCodecMenus::sameCodecChangesNothing()
{
    MainWindowProbe probe(*window);
    if (probe.localeCodec() != "UTF-8")
        QSKIP("needs a UTF-8 locale");
    QMenu *read = opened(probe.menu("menuRead_File_Encoding"));
    // "UTF-8" already is the codec: the mark stays on the default entry.
    read->actions().at(0)->trigger();
    QCOMPARE(probe.readCodec(), QByteArray("UTF-8"));
    QCOMPARE(markedPositions(read), QList<int>{1});
}

void TestCodecMenus::unknownNameClearsMarks()
{
    MainWindowProbe probe(*window);
    probe.setReadCodec("windows-1250");
    probe.setReadCodec("no-such-codec");
    QCOMPARE(probe.readCodec(), QByteArray("windows-1250"));
    QVERIFY(markedPositions(probe.menu("menuRead_File_Encoding")).isEmpty());
    QVERIFY(markedPositions(probe.convertFromMenu()).isEmpty());
    QCOMPARE(markedPositions(probe.menu("menuWrite_File_Encoding")), QList<int>{1});
}

void TestCodecMenus::lastReadCodecReset()
{
    lastReadCodec = "ISO-8859-1";
    MainWindow other;
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
}

void TestCodecMenus::filledOnFirstOpening_data()
{
    QTest::addColumn<QString>("menuName");
    QTest::newRow("Read File Encoding") << "menuRead_File_Encoding";
    QTest::newRow("From Encoding") << "From Encoding";
    QTest::newRow("Write File Encoding") << "menuWrite_File_Encoding";
    QTest::newRow("To Encoding") << "To Encoding";
}

// The menus are built when first shown, not at start; whichever opens first
// fills all four, each codec listed and the default marked.
void TestCodecMenus::filledOnFirstOpening()
{
    QFETCH(QString, menuName);
    MainWindowProbe probe(*window);
    const QList<QMenu *> menus = {probe.menu("menuRead_File_Encoding"), probe.convertFromMenu(),
                                  probe.menu("menuWrite_File_Encoding"), probe.convertToMenu()};
    for (QMenu *menu : menus)
        QVERIFY(menu->actions().isEmpty());

    QMenu *first = menuName.startsWith("menu") ? probe.menu(qPrintable(menuName))
                                               : (menuName == "From Encoding" ? probe.convertFromMenu()
                                                                              : probe.convertToMenu());
    opened(first);
    const int expected = availableCodecNames().size() + 1
        - (availableCodecNames().contains("System") ? 1 : 0);
    for (QMenu *menu : menus) {
        QCOMPARE(menu->actions().size(), expected);
        QCOMPARE(markedPositions(menu), QList<int>{1});
    }
    // A second opening adds nothing.
    opened(first);
    QCOMPARE(first->actions().size(), expected);
}

// The read and write slots work before any menu was opened, and the first
// opening shows the mark where the choice put it.
void TestCodecMenus::choiceBeforeFirstOpening()
{
    MainWindowProbe probe(*window);
    probe.setReadCodec("ISO-8859-2");
    probe.setWriteCodec("KOI8-R");
    QCOMPARE(probe.readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(probe.writeCodec(), QByteArray("KOI8-R"));

    QMenu *read = opened(probe.menu("menuRead_File_Encoding"));
    QMenu *to = opened(probe.convertToMenu());
    QCOMPARE(markedPositions(read), QList<int>{positionOf(read, QStringLiteral("ISO-8859-2"))});
    QCOMPARE(markedPositions(probe.convertFromMenu()), markedPositions(read));
    QCOMPARE(markedPositions(to), QList<int>{positionOf(to, QStringLiteral("KOI8-R"))});

    // A name no entry carries still clears the marks and keeps the codec.
    MainWindow fresh;
    MainWindowProbe freshProbe(fresh);
    freshProbe.setWriteCodec("no-such-codec");
    QCOMPARE(freshProbe.writeCodec(), freshProbe.localeCodec());
    QVERIFY(markedPositions(opened(freshProbe.convertToMenu())).isEmpty());
}

void TestCodecMenus::everyEntryOfBothPairs_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("read pair") << false;
    QTest::newRow("write pair") << true;
}

// Every entry of both menus of a pair, the last one included, sets the codec
// its data names and moves the mark in both menus to its position.
void TestCodecMenus::everyEntryOfBothPairs()
{
    QFETCH(bool, write);
    MainWindowProbe probe(*window);
    QMenu *menu = opened(probe.menu(write ? "menuWrite_File_Encoding" : "menuRead_File_Encoding"));
    QMenu *twin = write ? probe.convertToMenu() : probe.convertFromMenu();
    QMenu *other = write ? probe.menu("menuRead_File_Encoding") : probe.menu("menuWrite_File_Encoding");
    const QString defaultText = QString::fromLatin1(probe.localeCodec()) + " (default)";
    const int count = menu->actions().size();
    QCOMPARE(twin->actions().size(), count);

    for (QMenu *chosen : {menu, twin}) {
        for (int i = count - 1; i >= 0; --i) {
            QAction *entry = chosen->actions().at(i);
            const QByteArray before = write ? probe.writeCodec() : probe.readCodec();
            entry->trigger();
            const QByteArray codec = write ? probe.writeCodec() : probe.readCodec();
            const QByteArray expected = entry->text() == defaultText ? probe.localeCodec()
                                                                     : entry->data().toByteArray();
            QCOMPARE(codec, expected);
            if (codec != before) {
                QCOMPARE(markedPositions(menu), QList<int>{i});
                QCOMPARE(markedPositions(twin), QList<int>{i});
            }
            QCOMPARE(markedPositions(other), QList<int>{1});
        }
    }
}

// With a scale factor of two the hundred codecs are taller than the screen:
// every entry of every encoding menu must still come into view (by
// scrolling) where the mouse can choose it, in the same order.
void TestCodecMenus::everyCodecReachableAtScaleTwo()
{
    // The factor is read once, when the application starts: the function
    // runs again in a child process started with it.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("TestCodecMenus"),
                     QStringLiteral("everyCodecReachableAtScaleTwo")});
        QVERIFY(child.waitForFinished(TestBudget::milliseconds()));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                     && output.contains(QStringLiteral("PASS   : TestCodecMenus::everyCodecReachableAtScaleTwo")),
                 qPrintable(output));
        return;
    }
    MainWindowProbe probe(*window);
    const QList<QMenu *> menus = {probe.menu("menuRead_File_Encoding"), probe.convertFromMenu(),
                                  probe.menu("menuWrite_File_Encoding"), probe.convertToMenu()};
    for (QMenu *menu : menus) {
        opened(menu);
        QCOMPARE(menu->devicePixelRatioF(), 2.0);
        const QStringList missing = entriesOutOfReach(menu);
        QVERIFY2(missing.isEmpty(), qPrintable(menu->title() + QStringLiteral(": ") + missing.join(QStringLiteral(", "))));
    }
}

TESSORA_TEST(TestCodecMenus)
#include "tst_codecmenus.moc"
