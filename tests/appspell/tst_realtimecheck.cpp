#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QClipboard>
#include <QtTest>

// Real-time checking: the words around the cursor are tested as it moves,
// and only those.
class TestRealTimeCheck : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typingMarks();
    void wordsAroundTheCursor_data();
    void wordsAroundTheCursor();
    void fixingUnmarks();
    void switchingOffRemovesMarks();
    void offChangesNothing();
    void deleteKeyRetests();
    void keystrokeTestsOnlyNearbyWords();
    void oneQuestionPerWordPerEdit_data();
    void oneQuestionPerWordPerEdit();
    void typingAfterDocumentCheck_data();
    void typingAfterDocumentCheck();
    void replacedMarksLetGo_data();
    void replacedMarksLetGo();
    void wordAtTheCursor();
    void pasteAndUndo();
    void typingAfterUndoAndRedo_data();
    void typingAfterUndoAndRedo();
    void undoWalkLetsNoEventThrough();
    void wordBeforeSettingsWaitsForDictionaries();
};

void TestRealTimeCheck::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestRealTimeCheck::init()
{
    QVERIFY(openWindow());
}

void TestRealTimeCheck::cleanup()
{
    closeWindow();
}

void TestRealTimeCheck::wordsAroundTheCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("after a space") << "teh wrold" << 4 << QStringList{"0-3:m", "4-9:m"};
    QTest::newRow("after a full stop") << "teh. wrold" << 5 << QStringList{"0-3:m", "5-10:m"};
    // The check of the word before the bracket takes the mark of the word
    // at the cursor, which must be marked again.
    QTest::newRow("after an opening bracket") << "(teh) wrold" << 1 << QStringList{"1-4:m"};
}

// The real-time check of one keystroke's place, on unmarked text.
void TestRealTimeCheck::wordsAroundTheCursor()
{
    QFETCH(QString, text);
    QFETCH(int, cursorAt);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    probe.editor()->setPlainText(text);
    probe.editor()->setMarkSelections({});
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(cursorAt);
    probe.editor()->setTextCursor(cursor);
    probe.rtCheckCurrentWord();
    QCOMPARE(probe.marks(), marks);
}

void TestRealTimeCheck::typingMarks()
{
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("teh "));
    QCOMPARE(probe.marks(), QStringList{"0-3:m"});
    QTest::keyClicks(probe.editor(), QStringLiteral("cat wrold"));
    QCOMPARE(probe.marks(), (QStringList{"0-3:m", "8-13:m"}));
}

void TestRealTimeCheck::fixingUnmarks()
{
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("teh cat"));
    QCOMPARE(probe.marks(), QStringList{"0-3:m"});
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(3);
    probe.editor()->setTextCursor(cursor);
    QTest::keyClick(probe.editor(), Qt::Key_Backspace);
    QTest::keyClick(probe.editor(), Qt::Key_Backspace);
    QTest::keyClicks(probe.editor(), QStringLiteral("he"));
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("the cat"));
    QCOMPARE(probe.marks(), QStringList());
}

void TestRealTimeCheck::switchingOffRemovesMarks()
{
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("teh wrold "));
    QCOMPARE(probe.marks().size(), 2);
    QAction *realTime = probe.action("actionEnable_RT_Spelling");
    realTime->setChecked(false);
    QCOMPARE(probe.marks(), QStringList());
    // Back on: nothing until words are tested again.
    realTime->setChecked(true);
    QCOMPARE(probe.marks(), QStringList());
    QTest::keyClick(probe.editor(), Qt::Key_Left);
    QCOMPARE(probe.marks(), QStringList{"4-9:m"});
}

void TestRealTimeCheck::offChangesNothing()
{
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    QTest::keyClicks(probe.editor(), QStringLiteral("teh wrold "));
    QTest::keyClick(probe.editor(), Qt::Key_Home);
    QTest::keyClick(probe.editor(), Qt::Key_Delete);
    QCOMPARE(probe.marks(), QStringList());
}

