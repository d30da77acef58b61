/*
 * Tests HtmlEntityMenu as a user would meet it. Each test function gets a fresh window and menu
 * from init(), and cleanup() deletes the window, so no opened submenu carries over from one
 * function to the next. Each letter menu has two submenus, upper case first and lower case second.
 * A submenu's names are reached only through openedMenu(). Names offered are checked against
 * htmlEntityCodePoints(), and choosing an entry is followed through the entryChosen signal to the
 * code points that insertCharacters() sends out through codePointChosen.
 */
#include "charactertestsupport.h"
#include "htmlentitymenu.h"
#include "htmltables.h"
#include "testregistry.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <QtTest>

#include <algorithm>

// The Insert HTML Entity menu on its own: its letter menus, the reference
// names each submenu gets when it first opens, and the characters of the
// entry chosen.
class TestHtmlEntityMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void letterMenus();
    void offersEveryNameOnce();
    void namesComeWhenTheirMenuOpens();
    void chosenEntry_data();
    void chosenEntry();

private:
    QWidget *window = nullptr;
    HtmlEntityMenu *entities = nullptr;
};

void TestHtmlEntityMenu::initTestCase()
{
    // QSignalSpy can record the QAction pointer carried by entryChosen, and value<QAction *>() can
    // read it back, only once this type is registered.
    qRegisterMetaType<QAction *>();
}

void TestHtmlEntityMenu::init()
{
    window = new QWidget;
    entities = new HtmlEntityMenu(window);
}

void TestHtmlEntityMenu::cleanup()
{
    // Only the window is deleted; both pointers are cleared so a later function cannot reach the
    // old objects through them.
    delete window;
    window = nullptr;
    entities = nullptr;
}

void TestHtmlEntityMenu::letterMenus()
{
    QMenu *menu = entities->menu();
    QCOMPARE(menu->title(), QStringLiteral("Insert HTML Entity"));
    QCOMPARE(menu->objectName(), QStringLiteral("menuInsert_HTML_Entity"));
    QCOMPARE(menu->parent(), window);
    QStringList letters;
    // Adding 32 turns an ASCII capital into its small letter: 'A' (65) gives 'a' (97), so the
    // titles run "A/a" to "Z/z".
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QStringLiteral("%1/%2").arg(QLatin1Char(c)).arg(QLatin1Char(c + 32));
    QCOMPARE(menuTexts(menu), letters);
    for (QAction *letter : menu->actions()) {
        QVERIFY(letter->menu());
        // Each letter menu has two submenus named by the halves of its title: "Q/q" splits into
        // "Q" and "q".
        QCOMPARE(menuTexts(letter->menu()), letter->text().split(QLatin1Char('/')));
    }

    // In the order of UTF-16 code units: upper-case letters first.
    const QList<QAction *> q = menu->actions().at('Q' - 'A')->menu()->actions();
    // "QUOT" sorts before "Qfr" because 'U' (0x55) is below 'f' (0x66).
    QCOMPARE(menuTexts(openedMenu(q.at(0)->menu())), QStringList({"QUOT", "Qfr", "Qopf", "Qscr"}));
    QCOMPARE(menuTexts(openedMenu(q.at(1)->menu())),
             QStringList({"qfr", "qint", "qopf", "qprime", "qscr", "quaternions", "quatint", "quest",
                          "questeq", "quot"}));
    const QList<QAction *> y = menu->actions().at('Y' - 'A')->menu()->actions();
    QVERIFY(menuTexts(openedMenu(y.at(0)->menu())).contains(QStringLiteral("Yacute")));
    QVERIFY(menuTexts(openedMenu(y.at(1)->menu())).contains(QStringLiteral("yen")));
    // No openedMenu() here: the lower-case Y submenu was opened on the line above and must still
    // hold its names.
    QVERIFY(menuTexts(y.at(1)->menu()).contains(QStringLiteral("yuml")));
    const QStringList a = menuTexts(openedMenu(menu->actions().at(0)->menu()->actions().at(0)->menu()));
    // 'E' sorts before 'M', and 'M' (0x4D) before 'a' (0x61), which gives AElig, AMP, Aacute.
    QCOMPARE(a.mid(0, 4), QStringList({"AElig", "AMP", "Aacute", "Abreve"}));
}

