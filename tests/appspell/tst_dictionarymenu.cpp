/*
 * Tests the Select Dictionary menu of a main window with the en_US pair linked. It covers the
 * entries with their check states, icons and data, and turning English off and on, which deletes
 * its speller and makes a new one. It covers the HTML5 and User Dictionary entries, which leave
 * the spellers alone, and the close entry with and without Shift. It also covers how the saved
 * dictionary list is cleaned when a window loads and saves it. choose() stands in for a click.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include "programstate.h"

#include <QPointer>
#include <QSettings>
#include <QtTest>

// The Select Dictionary menu: its entries, and switching dictionaries on and
// off with their spellers.
class TestDictionaryMenu : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entries();
    void switchCatalogueDictionary();
    void switchPseudoDictionaries();
    void closeEntry_data();
    void closeEntry();
    void savedListCleaned();

private:
    // Toggles the entry and reports it as the menu does.
    static void choose(SpellProbe &probe, QAction *entry);
    static QAction *entry(SpellProbe &probe, const QString &text);
};

void TestDictionaryMenu::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestDictionaryMenu::init()
{
    QVERIFY(openWindow());
}

void TestDictionaryMenu::cleanup()
{
    closeWindow();
}

void TestDictionaryMenu::choose(SpellProbe &probe, QAction *entry)
{
    // A checkable entry flips first, as a click does, so the window sees the new state when
    // triggered arrives.
    if (entry->isCheckable())
        entry->toggle();
    emit probe.dictionaryMenu()->triggered(entry);
}

QAction *TestDictionaryMenu::entry(SpellProbe &probe, const QString &text)
{
    for (QAction *action : probe.dictionaryMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void TestDictionaryMenu::entries()
{
    SpellProbe probe(*window);
    QStringList expected{QStringLiteral("User Dictionary:1:on"), QStringLiteral("-")};
    // Each catalogue dictionary is listed as checkable, and only English is on at start.
    for (const QString &name : dictionaryDicPaths.keys())
        expected << name + (name == englishName() ? QStringLiteral(":1:on") : QStringLiteral(":1:off"));
    // After HTML5 come three separators, then the close entry, which is not checkable.
    expected << QStringLiteral("HTML5:1:off") << QStringLiteral("-") << QStringLiteral("-")
             << QStringLiteral("-") << QStringLiteral("CLOSE DICTIONARIES:0:off");
    QStringList seen;
    // Each entry reads "text:checkable:on|off". The bool goes through arg() as an int, giving 1 or
    // 0.
    for (const QAction *action : probe.dictionaryMenu()->actions()) {
        if (action->isSeparator())
            seen << QStringLiteral("-");
        else
            seen << QStringLiteral("%1:%2:%3").arg(action->text()).arg(action->isCheckable())
                        .arg(action->isChecked() ? "on" : "off");
    }
    QCOMPARE(seen, expected);
    QVERIFY(expected.contains(englishName() + QStringLiteral(":1:on")));
    QCOMPARE(entry(probe, englishName())->data().toString(), englishName());
    QCOMPARE(entry(probe, QStringLiteral("HTML5"))->data().toString(), QStringLiteral("HTML5"));
    QCOMPARE(entry(probe, QStringLiteral("CLOSE DICTIONARIES"))->data().toString(), QStringLiteral("close"));
    QVERIFY(!entry(probe, QStringLiteral("CLOSE DICTIONARIES"))->icon().isNull());
    QVERIFY(!entry(probe, englishName())->icon().isNull());
    QVERIFY(entry(probe, QStringLiteral("HTML5"))->icon().isNull());
    QCOMPARE(probe.activeDictionaries(), (QStringList{QStringLiteral("User Dictionary"), englishName()}));
    QCOMPARE(probe.spellers().keys(), QStringList{englishName()});
}

void TestDictionaryMenu::switchCatalogueDictionary()
{
    SpellProbe probe(*window);
    QAction *english = entry(probe, englishName());
    // The QPointer turns null once the speller is deleted, which the check after the first choice
    // relies on.
    QPointer<ZORSpeller> first = probe.spellers().value(englishName());
    QVERIFY(first);

    choose(probe, english);
    QVERIFY(!english->isChecked());
    QVERIFY(english->icon().isNull());
    QVERIFY(first.isNull());
    QVERIFY(!probe.spellers().contains(englishName()));
    QCOMPARE(probe.activeDictionaries(), QStringList{QStringLiteral("User Dictionary")});
    // The menu comes back for the next choice.
    QVERIFY(probe.dictionaryMenu()->isVisible());
    probe.dictionaryMenu()->close();

    choose(probe, english);
    QVERIFY(english->isChecked());
    QVERIFY(!english->icon().isNull());
    QPointer<ZORSpeller> second = probe.spellers().value(englishName());
    QVERIFY(second);
    // The speller made again belongs to the window and answers at once.
    QCOMPARE(second->parent(), window);
    QVERIFY(second->isCorrect(QStringLiteral("hello")));
    QCOMPARE(probe.activeDictionaries(), (QStringList{QStringLiteral("User Dictionary"), englishName()}));
    QVERIFY(probe.dictionaryMenu()->isVisible());
    probe.dictionaryMenu()->close();
}

void TestDictionaryMenu::switchPseudoDictionaries()
{
    SpellProbe probe(*window);
    // Values captured here and compared after show that the pseudo dictionaries make and delete no
    // speller.
    const QList<ZORSpeller *> spellers = probe.spellers().values();
    choose(probe, entry(probe, QStringLiteral("HTML5")));
    probe.dictionaryMenu()->close();
    choose(probe, entry(probe, QStringLiteral("User Dictionary")));
    probe.dictionaryMenu()->close();
    // HTML5 is added after English, and User Dictionary leaves the list.
    QCOMPARE(probe.activeDictionaries(), (QStringList{englishName(), QStringLiteral("HTML5")}));
    QCOMPARE(probe.spellers().values(), spellers);
    QVERIFY(!entry(probe, QStringLiteral("HTML5"))->icon().isNull());
    QVERIFY(entry(probe, QStringLiteral("User Dictionary"))->icon().isNull());
}

void TestDictionaryMenu::closeEntry_data()
{
    QTest::addColumn<bool>("shift");
    QTest::newRow("plain") << false;
    QTest::newRow("with Shift") << true;
}

void TestDictionaryMenu::closeEntry()
{
    QFETCH(bool, shift);
    SpellProbe probe(*window);
    const QStringList active = probe.activeDictionaries();
    const QList<ZORSpeller *> spellers = probe.spellers().values();
    QAction *close = entry(probe, QStringLiteral("CLOSE DICTIONARIES"));
    const qint64 icon = close->icon().cacheKey();
    probe.shiftPressed() = shift;
    choose(probe, close);
    // The close entry changes neither the active list nor the spellers.
    QCOMPARE(probe.activeDictionaries(), active);
    QCOMPARE(probe.spellers().values(), spellers);
    QVERIFY(!close->icon().isNull());
    QVERIFY(close->icon().cacheKey() != 0 && icon != 0);
    // With Shift held, the menu stays open after the close entry; without it, the menu closes.
    QCOMPARE(probe.dictionaryMenu()->isVisible(), shift);
    probe.dictionaryMenu()->close();
}

// Duplicates and dictionaries no longer installed leave the saved list.
void TestDictionaryMenu::savedListCleaned()
{
    // The window is closed first, so the list written next is read by a new window opened with
    // stored settings.
    closeWindow();
    QSettings().setValue(QStringLiteral("dictionaries"),
                         QStringList{QStringLiteral("HTML5"), QStringLiteral("xx_XX Nowhere"),
                                     englishName(), QStringLiteral("HTML5"), englishName()});
    QVERIFY(openWindow(WindowOptions().storedSettings()));
    SpellProbe probe(*window);
    // The list keeps the order of first appearance, drops the duplicates and the dictionary that
    // is not installed. User Dictionary is off because the saved list lacks it.
    QCOMPARE(probe.activeDictionaries(), (QStringList{QStringLiteral("HTML5"), englishName()}));
    QCOMPARE(probe.spellers().keys(), QStringList{englishName()});
    QVERIFY(!entry(probe, QStringLiteral("User Dictionary"))->isChecked());
    // Closing writes the cleaned list back to the settings.
    closeWindow();
    QCOMPARE(QSettings().value(QStringLiteral("dictionaries")).toStringList(),
             (QStringList{QStringLiteral("HTML5"), englishName()}));
}

TESSORA_TEST(TestDictionaryMenu)
#include "tst_dictionarymenu.moc"