// Delete moves no cursor; the word at the cursor is tested all the same.
void TestRealTimeCheck::deleteKeyRetests()
{
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("helllo"));
    QCOMPARE(probe.marks(), QStringList{"0-6:m"});
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(2);
    probe.editor()->setTextCursor(cursor);
    QTest::keyClick(probe.editor(), Qt::Key_Delete);
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("hello"));
    QCOMPARE(probe.marks(), QStringList());
}

// A keystroke in a long document tests a handful of words, not the text.
void TestRealTimeCheck::keystrokeTestsOnlyNearbyWords()
{
    SpellProbe probe(*window);
    ZORSpeller *speller = probe.spellers().value(englishName());
    QVERIFY(speller);
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("alpha brave charlie delta echo ");
    probe.editor()->setPlainText(text);
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(text.size() / 2);
    probe.editor()->setTextCursor(cursor);
    // The text is checked as it comes on screen; the keystrokes come after
    // that.
    QTRY_VERIFY(!probe.realTimeSpelling()->hasQueuedOnScreen());
    for (const QString &keys : {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("y")}) {
        const int before = speller->lookupCount();
        QTest::keyClicks(probe.editor(), keys);
        QVERIFY2(speller->lookupCount() - before <= 5, qPrintable(keys));
    }
}

void TestRealTimeCheck::oneQuestionPerWordPerEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAt");
    // "\b" stands for Backspace, "\x7f" for Delete.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("edited");
    // The words each key has the dictionary asked about, "|" between keys:
    // those the text had were asked when Check Spelling marked it.
    QTest::addColumn<QString>("questions");
    QTest::newRow("letters in a word") << "teh cat wrold" << 2 << "xy" << "texyh cat wrold" << "texh|texyh";
    QTest::newRow("letters at a word's end") << "teh cat wrold" << 3 << "zq" << "tehzq cat wrold" << "tehz|tehzq";
    QTest::newRow("a space splits a word") << "teh cat wrold" << 10 << " " << "teh cat wr old" << "wr,old";
    QTest::newRow("letters after a space") << "teh cat" << 7 << " dgo" << "teh cat dgo" << "|d|dg|dgo";
    QTest::newRow("Backspace in a word") << "tehh cat wrold" << 4 << "\b" << "teh cat wrold" << "teh";
    QTest::newRow("Backspace joins two words") << "teh wrold cat" << 4 << "\b" << "tehwrold cat" << "tehwrold";
    QTest::newRow("Backspace at a line start") << "teh\nwrold cat" << 4 << "\b\b" << "tewrold cat"
                                               << "tehwrold|tewrold";
    QTest::newRow("Delete in a word") << "tehh cat wrold" << 1 << "\x7f" << "thh cat wrold" << "thh";
    QTest::newRow("Delete joins two words") << "teh wrold cat" << 3 << "\x7f\x7f" << "tehrold cat"
                                            << "tehwrold|tehrold";
    // The word typed back is known already.
    QTest::newRow("typed, then taken back") << "cat wrold" << 9 << "s\b\b" << "cat wrol" << "wrolds||wrol";
}

