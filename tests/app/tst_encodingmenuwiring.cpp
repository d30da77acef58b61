#include "apptestsupport.h"
#include "codecmenus.h"
#include "mainwindowprobe.h"
#include "programstate.h"
#include "testregistry.h"

#include <QtTest>

// The encoding menus in the window: where they are, and that a choice in
// each of them reaches the document's codecs.
class TestEncodingMenuWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusInTheWindow();
    void choiceReachesCodec_data();
    void choiceReachesCodec();
    void lastReadCodecReset();
};

void TestEncodingMenuWiring::initTestCase()
{
    useProgramSettings();
}

void TestEncodingMenuWiring::menusInTheWindow()
{
    MainWindow window;
    MainWindowProbe probe(window);
    CodecMenus *codecs = probe.codecMenus();
    QCOMPARE(codecs->readMenu(), probe.menu("menuRead_File_Encoding"));
    QCOMPARE(codecs->writeMenu(), probe.menu("menuWrite_File_Encoding"));
    const QList<QAction *> convert = probe.menu("menuConvert")->actions();
    QCOMPARE(convert.size(), 2);
    QCOMPARE(convert.at(0)->menu(), codecs->convertFromMenu());
    QCOMPARE(convert.at(1)->menu(), codecs->convertToMenu());
}

void TestEncodingMenuWiring::choiceReachesCodec_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<bool>("write");
    QTest::newRow("Read File Encoding") << 0 << false;
    QTest::newRow("From Encoding") << 1 << false;
    QTest::newRow("Write File Encoding") << 2 << true;
    QTest::newRow("To Encoding") << 3 << true;
}

void TestEncodingMenuWiring::choiceReachesCodec()
{
    QFETCH(int, menuIndex);
    QFETCH(bool, write);
    MainWindow window;
    MainWindowProbe probe(window);
    QMenu *menu = probe.codecMenus()->menus().at(menuIndex);
    emit menu->aboutToShow();
    const QList<QAction *> entries = menu->actions();
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const QAction *action) {
        return action->text() == QLatin1String("ISO-8859-2");
    });
    QVERIFY(entry != entries.end());
    (*entry)->trigger();
    QCOMPARE(write ? probe.encoding().writeCodec() : probe.encoding().readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(write ? probe.encoding().readCodec() : probe.encoding().writeCodec(),
             probe.encoding().localeCodec());
}

void TestEncodingMenuWiring::lastReadCodecReset()
{
    lastReadCodec = "ISO-8859-1";
    MainWindow window;
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
}

TESSORA_TEST(TestEncodingMenuWiring)
#include "tst_encodingmenuwiring.moc"
