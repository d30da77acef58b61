#include "windowfixture.h"
#include "apptestsupport.h"
#include "devicenodes.h"
#include "spellprobe.h"
#include "smalldisk.h"
#include "spelltestsupport.h"
#include "testregistry.h"
#include "unprivileged.h"

#include "programstate.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The user dictionary and the ignore list: the context menu's two word
// actions, the list dialogs with the marks they renew, and the file.
class TestUserDictionarySave : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileBytes_data();
    void fileBytes();
    void addWordAction();
    void addWordKeepsListSorted_data();
    void addWordKeepsListSorted();
    void ignoreWordAction();
    void readOnlyFolder();
    void bytesCannotBeWritten();
    void fullDisk();
    void replacingFails_data();
    void replacingFails();
    void unreadableAtStart();
    void notUtf8AtStart();
    void cutSequenceAtStart();
    void notRegularAtStart_data();
    void notRegularAtStart();
    void dialogOk_data();
    void dialogOk();
    void dialogCancel();

private:
    // The warning of a failed save: what failed (by default, that the file
    // was not read at start), then that the file is as it was.
    static QString warningText(const QString &failure = QStringLiteral(
                                   "Your User Dictionary could not be read when the editor started; it is not "
                                   "rewritten, as it may hold words the list does not."));
    // Adds a word from the context menu; the file cannot be written.
    static void addWordExpectingWarning(SpellProbe &probe, const QString &warning = warningText());
};

namespace {

void setDocument(SpellProbe &probe, const QString &text, int cursorAt)
{
    probe.editor()->setPlainText(text);
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(cursorAt);
    probe.editor()->setTextCursor(cursor);
}

} // namespace

QString TestUserDictionarySave::warningText(const QString &failure)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">") + failure
        + QStringLiteral(" The User Dictionary was not modified.</p>");
}

void TestUserDictionarySave::addWordExpectingWarning(SpellProbe &probe, const QString &warning)
{
    ModalDriver driver;
    driver.clickButton(QStringLiteral("OK"));
    probe.spellingMenus()->addWordAction()->setData(QStringLiteral("zorbla"));
    probe.spellingMenus()->addWordAction()->trigger();
    expectAnswered(driver);
    QCOMPARE(driver.seenTexts(), QStringList{warning});
}

void TestUserDictionarySave::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

// The user dictionary is a file beside the settings, read as the window is
// made: each test writes the one its window starts with, then opens the
// window; those about what was read need not wait for the settings.
void TestUserDictionarySave::init()
{
    QDir().mkpath(userDataFolder);
    QFile::remove(userDictionaryPath);
}

void TestUserDictionarySave::cleanup()
{
    closeWindow();
    QFile::setPermissions(userDataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(userDictionaryPath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(userDictionaryPath);
}

void TestUserDictionarySave::fileBytes_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QStringList() << QByteArray();
    QTest::newRow("words") << QStringList{"Zebra", QStringLiteral("über"), QStringLiteral("Ωmega")}
                           << QByteArray("Zebra\n\xc3\xbc" "ber\n\xce\xa9mega\n");
}

// UTF-8 without a byte order mark, a line feed after each word.
void TestUserDictionarySave::fileBytes()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, bytes);
    writeFixture(userDictionaryPath, "old\r\nwords\r\n");
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(userDictionaryPath, kept));
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    SpellProbe probe(*window);
    probe.userDictionaryWords() = words;
    probe.saveUserDictionary();
    QCOMPARE(::fileBytes(userDictionaryPath), bytes);
    // The file keeps its permissions.
    QCOMPARE(QFile::permissions(userDictionaryPath) & 0x7077, kept & 0x7077);
    // And the next start reads the same list.
    QVERIFY(reopenWindow(WindowOptions().settingsPending()));
    QCOMPARE(SpellProbe(*window).userDictionaryWords(), words);
}

void TestUserDictionarySave::addWordAction()
{
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    setDocument(probe, QStringLiteral("zorbla teh zorbla"), 2);
    QStringList marks = probe.marks();
    marks.sort();
    QCOMPARE(marks, (QStringList{"0-6:m", "11-17:m", "7-10:m"}));
    probe.spellingMenus()->addWordAction()->setData(QStringLiteral(" zorbla "));
    probe.spellingMenus()->addWordAction()->trigger();
    QCOMPARE(probe.userDictionaryWords(), QStringList{"zorbla"});
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("zorbla\n"));
    // Only the word at the cursor loses its mark.
    marks = probe.marks();
    marks.sort();
    QCOMPARE(marks, (QStringList{"11-17:m", "7-10:m"}));

    // A word already there writes nothing.
    writeFixture(userDictionaryPath, "changed\n");
    probe.spellingMenus()->addWordAction()->trigger();
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("changed\n"));
}

