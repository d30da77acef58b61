#include "apptestsupport.h"
#include "markswindow.h"
#include "spellstate.h"
#include "qarnbasictextedit.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QInputDialog>
#include <QtTest>

// Real-time spelling of what the view does not show: a text loaded, and
// the parts of an edit off screen, wait in a queue that moves with every
// edit made meanwhile, and are checked only once they come on screen.
// Whatever is done while text still waits, the screen is marked by the
// time it is painted, and once the whole text has been shown the marks are
// those of a fresh Check Spelling of it.
class TestQueuedChecks : public QObject, public MarksWindow
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editsWhileTextWaits_data();
    void editsWhileTextWaits();
    void restWaitsUntilShown_data();
    void restWaitsUntilShown();
    void textBeforeTheDictionariesMarkedOnScreen();
    void checkSpellingOfASelectionLeavesWhatItPasses();
    void noDictionaryMarksOnlyTheCursorWords_data();
    void noDictionaryMarksOnlyTheCursorWords();
    void switchedOffNothingWaits();
    void rightClickChecksTheWord();
    void highlightsStay();

private:
    void act(const QString &action);
    void show(const QString &way, int line);
    void editWordList(const char *action, const QString &word);
    // Those of `marks` (as SpellProbe::marks() gives them) that start in
    // `range`, sorted.
    static QStringList marksWithin(const QStringList &marks, const TextRange &range);
};

namespace {

// Calls `shown` when a menu is shown, as it is shown: before the menu's own
// event loop handles any event.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(std::function<void()> shown)
        : shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
            shown();
        return false;
    }

private:
    std::function<void()> shown;
};

// Lines of words, a good share of them misspelled, all of one paragraph
// each: some thousands of lines, many screens.
QString manyLines(int lines, int seed)
{
    const QStringList words{"the",   "teh", "cat",   "cta",   "sat",  "wrold", "on",   "mat", "house",
                            "huose", "fox", "brwon", "jumps", "over", "lazy",  "dgo",  "And", "Teh",
                            "isn't", "mkae", "sense", "of",   "it",   "a",     "quick"};
    QRandomGenerator random{quint32(seed)};
    QString text;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < 8; ++i) {
            text += words.at(random.bounded(words.size()));
            text += random.bounded(6) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral("end.\n");
    }
    return text;
}

int startOf(const QString &mark)
{
    return mark.section(QLatin1Char('-'), 0, 0).toInt();
}

} // namespace

void TestQueuedChecks::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

// A word added to the user dictionary stays in its file: each test starts
// without one.
void TestQueuedChecks::init()
{
    QFile::remove(userDictionaryPath);
    QVERIFY(openWindow(shownForMarks()));
}

void TestQueuedChecks::cleanup()
{
    closeWindows();
}

