/*
 * Checks, with a window opened before its settings are loaded, that the codec menu object hands
 * out the same menus the window shows under their object names. It also checks that picking an
 * entry in each of the four codec menus sets one of the document's two codecs and leaves the other
 * at the locale's codec. Each test gets a fresh window from init and loses it in cleanup, so no
 * choice carries over between rows. The last test closes that window itself, to see whether
 * building a new one resets the last-read codec.
 */
#include "apptestsupport.h"
#include "codecmenus.h"
#include "programstate.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QtTest>

// The encoding menus in the window: where they are, and that a choice in
// each of them reaches the document's codecs.
class TestEncodingMenuWiring : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menusInTheWindow();
    void choiceReachesCodec_data();
    void choiceReachesCodec();
    void lastReadCodecReset();
};

void TestEncodingMenuWiring::initTestCase()
{
    useProgramSettings();
}

// The menus as the constructor leaves them: the settings are not loaded.
void TestEncodingMenuWiring::init()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
}

void TestEncodingMenuWiring::cleanup()
{
    closeWindow();
}

void TestEncodingMenuWiring::menusInTheWindow()
{
    // The read and write menus are found by object name. The two convert menus are the submenus of
    // the Convert menu's first and second actions, in from-then-to order. The count of two makes
    // any extra entry fail the test.
    CodecMenus *codecs = probe().codecMenus();
    QCOMPARE(codecs->readMenu(), probe().menu("menuRead_File_Encoding"));
    QCOMPARE(codecs->writeMenu(), probe().menu("menuWrite_File_Encoding"));
    const QList<QAction *> convert = probe().menu("menuConvert")->actions();
    QCOMPARE(convert.size(), 2);
    QCOMPARE(convert.at(0)->menu(), codecs->convertFromMenu());
    QCOMPARE(convert.at(1)->menu(), codecs->convertToMenu());
}

void TestEncodingMenuWiring::choiceReachesCodec_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<bool>("write");
    // menuIndex is the position in menus(), as these rows use it: read 0, convert-from 1, write 2,
    // convert-to 3. The write flag marks the two menus that must set the write codec.
    QTest::newRow("Read File Encoding") << 0 << false;
    QTest::newRow("From Encoding") << 1 << false;
    QTest::newRow("Write File Encoding") << 2 << true;
    QTest::newRow("To Encoding") << 3 << true;
}

void TestEncodingMenuWiring::choiceReachesCodec()
{
    QFETCH(int, menuIndex);
    QFETCH(bool, write);
    QMenu *menu = probe().codecMenus()->menus().at(menuIndex);
    // Emitting aboutToShow acts as if the menu were opened, so a menu that builds its entries on
    // showing has them before the search below.
    emit menu->aboutToShow();
    const QList<QAction *> entries = menu->actions();
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const QAction *action) {
        return action->text() == QLatin1String("ISO-8859-2");
    });
    QVERIFY(entry != entries.end());
    (*entry)->trigger();
    const EncodingState &encoding = probe().encoding();
    // For a write menu, the write codec must become ISO-8859-2 while the read codec stays at the
    // locale's codec; a read menu is the reverse.
    QCOMPARE(write ? encoding.writeCodec() : encoding.readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(write ? encoding.readCodec() : encoding.writeCodec(), encoding.localeCodec());
}

// A new window forgets the codec the one before it read last.
void TestEncodingMenuWiring::lastReadCodecReset()
{
    closeWindow();
    // The value is set after the old window is closed, so only building the new window can turn it
    // back to NONE.
    lastReadCodec = "ISO-8859-1";
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
}

TESSORA_TEST(TestEncodingMenuWiring)
#include "tst_encodingmenuwiring.moc"