void TestUserDictionarySave::addWordKeepsListSorted_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("in order") << QByteArray("blorp\nquax\n") << "frim"
                              << QByteArray("blorp\nfrim\nquax\n");
    QTest::newRow("last") << QByteArray("blorp\nquax\n") << "zonk"
                          << QByteArray("blorp\nquax\nzonk\n");
    QTest::newRow("capitals first") << QByteArray("Zorp\nblorp\n") << "Blorp"
                                    << QByteArray("Blorp\nZorp\nblorp\n");
    QTest::newRow("file out of order") << QByteArray("quax\nblorp\n") << "frim"
                                       << QByteArray("blorp\nfrim\nquax\n");
}

// One more word goes to its sorted place, and the word test's set of a
// long list is not made again for it: with millions of words that froze
// the editor for seconds after each word added.
void TestUserDictionarySave::addWordKeepsListSorted()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, word);
    QFETCH(QByteArray, after);
    writeFixture(userDictionaryPath, before);
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    const QTextCursor cursor = probe.editor()->textCursor();
    QVERIFY(!probe.spellingMenus()->checkWord(QStringLiteral("zorbla"), cursor));
    const int built = probe.userDictionarySetsBuilt();
    QVERIFY(built > 0);

    probe.spellingMenus()->addWordAction()->setData(word);
    probe.spellingMenus()->addWordAction()->trigger();
    QCOMPARE(::fileBytes(userDictionaryPath), after);
    QVERIFY(probe.spellingMenus()->checkWord(word, cursor));
    QVERIFY(probe.spellingMenus()->checkWord(QStringLiteral("blorp"), cursor));
    QCOMPARE(probe.userDictionarySetsBuilt(), built);
}

// Only the occurrence at the cursor loses its mark.
void TestUserDictionarySave::ignoreWordAction()
{
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    setDocument(probe, QStringLiteral("teh a teh b teh"), 7);
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), (QStringList{"0-3:m", "6-9:m", "12-15:m"}));
    probe.spellingMenus()->ignoreWordAction()->setData(QStringLiteral("teh"));
    probe.spellingMenus()->ignoreWordAction()->trigger();
    QCOMPARE(probe.ignoreWords(), QStringList{"teh"});
    QCOMPARE(probe.marks(), (QStringList{"0-3:m", "12-15:m"}));
    QVERIFY(!QFileInfo(userDictionaryPath).size());
}

// The new file cannot be made beside the old one: the warning, and the old
// file as it was; the word stays accepted for the session.
void TestUserDictionarySave::readOnlyFolder()
{
    TESSORA_RUN_UNPRIVILEGED();
    QDir().mkpath(userDataFolder);
    writeFixture(userDictionaryPath, "kept\n");
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    QVERIFY(QFile::setPermissions(userDataFolder, QFile::ReadOwner | QFile::ExeOwner));
    addWordExpectingWarning(probe, warningText(QStringLiteral("Unable to open your User Dictionary.")));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("kept\n"));
    QCOMPARE(QDir(userDataFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"userDict.dic"});
    QVERIFY(probe.spellingMenus()->checkWord(QStringLiteral("zorbla"), probe.editor()->textCursor()));
}

// The new file is made, but the file-size limit stops its bytes from
// reaching the disk: the warning names the limit, and the old file is as it
// was (an empty file used to replace it, reported as saved).
void TestUserDictionarySave::bytesCannotBeWritten()
{
    writeFixture(userDictionaryPath, "kept\n");
    QVERIFY(openWindow());
    SpellProbe probe(*window);

    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit previous = limit;
    limit.rlim_cur = 0;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    addWordExpectingWarning(probe, warningText(QStringLiteral("Unable to write your User Dictionary. The file would "
                                                              "pass the file size limit this program runs under.")));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("kept\n"));
    QCOMPARE(QDir(userDataFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"userDict.dic"});
}

// The user dictionary is a link into a full disk: the warning names the
// full disk, and the old file is as it was.
void TestUserDictionarySave::fullDisk()
{
    TESSORA_RUN_WITH_SMALL_DISK();
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QString mounted = SmallDisk::mount(disk.path(), 64 * 1024);
    QVERIFY2(mounted.isEmpty(), qPrintable(mounted));
    // The window goes before the disk its user dictionary is on.
    const auto unmount = qScopeGuard([this, &disk] {
        closeWindow();
        SmallDisk::unmount(disk.path());
    });
    const QString words = writeFixture(disk.filePath(QStringLiteral("words.dic")), "kept\n");
    QVERIFY(QFile::link(words, userDictionaryPath));
    QVERIFY(SmallDisk::fill(disk.path()));

    QVERIFY(openWindow());
    SpellProbe probe(*window);
    QCOMPARE(probe.userDictionaryWords(), QStringList{"kept"});
    // More than the last free bytes could hold.
    probe.userDictionaryWords() << QString(8192, QLatin1Char('w'));
    addWordExpectingWarning(probe, warningText(QStringLiteral("Unable to write your User Dictionary. There is not "
                                                              "enough free disk space.")));
    QFile::remove(userDictionaryPath);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::fileBytes(words), QByteArray("kept\n"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "words.dic"}));
}