// Each keystroke asks the dictionary about the words around it that it was
// never asked about, each once: not once for the edit and again for the
// cursor's move, nor again for a word it has answered before. The marks
// are still those of a fresh Check Spelling.
void TestRealTimeCheck::oneQuestionPerWordPerEdit()
{
    QFETCH(QString, text);
    QFETCH(int, cursorAt);
    QFETCH(QString, keys);
    QFETCH(QString, edited);
    QFETCH(QString, questions);
    QStringList asked;
    SpellProbe probe(*window);
    probe.spellerQuestions() = [&asked](const QString &word) { asked << word; };
    probe.editor()->setPlainText(text);
    probe.action("actionCheck_Spelling")->trigger();
    QStringList all = asked;
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(cursorAt);
    probe.editor()->setTextCursor(cursor);

    QStringList perKey;
    for (const QChar key : keys) {
        asked.clear();
        const QString before = probe.editor()->toPlainText();
        if (key == QLatin1Char('\b'))
            QTest::keyClick(probe.editor(), Qt::Key_Backspace);
        else if (key == QChar(0x7f))
            QTest::keyClick(probe.editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(probe.editor(), QString(key));
        QVERIFY(probe.editor()->toPlainText() != before);
        perKey << asked.join(QLatin1Char(','));
        all += asked;
    }
    QCOMPARE(probe.editor()->toPlainText(), edited);
    QCOMPARE(perKey.join(QLatin1Char('|')), questions);
    const QSet<QString> distinct(all.cbegin(), all.cend());
    QVERIFY2(distinct.size() == all.size(), qPrintable(all.join(QLatin1Char(','))));

    QStringList typed = probe.marks();
    probe.spellerQuestions() = nullptr;
    probe.forgetAnswers();
    probe.editor()->setTextCursor(QTextCursor(probe.editor()->document()));
    probe.action("actionCheck_Spelling")->trigger();
    QStringList fresh = probe.marks();
    std::sort(typed.begin(), typed.end());
    std::sort(fresh.begin(), fresh.end());
    QCOMPARE(typed, fresh);
}

void TestRealTimeCheck::typingAfterDocumentCheck_data()
{
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    // Each letter typed in front of "teh" makes one word of the two, marked
    // anew; the space parts them again.
    QTest::newRow("a word typed in front") << 0 << "zzq " << "zzq teh cat wrold and dgo end"
                                           << QStringList{"0-3:m", "12-17:m", "22-25:m", "4-7:m"};
    QTest::newRow("a word fixed") << 21 << "\b\bog" << "teh cat wrold and dog end"
                                  << QStringList{"0-3:m", "8-13:m"};
    QTest::newRow("a space splits a word") << 10 << " " << "teh cat wr old and dgo end"
                                           << QStringList{"0-3:m", "19-22:m", "8-10:m"};
}

// Keystrokes after Check Spelling has marked the text: the marks of the
// words around the cursor change, wherever the text moved them, and the
// others stay as they were.
void TestRealTimeCheck::typingAfterDocumentCheck()
{
    QFETCH(int, cursorAt);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("teh cat wrold and dgo end"));
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), (QStringList{"0-3:m", "8-13:m", "18-21:m"}));
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(cursorAt);
    probe.editor()->setTextCursor(cursor);
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(probe.editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(probe.editor(), QString(key));
    }
    QCOMPARE(probe.editor()->toPlainText(), text);
    // In text order: the order of the list is no concern of the user's.
    QStringList found = probe.marks();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, marks);
}

void TestRealTimeCheck::replacedMarksLetGo_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::newRow("a text loaded") << false;
    QTest::newRow("marks cleared elsewhere, then a text loaded") << true;
}

// Marks the editor no longer shows are not kept: each holds a cursor that
// the document moves on every edit, for each line of a text loaded next.
void TestRealTimeCheck::replacedMarksLetGo()
{
    QFETCH(bool, clearFirst);
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("teh wrold ").repeated(50));
    probe.action("actionCheck_Spelling")->trigger();
    QTest::keyClicks(probe.editor(), QStringLiteral("x"));
    QCOMPARE(probe.marks().size(), 100);

    int heldWhileLoading = -1;
    connect(probe.editor()->document(), &QTextDocument::contentsChange, window, [&] {
        if (heldWhileLoading < 0)
            heldWhileLoading = probe.heldMarks();
    });
    if (clearFirst)
        probe.editor()->setMarkSelections({});
    probe.editor()->loadText(QStringLiteral("a new\ntext\n"));
    QCOMPARE(heldWhileLoading, 0);
}

// The check of the word at the cursor, against the lists and the rules
// the word test goes by.
void TestRealTimeCheck::wordAtTheCursor()
{
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("a teh <b"));
    QTRY_VERIFY(!probe.realTimeSpelling()->hasQueued());
    probe.editor()->setMarkSelections({});
    const auto placeCursor = [&probe](int position) {
        QTextCursor cursor = probe.editor()->textCursor();
        cursor.setPosition(position);
        probe.editor()->setTextCursor(cursor);
    };
    placeCursor(3);
    QCOMPARE(probe.marks(), QStringList{"2-5:m"});
    // Checked again, once the events of the cursor's move are through: the
    // word keeps one mark.
    QCoreApplication::processEvents();
    probe.rtCheckCurrentWord();
    QCOMPARE(probe.marks(), QStringList{"2-5:m"});
    probe.ignoreWords() << QStringLiteral("teh");
    QCoreApplication::processEvents();
    probe.rtCheckCurrentWord();
    QCOMPARE(probe.marks(), QStringList());
    // The "HTML5" rule sees the text around the word.
    probe.activeDictionaries() = QStringList{QStringLiteral("HTML5")};
    placeCursor(7);
    QCOMPARE(probe.marks(), QStringList());
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.ignoreWords().clear();
    placeCursor(3);
    QCOMPARE(probe.marks(), QStringList());
}

