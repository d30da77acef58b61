#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include "dictionarycatalogue.h"
#include "programstate.h"

#include <QClipboard>
#include <QtTest>

// The one word rule of every check (typing, Paste, Check Spelling) against
// Debian's hunspell command on the same dictionary: the marked words are
// the words it lists as misspelled, however the text came in.
class TestWordRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameAsHunspell_data();
    void sameAsHunspell();
    void suggestionsListedOnce();

private:
    void useDictionaries(const QStringList &baseNames);

    MainWindow *window = nullptr;
};

namespace {

QString catalogueName(const QString &baseName)
{
    return baseName == QLatin1String("de_DE") ? QStringLiteral("de_DE German") : englishName();
}

} // namespace

void TestWordRule::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkSystemDictionaries({QStringLiteral("en_US"), QStringLiteral("de_DE")}));
    QVERIFY(dictionaryDicPaths.contains(englishName()));
    QVERIFY(dictionaryDicPaths.contains(catalogueName(QStringLiteral("de_DE"))));
}

void TestWordRule::init()
{
    useProgramSettings();
    window = new MainWindow;
    QTRY_VERIFY(SpellProbe(*window).settingsLoaded());
}

void TestWordRule::cleanup()
{
    delete window;
    window = nullptr;
}

// Only these dictionaries, in this order, each with a speller of its own.
void TestWordRule::useDictionaries(const QStringList &baseNames)
{
    SpellProbe probe(*window);
    qDeleteAll(probe.spellers());
    probe.spellers().clear();
    probe.activeDictionaries().clear();
    for (const QString &base : baseNames) {
        const QString name = catalogueName(base);
        probe.activeDictionaries() << name;
        probe.spellers().insert(name, new ZORSpeller(dictionaryAffPaths.value(name), dictionaryDicPaths.value(name),
                                                     window));
    }
}

void TestWordRule::sameAsHunspell_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    const QList<QPair<QString, QString>> texts{
        {"en_US", "I wouldn't say xyzzy, isn't it?"},
        {"en_US", QStringLiteral("isn't don'tt \u00bfteh teh\u2014wrold")},
        {"en_US", QStringLiteral("isn\u2019t don\u2019tt can\u2019t, wrold\u2019s")},
        {"en_US", "rock'n'roll at o'clock, 'tis the dogs' teh's (wouldn't)"},
        {"en_US", QStringLiteral("\u00abteh\u00bb \u201ewrold\u201c teh\u2026 x_y")},
        {"de_DE", QStringLiteral("Die Stra\u00dfe ist groo\u00df und die Strafe wrold")},
        {"de_DE", QStringLiteral("\u201eGroo\u00df\u201c sagte er \u2014 teh\u2026 (Strasse) \u00bfQu\u00e9?")},
    };
    for (const auto &text : texts) {
        for (const char *how : {"typed", "pasted", "checked"})
            QTest::addRow("%s %s: %s", qPrintable(text.first), how, qPrintable(text.second))
                << text.first << text.second << QString::fromLatin1(how);
    }
}

void TestWordRule::sameAsHunspell()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, text);
    QFETCH(QString, how);
    useDictionaries({dictionary});
    SpellProbe probe(*window);
    if (how == QLatin1String("typed")) {
        typeText(probe.editor(), text);
    } else if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(text);
        probe.action("actionPaste")->trigger();
    } else {
        probe.editor()->setPlainText(text);
        probe.action("actionCheck_Spelling")->trigger();
    }
    QCOMPARE(probe.editor()->toPlainText(), text);
    QCOMPARE(markedWords(*window), hunspellMisspelled(text, dictionary));
}

// A word both dictionaries reject, with a suggestion both make: the list
// holds the suggestions of hunspell's pipe mode for each dictionary in turn,
// each once.
void TestWordRule::suggestionsListedOnce()
{
    useDictionaries({QStringLiteral("en_US"), QStringLiteral("de_DE")});
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("Strafw"));
    QVERIFY(!probe.checkWord(QStringLiteral("Strafw"), probe.editor()->textCursor()));
    QStringList expected;
    for (const QString &base : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        QProcess hunspell;
        hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-a"), QStringLiteral("-i"), QStringLiteral("UTF-8"),
                                                    QStringLiteral("-d"), QStringLiteral("/usr/share/hunspell/") + base});
        QVERIFY(hunspell.waitForStarted());
        hunspell.write("Strafw\n");
        hunspell.closeWriteChannel();
        QVERIFY(hunspell.waitForFinished());
        const QString answer = QString::fromUtf8(hunspell.readAllStandardOutput()).section(QLatin1Char('\n'), 1, 1);
        QVERIFY2(answer.startsWith(QLatin1String("& Strafw ")), qPrintable(answer));
        for (const QString &suggestion : answer.section(QStringLiteral(": "), 1).split(QStringLiteral(", "))) {
            if (!expected.contains(suggestion))
                expected << suggestion;
        }
    }
    QVERIFY2(expected.contains(QStringLiteral("Strafe")), qPrintable(expected.join(", ")));
    QCOMPARE(probe.wordSuggestions(), expected);
}

TESSORA_TEST(TestWordRule)
#include "tst_wordrule.moc"