void TestUserDictionarySave::replacingFails_data()
{
    QTest::addColumn<bool>("folderMoved");
    QTest::addColumn<QString>("reported");
    QTest::newRow("folder made read-only") << false << QStringLiteral("Permission denied");
    QTest::newRow("folder moved away") << true << QStringLiteral("No such file or directory");
}

// The new words are written whole, but they cannot take the old file's
// place: the warning, and the old file as it was; the word stays accepted
// for the session.
void TestUserDictionarySave::replacingFails()
{
    QFETCH(bool, folderMoved);
    QFETCH(QString, reported);
    if (!folderMoved)
        TESSORA_RUN_UNPRIVILEGED();
    QDir().mkpath(userDataFolder);
    writeFixture(userDictionaryPath, "kept\n");
    QVERIFY(openWindow());
    SpellProbe probe(*window);

    const QString moved = userDataFolder + QStringLiteral("-moved");
    QDir(moved).removeRecursively();
    const QString folder = folderMoved ? moved : userDataFolder;
    probe.beforeUserDictionaryCommit() = [&] {
        if (folderMoved)
            QVERIFY(QDir().rename(userDataFolder, moved));
        else
            QVERIFY(QFile::setPermissions(userDataFolder, QFile::ReadOwner | QFile::ExeOwner));
    };
    addWordExpectingWarning(probe, warningText(QStringLiteral("Unable to put the new User Dictionary in place of "
                                                              "the old one. The system reported: ")
                                               + reported + QLatin1Char('.')));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray bytes = ::fileBytes(QDir(folder).filePath(QStringLiteral("userDict.dic")));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (folderMoved) {
        QDir(userDataFolder).removeRecursively();
        QVERIFY(QDir().rename(moved, userDataFolder));
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(bytes, QByteArray("kept\n"));
    QCOMPARE(files, QStringList{"userDict.dic"});
    QVERIFY(probe.spellingMenus()->checkWord(QStringLiteral("zorbla"), probe.editor()->textCursor()));
}

// A file that could not be read at start is never replaced: it may hold
// words the list does not.
void TestUserDictionarySave::unreadableAtStart()
{
    TESSORA_RUN_UNPRIVILEGED();
    QDir().mkpath(userDataFolder);
    writeFixture(userDictionaryPath, "precious\n");
    QVERIFY(QFile::setPermissions(userDictionaryPath, QFile::WriteOwner));
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    SpellProbe probe(*window);
    QVERIFY(probe.userDictionaryWords().isEmpty());
    QVERIFY(QFile::setPermissions(userDictionaryPath, QFile::ReadOwner | QFile::WriteOwner));
    addWordExpectingWarning(probe);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("precious\n"));
}

void TestUserDictionarySave::notUtf8AtStart()
{
    writeFixture(userDictionaryPath, "caf\xe9\nword\n");
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    SpellProbe probe(*window);
    QCOMPARE(probe.userDictionaryWords().size(), 2);
    ModalDriver driver;
    driver.clickButton(QStringLiteral("OK"));
    probe.userDictionaryWords().append(QStringLiteral("zorbla"));
    probe.saveUserDictionary();
    expectAnswered(driver);
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("caf\xe9\nword\n"));
}

// A file ending in the first byte of a two-byte sequence is not UTF-8: the
// word it was cut from must not be rewritten without its byte.
void TestUserDictionarySave::cutSequenceAtStart()
{
    writeFixture(userDictionaryPath, "word\ncaf\xc3");
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    addWordExpectingWarning(probe);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("word\ncaf\xc3"));
}

void TestUserDictionarySave::notRegularAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("described");
    QTest::newRow("named pipe") << "fifo" << "a named pipe (FIFO)";
    QTest::newRow("link to an endless device") << "zero" << "a character device";
    QTest::newRow("folder") << "folder" << "a folder";
}