// Each name of the table sits once in the submenu of its first letter, in
// ascending order, carrying its name as data; nothing else is offered.
void TestHtmlEntityMenu::offersEveryNameOnce()
{
    QStringList offered;
    for (QAction *letter : entities->menu()->actions()) {
        for (QAction *submenu : letter->menu()->actions()) {
            QStringList names;
            for (QAction *entry : openedMenu(submenu->menu())->actions()) {
                // An entry sits under the submenu of its own first letter, so "Qfr" must start
                // with "Q".
                QVERIFY(entry->text().startsWith(submenu->text()));
                QCOMPARE(entry->data().toString(), entry->text());
                names << entry->text();
            }
            QStringList sorted = names;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(names, sorted);
            offered += names;
        }
    }
    // The count catches a name offered twice even where sorting and comparing alone might not show
    // it.
    QCOMPARE(offered.size(), 2111);
    QStringList expected = htmlEntityCodePoints().keys();
    // Only the offered list is sorted, so that it can be compared element by element with the
    // table's keys in the order they come back.
    std::sort(offered.begin(), offered.end());
    QCOMPARE(offered, expected);
}

// The names are not made at start; a submenu shown for real fills, and
// opening it again adds nothing.
void TestHtmlEntityMenu::namesComeWhenTheirMenuOpens()
{
    // Before any submenu has been shown, every one of them must be empty.
    const QList<QAction *> letters = entities->menu()->actions();
    for (QAction *letter : letters) {
        for (QAction *submenu : letter->menu()->actions())
            QVERIFY2(submenu->menu()->isEmpty(), qPrintable(submenu->text()));
    }
    QMenu *q = letters.at('Q' - 'A')->menu()->actions().at(1)->menu();
    // A real popup is used so that the fill happens the way it does for a user.
    q->popup(QPoint(0, 0));
    QVERIFY(q->isVisible());
    q->hide();
    // Ten is the number of lower-case q names listed in letterMenus().
    QCOMPARE(q->actions().size(), 10);
    // Emitting the signal again by hand must not add those ten names a second time.
    emit q->aboutToShow();
    QCOMPARE(q->actions().size(), 10);
    // The sibling upper-case submenu was never shown, so it must still be empty.
    QVERIFY(letters.at('Q' - 'A')->menu()->actions().at(0)->menu()->isEmpty());
}

void TestHtmlEntityMenu::chosenEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("codePoints");
    QTest::newRow("amp") << "amp" << QList<int>{0x26};
    // 0x1D504 takes two UTF-16 code units but is still a single code point.
    QTest::newRow("Afr, above the BMP") << "Afr" << QList<int>{0x1D504};
    QTest::newRow("fjlig, two code points") << "fjlig" << QList<int>{0x66, 0x6A};
    QTest::newRow("nvlt, a character and a combining mark") << "nvlt" << QList<int>{0x3C, 0x20D2};
}

// The entry's own menu hands it over once; its characters come out first
// code point first.
void TestHtmlEntityMenu::chosenEntry()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, codePoints);
    // This is the index of the letter menu: for "nvlt", 'n' - 'a' gives 13.
    const int letter = name.at(0).toLower().unicode() - 'a';
    // A capital initial picks submenu 0 and any other picks submenu 1: "Afr" gives 0 and "amp"
    // gives 1.
    QMenu *initial = entities->menu()->actions().at(letter)->menu()->actions().at(name.at(0).isUpper() ? 0 : 1)->menu();
    QAction *entry = nullptr;
    for (QAction *action : openedMenu(initial)->actions()) {
        if (action->text() == name)
            entry = action;
    }
    QVERIFY(entry);
    QSignalSpy chosen(entities, &HtmlEntityMenu::entryChosen);
    entry->trigger();
    // A single trigger must give exactly one emission, carrying the entry's own action.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().value<QAction *>(), entry);

    QList<int> handedOut;
    // The receiver is connected only after the trigger, so it records only what insertCharacters()
    // sends.
    connect(entities, &HtmlEntityMenu::codePointChosen, this,
            [&handedOut](int codePoint) { handedOut << codePoint; });
    entities->insertCharacters(entry);
    QCOMPARE(handedOut, codePoints);
}

TESSORA_TEST(TestHtmlEntityMenu)
#include "tst_htmlentitymenu.moc"
