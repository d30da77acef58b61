#include "editcommand.h"
#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "testregistry.h"

#include <QTextDocument>
#include <QtTest>

#include <new>

// A command's guard on an editor of its own: however the command ends, it
// leaves no step open and real-time spelling checking again.
class TestEditCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endsWithTheCommand_data();
    void endsWithTheCommand();
    void stepRecordedAtCursor();

private:

    QarnBasicTextEdit *editor = nullptr;
    SpellChecker *spelling = nullptr;
    RealTimeSpelling *realTime = nullptr;
};

namespace {

const QString text = QStringLiteral("good wrongx good");

enum class End { Refused, Made, TakenBack, FinishedEarly };

QTextCursor place(QTextDocument *document, int anchor, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(EditCommand::Options)

// Real-time spelling is on without a dictionary: an edit's text waits in
// its queue only while a command holds it.
void TestEditCommand::init()
{
    editor = new QarnBasicTextEdit;
    spelling = new SpellChecker(editor);
    realTime = new RealTimeSpelling(editor, spelling, editor);
    realTime->setOn(true);
    editor->setPlainText(text);
    // The text put in whole waits to be shown; without a dictionary it is
    // dropped at the next check.
    realTime->checkAfterCommand();
    QVERIFY(!realTime->hasQueued());
}

void TestEditCommand::cleanup()
{
    delete editor;
    editor = nullptr;
}

void TestEditCommand::endsWithTheCommand_data()
{
    QTest::addColumn<EditCommand::Options>("options");
    QTest::addColumn<End>("end");
    QTest::addColumn<QString>("after");

    const QString made = QStringLiteral("good wrongx good badd zzz");
    const EditCommand::Options many = EditCommand::MarksOffScreen | EditCommand::Onward;
    QTest::newRow("one step, refused") << EditCommand::Options(EditCommand::OneStep) << End::Refused << text;
    QTest::newRow("many edits, refused") << many << End::Refused << text;
    QTest::newRow("one step, made") << EditCommand::Options(EditCommand::OneStep) << End::Made << made;
    QTest::newRow("many edits, made") << many << End::Made << made;
    QTest::newRow("no step, made") << EditCommand::Options() << End::Made << made;
    QTest::newRow("one step, taken back") << EditCommand::Options(EditCommand::OneStep) << End::TakenBack << text;
    QTest::newRow("many edits, taken back") << many << End::TakenBack << text;
    QTest::newRow("many edits, finished early") << many << End::FinishedEarly << made;
}

// The command puts two words in, each an edit of its own, and ends as the
// row says. Afterwards an edit is reported at once (no step left open)
// and does not wait in the queue (no hold left), and what the command
// left waiting was taken up as it ended.
void TestEditCommand::endsWithTheCommand()
{
    QFETCH(EditCommand::Options, options);
    QFETCH(End, end);
    QFETCH(QString, after);

    QTextDocument *document = editor->document();
    const int stepsBefore = document->availableUndoSteps();
    bool madeEdits = false;
    {
        EditCommand command(editor, realTime, options);
        if (end != End::Refused) {
            const bool made = command.edit([this, end] {
                QTextCursor cursor = place(editor->document(), text.size(), text.size());
                editor->replaceSelection(cursor, QStringLiteral(" badd"));
                editor->replaceSelection(cursor, QStringLiteral(" zzz"));
                if (end == End::TakenBack)
                    throw std::bad_alloc();
            });
            QCOMPARE(made, end != End::TakenBack);
            madeEdits = made;
        }
        // Held, the words put in wait to be checked.
        if (madeEdits)
            QVERIFY(realTime->hasQueued());
        if (end == End::FinishedEarly) {
            command.finish();
            QVERIFY(!realTime->hasQueued());
        }
    }
    QVERIFY(!realTime->hasQueued());
    QCOMPARE(editor->toPlainText(), after);
    if (madeEdits) {
        // Undone in one step when the options ask for one.
        if (options & EditCommand::OneStep) {
            editor->undo();
            QCOMPARE(editor->toPlainText(), text);
        }
    } else {
        QCOMPARE(document->availableUndoSteps(), stepsBefore);
    }

    int reported = 0;
    connect(document, &QTextDocument::contentsChange, this, [&reported] { ++reported; });
    QTextCursor cursor = place(document, 0, 0);
    editor->replaceSelection(cursor, QStringLiteral("nott "));
    QCOMPARE(reported, 1);
    QVERIFY(!realTime->hasQueued());
}

// The step goes back to where the command left its cursor, not to where
// it found the editor's; a command that changes nothing records no cursor,
// not even for the step before it.
void TestEditCommand::stepRecordedAtCursor()
{
    editor->setTextCursor(place(editor->document(), 0, 0));
    const EditCommand::Options options = EditCommand::OneStep | EditCommand::StepAtCursor;
    {
        EditCommand command(editor, realTime, options);
        QTextCursor &cursor = command.cursor();
        QVERIFY(command.edit([this, &cursor] {
            cursor.setPosition(5);
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            editor->replaceSelection(cursor, QStringLiteral("right"));
        }));
    }
    {
        EditCommand command(editor, realTime, options);
        QTextCursor &cursor = command.cursor();
        QVERIFY(command.edit([&cursor] { cursor.setPosition(1); }));
    }
    editor->undo();
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(editor->history().steppedCursor(), 10);
}

TESSORA_TEST(TestEditCommand)

#include "tst_editcommand.moc"