QStringList TestQueuedChecks::marksWithin(const QStringList &marks, const TextRange &range)
{
    QStringList found;
    for (const QString &mark : marks) {
        if (startOf(mark) >= range.from && startOf(mark) <= range.to)
            found << mark;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Adds `word` to a word list through its dialog, as a user does.
void TestQueuedChecks::editWordList(const char *action, const QString &word)
{
    ModalDriver driver;
    driver.handle([word](QWidget *dialog) {
        dialog->findChild<QLineEdit *>()->setText(word);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("ADD"));
        ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
    });
    trigger(action);
    expectAnswered(driver);
}

void TestQueuedChecks::act(const QString &action)
{
    SpellProbe probe(*window);
    // The cursor in the fifth line, on screen.
    const int inView = editor()->document()->findBlockByNumber(4).position() + 6;
    if (action == QLatin1String("typing")) {
        select(inView, inView);
        QTest::keyClicks(editor(), QStringLiteral(" teh wrold, cat"));
    } else if (action == QLatin1String("typing far below")) {
        // The view follows the cursor to text not checked yet.
        const int below = editor()->document()->findBlockByNumber(1500).position();
        select(below, below);
        QTest::keyClicks(editor(), QStringLiteral("mkae "));
    } else if (action == QLatin1String("paste")) {
        select(inView, inView);
        QApplication::clipboard()->setText(manyLines(300, 7));
        trigger("actionPaste");
    } else if (action == QLatin1String("replace all")) {
        probe.replaceAll(QStringLiteral("at"), QStringLiteral("ta"), false, false);
    } else if (action == QLatin1String("case change")) {
        select(inView, editor()->document()->characterCount() - 200);
        trigger("actionTo_Upper_Case");
    } else if (action == QLatin1String("undo")) {
        probe.replaceAll(QStringLiteral("e"), QStringLiteral("ee"), false, false);
        trigger("actionUndo");
    } else if (action == QLatin1String("redo")) {
        probe.replaceAll(QStringLiteral("e"), QStringLiteral("ee"), false, false);
        trigger("actionUndo");
        trigger("actionRedo");
    } else if (action == QLatin1String("load")) {
        editor()->setPlainText(manyLines(2500, 3));
    } else if (action == QLatin1String("load in parts")) {
        // A text long enough to go in a part at a time, as a large file
        // opens; each part is checked as it comes in.
        editor()->setDocumentText(manyLines(30000, 3));
        QVERIFY(editor()->isLoading());
        QTRY_VERIFY(!editor()->isLoading());
    } else if (action == QLatin1String("scrolling")) {
        editor()->verticalScrollBar()->setValue(editor()->verticalScrollBar()->maximum() / 2);
    } else if (action == QLatin1String("user dictionary")) {
        editWordList("actionUpdate_User_Dictionary", QStringLiteral("wrold"));
    } else if (action == QLatin1String("ignore list")) {
        editWordList("actionUpdate_Ignore_Words", QStringLiteral("teh"));
    } else {
        QFAIL(qPrintable(QStringLiteral("no such action: ") + action));
    }
}

void TestQueuedChecks::editsWhileTextWaits_data()
{
    QTest::addColumn<QString>("action");
    for (const char *action : {"typing", "typing far below", "paste", "replace all", "case change", "undo", "redo",
                               "load", "load in parts", "scrolling", "user dictionary", "ignore list"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

// A text loaded, then at once, with all of it still waiting, one kind of
// edit (or a scroll, or a word list changed). The view's paragraphs are
// marked as a fresh Check Spelling of them marks them by the time they are
// painted, while the rest still waits; once the whole text has been shown,
// every mark is that of a fresh Check Spelling of it, the dictionaries
// asked afresh.
void TestQueuedChecks::editsWhileTextWaits()
{
    QFETCH(QString, action);
    SpellProbe probe(*window);
    editor()->setPlainText(manyLines(3000, 1));
    QVERIFY(probe.realTimeSpelling()->hasQueued());
    act(action);
    if (QTest::currentTestFailed())
        return;
    // The events of the action, up to its paint.
    QCoreApplication::processEvents();
    const TextRange shown = editor()->shownRange();
    QVERIFY(!probe.realTimeSpelling()->hasQueuedOnScreen());
    QVERIFY(probe.realTimeSpelling()->hasQueued());
    const QStringList atOnce = marksWithin(probe.marks(), shown);
    QVERIFY(!atOnce.isEmpty());
    QCOMPARE(spellingMarksWithin(shown), freshCheckWithin(shown));
    showWholeText();
    QStringList marks = probe.marks();
    std::sort(marks.begin(), marks.end());
    const QStringList fresh = freshCheck();
    QCOMPARE(marks.size(), fresh.size());
    QCOMPARE(marks, fresh);
    QCOMPARE(atOnce, marksWithin(fresh, shown));
}

namespace {

// Lines of misspelled words that come nowhere else in the text: the word
// "zqfar" and the number of the line.
QString farLines(int from, int count)
{
    QString text;
    for (int line = from; line < from + count; ++line)
        text += QStringLiteral("zqfar%1 the cat sat on teh mat\n").arg(line);
    return text;
}

} // namespace

void TestQueuedChecks::show(const QString &way, int line)
{
    if (way == QLatin1String("jump")) {
        ModalDriver driver;
        driver.handle([line](QWidget *window) {
            auto *dialog = qobject_cast<QInputDialog *>(window);
            QVERIFY(dialog);
            dialog->setIntValue(line);
            dialog->accept();
        });
        trigger("actionGo_To_Line");
        expectAnswered(driver);
    } else if (way == QLatin1String("page down")) {
        editor()->setFocus();
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(editor(), Qt::Key_PageDown);
    } else if (way == QLatin1String("resize")) {
        // The last lines of the top of the text at the bottom of the view.
        QScrollBar *bar = editor()->verticalScrollBar();
        bar->setValue(line - bar->pageStep());
        QCoreApplication::processEvents();
        window->resize(window->width(), window->height() + 300);
    }
}

void TestQueuedChecks::restWaitsUntilShown_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("way");
    for (const char *action : {"load", "load in parts", "paste", "replace all", "case change", "undo", "redo"})
        QTest::addRow("%s, then a jump", action) << QString::fromLatin1(action) << QStringLiteral("jump");
    QTest::newRow("load, then Page Down") << "load" << "page down";
    QTest::newRow("case change, then Page Down") << "case change" << "page down";
    QTest::newRow("load, then a resize") << "load" << "resize";
}

// An open, or an edit of many lines, checks what it shows: of the words of
// the lines below the top of the text no more are asked about than two
// screens hold (the edit's end, where its cursor stood, and the top). Once
// they come on screen (a jump, scrolling, a larger window), they are marked
// before they are painted as a fresh Check Spelling of them marks them.
void TestQueuedChecks::restWaitsUntilShown()
{
    QFETCH(QString, action);
    QFETCH(QString, way);
    SpellProbe probe(*window);
    QSet<QString> farAsked;
    probe.spellerQuestions() = [&farAsked](const QString &word) {
        if (word.startsWith(QLatin1String("zqfar"), Qt::CaseInsensitive))
            farAsked.insert(word.toLower());
    };
    const int topLines = 60;
    const QString top = manyLines(topLines, 5);
    const int far = action == QLatin1String("load in parts") ? 60000 : 2000;
    if (action == QLatin1String("load")) {
        editor()->setPlainText(top + farLines(0, far));
    } else if (action == QLatin1String("load in parts")) {
        editor()->setDocumentText(top + farLines(0, far));
        QVERIFY(editor()->isLoading());
        QTRY_VERIFY(!editor()->isLoading());
    } else if (action == QLatin1String("paste")) {
        editor()->setPlainText(top + top);
        select(top.size(), top.size());
        QApplication::clipboard()->setText(farLines(0, far));
        trigger("actionPaste");
    } else {
        editor()->setPlainText(top + farLines(0, far));
        QCoreApplication::processEvents();
        if (action == QLatin1String("case change")) {
            trigger("actionSelect_All");
            trigger("actionTo_Upper_Case");
        } else {
            probe.replaceAll(QStringLiteral("cat"), QStringLiteral("cta"), false, false);
            if (action != QLatin1String("replace all"))
                trigger("actionUndo");
            if (action == QLatin1String("redo"))
                trigger("actionRedo");
        }
    }
    QCoreApplication::processEvents();
    editor()->moveCursor(QTextCursor::Start);
    QCoreApplication::processEvents();
    const int page = editor()->viewport()->height() / editor()->fontMetrics().lineSpacing() + 1;
    QVERIFY2(farAsked.size() <= 2 * page, qPrintable(QStringLiteral("%1 asked").arg(farAsked.size())));
    QVERIFY(probe.realTimeSpelling()->hasQueued());
    const int askedBefore = farAsked.size();

    show(way, topLines + far / 2);
    if (QTest::currentTestFailed())
        return;
    // At once, with the paint to come: what is on screen waits no longer.
    editor()->viewport()->repaint();
    const TextRange shown = editor()->shownRange();
    QVERIFY(!probe.realTimeSpelling()->hasQueuedOnScreen());
    QVERIFY(farAsked.size() > askedBefore);
    const QStringList marks = spellingMarksWithin(shown);
    QVERIFY(marks.size() > 2);
    QCOMPARE(marks, freshCheckWithin(shown));
}

// A text put in before the settings (and the dictionaries) are loaded
// waits for them; once they are, its words on screen are marked, and the
// screen shows the marks without anything else asking for a repaint.
void TestQueuedChecks::textBeforeTheDictionariesMarkedOnScreen()
{
    closeWindow();
    QVERIFY(openWindow(WindowOptions().storedSettings().settingsPending()));
    SpellProbe probe(*window);
    QVERIFY(!probe.settingsLoaded());
    editor()->loadText(QStringLiteral("teh wrold is round\n").repeated(3));
    editor()->setCursorWidth(0);
    window->resize(700, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(probe.settingsLoaded());
    QCoreApplication::processEvents();
    QCOMPARE(spellingMarksWithin(editor()->shownRange()).size(), 6);
    QCOMPARE(screenFault(), QString());
}

// Check Spelling of a selection whose end meets an edit still waiting off
// screen: the edit's words beyond the selection stay to be checked. Here
// the edit makes "catx'teh" "cat.'teh", where the apostrophe no longer
// joins "teh" to the word before; the selection ends at the apostrophe,
// and "teh" starts after it.
void TestQueuedChecks::checkSpellingOfASelectionLeavesWhatItPasses()
{
    SpellProbe probe(*window);
    const QString line = QStringLiteral("the cat sat on the mat\n");
    const QString text = line.repeated(40) + QStringLiteral("catx'teh is here\n") + line.repeated(40) + QStringLiteral("zx");
    editor()->setPlainText(text);
    showWholeText();
    // Two replacements: the cursor ends after the second, at the end, and
    // the first waits off screen.
    probe.replaceAll(QStringLiteral("x"), QStringLiteral("."), true, false);
    QCoreApplication::processEvents();
    const int apostrophe = editor()->toPlainText().indexOf(QLatin1Char('\''));
    QVERIFY(probe.realTimeSpelling()->hasQueued());
    // Made from its end, the selection shows its start.
    select(apostrophe, 0);
    QCoreApplication::processEvents();
    QVERIFY(editor()->shownRange().to < apostrophe);
    checkSpelling();
    editor()->goToBlock(40);
    QCoreApplication::processEvents();
    const TextRange shown = editor()->shownRange();
    QVERIFY(shown.from <= apostrophe && apostrophe < shown.to);
    const QStringList marks = spellingMarksWithin(shown);
    QVERIFY(marks.contains(QStringLiteral("%1-%2:m").arg(apostrophe + 1).arg(apostrophe + 4)));
    QCOMPARE(marks, freshCheckWithin(shown));
}

void TestQueuedChecks::noDictionaryMarksOnlyTheCursorWords_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("marks");
    // The cursor ends after the text dropped, at the start of the text
    // pasted.
    QTest::newRow("dropped") << "drop" << QStringList{"25-28:m"};
    QTest::newRow("pasted") << "paste" << QStringList{"0-3:m"};
}

// With every dictionary switched off, every word that starts with a letter
// counts as misspelled: the words an edit puts in are not checked, only
// those at the cursor are, as the cursor's check always does.
void TestQueuedChecks::noDictionaryMarksOnlyTheCursorWords()
{
    QFETCH(QString, how);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    probe.activeDictionaries().clear();
    const QString text = QStringLiteral("teh wrold\nthe cat\nsat on\ncta");
    if (how == QLatin1String("drop")) {
        drop(0, text);
    } else {
        QApplication::clipboard()->setText(text);
        trigger("actionPaste");
    }
    QCOMPARE(editor()->toPlainText(), text);
    QCoreApplication::processEvents();
    QCOMPARE(probe.marks(), marks);
    QVERIFY(!probe.realTimeSpelling()->hasQueued());
}

// Switched off while text waits, real-time checking leaves nothing waiting
// and no mark; switched on again, it marks only what is edited from then on.
void TestQueuedChecks::switchedOffNothingWaits()
{
    SpellProbe probe(*window);
    editor()->setPlainText(manyLines(3000, 1));
    QCoreApplication::processEvents();
    QVERIFY(!probe.marks().isEmpty());
    QAction *realTime = probe.action("actionEnable_RT_Spelling");
    realTime->setChecked(false);
    QVERIFY(!probe.realTimeSpelling()->hasQueued());
    QCOMPARE(probe.marks(), QStringList());
    realTime->setChecked(true);
    QVERIFY(!probe.realTimeSpelling()->hasQueued());
    // Events and scrolls bring back no mark of the text not edited.
    editor()->verticalScrollBar()->setValue(editor()->verticalScrollBar()->maximum() / 3);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(probe.marks(), QStringList());
    const int end = editor()->document()->characterCount() - 1;
    select(end, end);
    QTest::keyClicks(editor(), QStringLiteral("wrold "));
    QCoreApplication::processEvents();
    QCOMPARE(probe.marks(), QStringList{QStringLiteral("%1-%2:m").arg(end).arg(end + 5)});
}

// A word on screen has its mark once the text is in: the editor reports
// its cursor, whose check takes what waits on screen along. The mark is
// there when the menu shows, before any event after the load is handled.
void TestQueuedChecks::rightClickChecksTheWord()
{
    SpellProbe probe(*window);
    editor()->setPlainText(QStringLiteral("a wrold apart\n") + QStringLiteral("the cat sat\n").repeated(3000));
    QVERIFY(probe.realTimeSpelling()->hasQueued());
    QCOMPARE(probe.marks(), QStringList{"2-7:m"});
    QTextCursor word(editor()->document());
    word.setPosition(4);
    const QPoint at = editor()->cursorRect(word).center();

    QStringList whenShown;
    bool shown = false;
    ShowWatch watch([&] {
        if (!shown)
            whenShown = probe.marks();
        shown = true;
    });
    ModalDriver driver;
    driver.handle([](QWidget *menu) { menu->close(); });
    probe.showContextMenu(at);
    expectAnswered(driver);
    QVERIFY(shown);
    QCOMPARE(whenShown, QStringList{"2-7:m"});
}

// Highlight replaces every mark: the text that waited to be checked is not
// checked after it, which would take the highlights off its words. The text
// goes in while the Highlight dialog is up, so that all of it still waits
// when the highlights are made.
void TestQueuedChecks::highlightsStay()
{
    SpellProbe probe(*window);
    const QString text = manyLines(3000, 1);
    bool waited = false;
    ModalDriver driver;
    driver.handle([&](QWidget *dialog) {
        editor()->setPlainText(text);
        waited = probe.realTimeSpelling()->hasQueued();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("cat"));
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    trigger("actionHighlight");
    expectAnswered(driver);
    QVERIFY(waited);
    showWholeText();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QStringList marks = probe.marks();
    QCOMPARE(marks.size(), text.count(QStringLiteral("cat"), Qt::CaseInsensitive));
    QVERIFY(std::all_of(marks.cbegin(), marks.cend(), [](const QString &mark) { return mark.endsWith(QLatin1String(":x")); }));
}

TESSORA_TEST(TestQueuedChecks)
#include "tst_queuedchecks.moc"
