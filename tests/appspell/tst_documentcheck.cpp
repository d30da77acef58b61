#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include "programstate.h"

#include <QProgressBar>
#include <QtTest>

// The Check Spelling command: every word of the document or of the
// selection, behind an application-modal progress window.
class TestDocumentCheck : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void marks_data();
    void marks();
    void progressWindow();
    void selection_data();
    void selection();
    void emptyDocument();
    void realTimeOff();
    void wholeTextWhileLoading();
    void marksPastTheSelectionStay_data();
    void marksPastTheSelectionStay();
    void noSpellingMarkLeftInWhiteSpace();
    void otherMarksInWordsGo_data();
    void otherMarksInWordsGo();
    void markupVerdictKeptToItsPlace_data();
    void markupVerdictKeptToItsPlace();
};

namespace {

// Notes every progress window shown while it lives.
class ProgressWatcher : public QObject
{
public:
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        auto *bar = qobject_cast<QProgressBar *>(target);
        if (bar && bar->isWindow() && event->type() == QEvent::Show) {
            shown << QStringLiteral("%1|%2|%3|%4")
                         .arg(bar->windowTitle())
                         .arg(bar->windowModality() == Qt::ApplicationModal)
                         .arg(bar->minimum())
                         .arg(bar->maximum());
        }
        return false;
    }
};

} // namespace

void TestDocumentCheck::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestDocumentCheck::init()
{
    QVERIFY(openWindow());
}

void TestDocumentCheck::cleanup()
{
    closeWindow();
}

void TestDocumentCheck::marks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("html5");
    QTest::addColumn<QStringList>("marks");

    QTest::newRow("misspelled words") << "teh cat sat on teh mat" << false
                                      << QStringList{"0-3:m", "15-18:m"};
    QTest::newRow("across lines") << "teh\ncat\n  wrold\n" << false << QStringList{"0-3:m", "10-15:m"};
    QTest::newRow("reference closed") << "a &amp; b" << true << QStringList();
    QTest::newRow("reference left open") << "&copy here" << true << QStringList{"1-5:o"};
    QTest::newRow("reference at the end") << "x &copy" << true << QStringList{"3-7:o"};
    QTest::newRow("tag closed") << "<div class=x>text</div>" << true << QStringList();
    QTest::newRow("tag at the end") << "text <div" << true << QStringList{"6-9:o"};
    QTest::newRow("tag meets another") << "<div text <p>" << true << QStringList{"1-4:o"};
    QTest::newRow("end tag open") << "<p>x</p" << true << QStringList{"6-7:o"};
    QTest::newRow("misspelled, not open") << "<dvi" << true << QStringList{"1-4:m"};
    QTest::newRow("HTML5 off") << "&copy here <table" << false << QStringList();
    // Hunspell rejects 9lives and 3zzq; a word that starts with a digit is
    // never marked.
    QTest::newRow("words starting with a digit") << "9lives and 3zzq" << false << QStringList();
}

void TestDocumentCheck::marks()
{
    QFETCH(QString, text);
    QFETCH(bool, html5);
    QFETCH(QStringList, marks);

    SpellProbe probe(*window);
    if (html5)
        probe.activeDictionaries().append(QStringLiteral("HTML5"));
    probe.editor()->setPlainText(text);
    probe.editor()->setMarkSelections({});
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), marks);
    // A second run renews the marks instead of adding to them.
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), marks);
}

void TestDocumentCheck::progressWindow()
{
    SpellProbe probe(*window);
    const QString text = QStringLiteral("teh cat wrold\nsat");
    probe.editor()->setPlainText(text);
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(5);
    probe.editor()->setTextCursor(cursor);
    const Qt::TextInteractionFlags interaction = probe.editor()->textInteractionFlags();

    ProgressWatcher watcher;
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(watcher.shown, QStringList{QStringLiteral("Spell Checking Document|1|0|%1").arg(text.size() + 1)});
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressBar *>(widget) || !widget->isVisible());
    QCOMPARE(probe.editor()->textInteractionFlags(), interaction);
    QCOMPARE(probe.editor()->textCursor().position(), 5);
    QVERIFY(!probe.editor()->textCursor().hasSelection());
}

void TestDocumentCheck::selection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("made backwards") << 12 << 6;
    // The cursor stands at the selection's end, not its start.
    QTest::newRow("made forwards") << 6 << 12;
}

// Only the words from the one the selection starts in to the last one that
// starts within it; marks elsewhere stay.
void TestDocumentCheck::selection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.editor()->setPlainText(QStringLiteral("teh wrold teh wrold teh"));
    QTextCursor outside(probe.editor()->document());
    outside.setPosition(20);
    outside.setPosition(23, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection kept;
    kept.cursor = outside;
    probe.editor()->setMarkSelections({kept});

    QTextCursor selected = probe.editor()->textCursor();
    selected.setPosition(anchor);
    selected.setPosition(position, QTextCursor::KeepAnchor);
    probe.editor()->setTextCursor(selected);
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), (QStringList{"20-23:x", "4-9:m", "10-13:m"}));
    QCOMPARE(probe.editor()->textCursor().anchor(), anchor);
    QCOMPARE(probe.editor()->textCursor().position(), position);
}

void TestDocumentCheck::emptyDocument()
{
    SpellProbe probe(*window);
    ProgressWatcher watcher;
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(probe.marks(), QStringList());
}