// A user dictionary that is not a regular file would hang the start (a
// pipe with no writer) or fill the memory (a device without end). It is
// neither read nor ever replaced, and the user is told so once. The device
// is a node of the test's own: a save that followed the link would replace
// whatever it points at.
void TestUserDictionarySave::notRegularAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, described);
    const QByteArray path = QFile::encodeName(userDictionaryPath);
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    const QString zero = devices.filePath(QStringLiteral("zero"));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QString why;
        if (!DeviceNodes::make(zero, DeviceNodes::Zero, &why))
            QSKIP(qPrintable(why));
        QVERIFY(QFile::link(zero, userDictionaryPath));
    } else {
        QVERIFY(QDir().mkdir(userDictionaryPath));
    }

    {
        auto driver = std::make_unique<ModalDriver>();
        driver->clickButton(QStringLiteral("OK"));
        QVERIFY(openWindow());
        SpellProbe probe(*window);
        QTRY_VERIFY(driver->unanswered().isEmpty());
        expectAnswered(*driver);
        QCOMPARE(driver->seenTexts().size(), 1);
        QVERIFY2(driver->seenTexts().constFirst().contains(described + QStringLiteral(",\nnot a regular file.")),
                 qPrintable(driver->seenTexts().constFirst()));
        driver.reset();
        QVERIFY(probe.userDictionaryWords().isEmpty());
        addWordExpectingWarning(probe);
        closeWindow();
    }

    const QFileInfo after(userDictionaryPath);
    if (kind == QLatin1String("fifo")) {
        QVERIFY(!after.isFile() && after.exists());
    } else if (kind == QLatin1String("zero")) {
        QCOMPARE(after.symLinkTarget(), zero);
        QFile::remove(userDictionaryPath);
        struct stat node = {};
        QCOMPARE(::lstat(QFile::encodeName(zero).constData(), &node), 0);
        QVERIFY2(S_ISCHR(node.st_mode) && node.st_rdev == makedev(1, 5), "the device was replaced");
        QCOMPARE(QDir(devices.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("zero")});
    } else {
        QVERIFY(after.isDir());
        QVERIFY(QDir().rmdir(userDictionaryPath));
    }
}

void TestUserDictionarySave::dialogOk_data()
{
    QTest::addColumn<bool>("ignoreList");
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QStringList>("marks");
    // "teh" and "hello" leave the list, "wrold" enters it. Of the words that
    // left, only those no dictionary accepts are marked.
    QTest::newRow("ignore list") << true << true << QStringList{"0-3:m", "12-15:m"};
    QTest::newRow("user dictionary") << false << true << QStringList{"0-3:m", "12-15:m"};
    QTest::newRow("real-time off") << true << false << QStringList{"16-21:m"};
}

void TestUserDictionarySave::dialogOk()
{
    QFETCH(bool, ignoreList);
    QFETCH(bool, realTime);
    QFETCH(QStringList, marks);
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    QStringList &list = ignoreList ? probe.ignoreWords() : probe.userDictionaryWords();
    list = QStringList{"hello", "teh"};
    setDocument(probe, QStringLiteral("teh hello a teh wrold"), 0);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), QStringList{"16-21:m"});
    probe.action("actionEnable_RT_Spelling")->setChecked(realTime);
    if (realTime)
        probe.action("actionCheck_Spelling")->trigger();

    ModalDriver driver;
    driver.handle([](QWidget *dialog) {
        auto *words = dialog->findChild<QListWidget *>();
        words->setCurrentRow(1);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("REMOVE"));
        words->setCurrentRow(0);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("REMOVE"));
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("wrold"));
        ModalDriver::clickButtonIn(dialog, QStringLiteral("ADD"));
        ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
    });
    probe.action(ignoreList ? "actionUpdate_Ignore_Words" : "actionUpdate_User_Dictionary")->trigger();
    expectAnswered(driver);
    QCOMPARE(list, QStringList{"wrold"});
    QTRY_COMPARE(probe.marks(), marks);
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray(ignoreList ? "" : "wrold\n"));
}

void TestUserDictionarySave::dialogCancel()
{
    writeFixture(userDictionaryPath, "alpha\n");
    QVERIFY(openWindow());
    SpellProbe probe(*window);
    for (const char *action : {"actionUpdate_Ignore_Words", "actionUpdate_User_Dictionary"}) {
        ModalDriver driver;
        driver.handle([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("beta"));
            ModalDriver::clickButtonIn(dialog, QStringLiteral("ADD"));
            ModalDriver::clickButtonIn(dialog, QStringLiteral("CANCEL"));
        });
        probe.action(action)->trigger();
        expectAnswered(driver);
    }
    QCOMPARE(probe.ignoreWords(), QStringList());
    QCOMPARE(probe.userDictionaryWords(), QStringList{"alpha"});
    QCOMPARE(::fileBytes(userDictionaryPath), QByteArray("alpha\n"));
}

TESSORA_TEST(TestUserDictionarySave)
#include "tst_userdictionarysave.moc"