// Paste, Undo and Redo check the words of the text they change.
void TestRealTimeCheck::pasteAndUndo()
{
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("one "));
    QApplication::clipboard()->setText(QStringLiteral("teh fine wrold"));
    probe.action("actionPaste")->trigger();
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("one teh fine wrold"));
    QCOMPARE(probe.marks(), (QStringList{"4-7:m", "13-18:m"}));
    probe.editor()->setMarkSelections({});
    probe.action("actionUndo")->trigger();
    probe.action("actionRedo")->trigger();
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("one teh fine wrold"));
    QCOMPARE(probe.marks(), (QStringList{"4-7:m", "13-18:m"}));
}

void TestRealTimeCheck::typingAfterUndoAndRedo_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("undo") << false << QStringLiteral("wrold ") << QStringList{"0-5:m"};
    QTest::newRow("redo") << true << QStringLiteral("one teh wrold ") << QStringList{"4-7:m", "8-13:m"};
}

// Undo and Redo hold the check of the word at the cursor back while they
// move the cursor; the words typed after them are checked as before.
void TestRealTimeCheck::typingAfterUndoAndRedo()
{
    QFETCH(bool, redo);
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    QTest::keyClicks(probe.editor(), QStringLiteral("one teh"));
    QCOMPARE(probe.marks(), QStringList{"4-7:m"});
    probe.action("actionUndo")->trigger();
    QVERIFY(probe.editor()->toPlainText().isEmpty());
    if (redo) {
        probe.action("actionRedo")->trigger();
        probe.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(probe.editor(), QStringLiteral(" "));
    }
    QTest::keyClicks(probe.editor(), QStringLiteral("wrold "));
    QCOMPARE(probe.editor()->toPlainText(), text);
    // The space re-checks the words before it, whose marks are made anew.
    QStringList found = probe.marks();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, marks);
}

// The check after Undo and Redo lets no event through: one let through in
// the middle of it (a keystroke, another Undo) would change the text under
// it. What it leaves for later is checked as it comes on screen.
void TestRealTimeCheck::undoWalkLetsNoEventThrough()
{
    closeWindow();
    QVERIFY(openWindow(WindowOptions().shown()));
    SpellProbe probe(*window);
    QApplication::clipboard()->setText(QStringLiteral("alpha teh beta gamma\n").repeated(1500));
    probe.action("actionPaste")->trigger();
    probe.action("actionUndo")->trigger();
    QVERIFY(probe.editor()->toPlainText().isEmpty());

    bool delivered = false;
    QTimer::singleShot(0, window, [&delivered] { delivered = true; });
    probe.action("actionRedo")->trigger();
    QVERIFY(!delivered);
    showWholeText(probe.editor());
    QCOMPARE(probe.marks().size(), 1500);
    QVERIFY(delivered);
}

// A command-line file opens before the settings load the dictionaries: the
// word at the cursor must not be judged against no dictionary then, and is
// checked once they are there.
void TestRealTimeCheck::wordBeforeSettingsWaitsForDictionaries()
{
    closeWindow();
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    SpellProbe probe(*window);
    QVERIFY(!probe.settingsLoaded());
    probe.editor()->loadText(QStringLiteral("Hello world"));
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(2);
    probe.editor()->setTextCursor(cursor);
    QCOMPARE(probe.marks(), QStringList());
    QTRY_VERIFY(probe.settingsLoaded());
    QCOMPARE(probe.marks(), QStringList());

    probe.editor()->loadText(QStringLiteral("Helo world"));
    cursor.setPosition(2);
    probe.editor()->setTextCursor(cursor);
    QCOMPARE(probe.marks(), QStringList{"0-4:m"});
}

TESSORA_TEST(TestRealTimeCheck)
#include "tst_realtimecheck.moc"