void TestDocumentCheck::realTimeOff()
{
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.editor()->setPlainText(QStringLiteral("a wrold"));
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), QStringList{"2-7:m"});
}

// A text still going in is checked whole: the rest goes in first.
void TestDocumentCheck::wholeTextWhileLoading()
{
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    // More lines than go in at once.
    QString text;
    for (int line = 0; line < 70000; ++line)
        text += line % 5000 == 4999 ? QStringLiteral("teh cat %1\n").arg(line) : QStringLiteral("cat\n");
    text += QStringLiteral("the last wrold\n");
    probe.editor()->setDocumentText(text);
    QVERIFY(probe.editor()->isLoading());
    probe.action("actionCheck_Spelling")->trigger();
    QVERIFY(!probe.editor()->isLoading());
    const QStringList expected = hunspellMisspelled(text, QStringLiteral("en_US"));
    QCOMPARE(expected.size(), 15);
    QCOMPARE(markedWords(*window), expected);
}

void TestDocumentCheck::marksPastTheSelectionStay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("marks");
    // The last word checked starts where the selection ends; the mark of
    // the word after it is not touched.
    QTest::newRow("a quotation mark at the selection's end") << "teh \"wrold end" << 0 << 4
                                                            << QStringList{"5-10:m", "0-3:m"};
    QTest::newRow("a word at the selection's end") << "teh wrold teh" << 0 << 4 << QStringList{"10-13:m", "0-3:m", "4-9:m"};
    QTest::newRow("a selection made backwards") << "teh (wrold) teh" << 4 << 0
                                                << QStringList{"5-10:m", "12-15:m", "0-3:m"};
}

// Check Spelling of a selection leaves the marks of the words after its
// end as they are.
void TestDocumentCheck::marksPastTheSelectionStay()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.editor()->setPlainText(text);
    probe.action("actionCheck_Spelling")->trigger();
    QTextCursor selected = probe.editor()->textCursor();
    selected.setPosition(from);
    selected.setPosition(to, QTextCursor::KeepAnchor);
    probe.editor()->setTextCursor(selected);
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), marks);
}

// A space typed after a marked word takes the mark along, as a text cursor
// would, and deleting the word leaves the mark on the space alone: the
// whole check leaves no spelling mark there.
void TestDocumentCheck::noSpellingMarkLeftInWhiteSpace()
{
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.editor()->setPlainText(QStringLiteral("x teh wrold end"));
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), (QStringList{"2-5:m", "6-11:m"}));
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(5);
    probe.editor()->setTextCursor(cursor);
    QTest::keyClick(probe.editor(), Qt::Key_Space);
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    probe.editor()->setTextCursor(cursor);
    probe.action("actionDelete")->trigger();
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("x   wrold end"));
    QCOMPARE(probe.marks(), (QStringList{"2-3:m", "4-9:m"}));
    probe.editor()->setTextCursor(QTextCursor(probe.editor()->document()));
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), QStringList{"4-9:m"});
}

void TestDocumentCheck::otherMarksInWordsGo_data()
{
    QTest::addColumn<bool>("spellingMarksFirst");
    QTest::newRow("highlights alone") << false;
    QTest::newRow("highlights among spelling marks") << true;
}

// A word Check Spelling checks loses every mark that starts within it, a
// highlight too; one that starts in the white space between words stays,
// whatever other marks the text holds.
void TestDocumentCheck::otherMarksInWordsGo()
{
    QFETCH(bool, spellingMarksFirst);
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.editor()->setPlainText(QStringLiteral("the cat sat on teh mat"));
    if (spellingMarksFirst)
        probe.action("actionCheck_Spelling")->trigger();
    QList<QTextEdit::ExtraSelection> selections = probe.editor()->markSelections();
    QTextCharFormat highlight;
    highlight.setBackground(Qt::yellow);
    for (const auto &range : {std::make_pair(5, 7), std::make_pair(7, 11), std::make_pair(19, 22)}) {
        QTextCursor cursor(probe.editor()->document());
        cursor.setPosition(range.first);
        cursor.setPosition(range.second, QTextCursor::KeepAnchor);
        selections.append({cursor, highlight});
    }
    probe.editor()->setMarkSelections(selections);
    QCOMPARE(probe.marks().filter(QStringLiteral(":x")), (QStringList{"5-7:x", "7-11:x", "19-22:x"}));
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), (QStringList{"7-11:x", "15-18:m"}));
}

void TestDocumentCheck::markupVerdictKeptToItsPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("div after <div>") << "<div> div" << QStringList{"6-9:m"};
    QTest::newRow("div before <div>") << "div <div>" << QStringList{"0-3:m"};
    QTest::newRow("amp after &amp;") << "&amp; amp" << QStringList{"6-9:m"};
    QTest::newRow("p after </p>") << "</p> p" << QStringList{"5-6:m"};
}

// The "HTML5" rule judges a name by the characters around it: a name it
// accepted in its markup is still rejected where it stands alone, in the
// same check.
void TestDocumentCheck::markupVerdictKeptToItsPlace()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    SpellProbe probe(*window);
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    probe.activeDictionaries() = QStringList{QStringLiteral("HTML5")};
    probe.editor()->setPlainText(text);
    probe.action("actionCheck_Spelling")->trigger();
    QCOMPARE(probe.marks(), marks);
}

TESSORA_TEST(TestDocumentCheck)
#include "tst_documentcheck.moc"
