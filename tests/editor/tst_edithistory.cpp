#include "edithistory.h"
#include "editrun.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// The edits the record gives for each change of a document, against text
// cursors at every place in it, which the document moves itself: typing,
// Backspace and Delete held down, Undo, Redo and emptied stacks.
class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    void changesAgreeWithCursors_data();
    void changesAgreeWithCursors();
    void stepOfANewStackKept();
    void undoAndRedoFindTheirStep_data();
    void undoAndRedoFindTheirStep();
    void stepsKeepWhatTheyDidToBreaks();
};

namespace {

// A document whose changes reach an EditHistory as an editor's reach its
// record: each edit told of as the editor works it out from its cursor, and
// each new step announced with where the cursor stands.
class RecordedDocument
{
public:
    RecordedDocument()
    {
        // A document tells of its changes once it has a layout.
        document.documentLayout();
        document.setPlainText(QStringLiteral("the cat sat on the mat"));
        QObject::connect(&document, &QTextDocument::undoCommandAdded, [this] {
            commandAdded = true;
            history.stepAdded(&document, cursor.position());
        });
        QObject::connect(&document, &QTextDocument::contentsChange, [this](int from, int removed, int added) {
            changes.append(history.changed(&document, from, removed, added, made, commandAdded));
            commandAdded = false;
            made.clear();
        });
    }

    // Runs one command of the script; an empty string when it is known.
    QString run(const QString &command)
    {
        const QStringList parts = command.split(QLatin1Char(' '));
        const QString &name = parts.at(0);
        const int at = parts.value(1).toInt();
        if (name == QLatin1String("type")) {
            cursor.setPosition(at);
            for (const QChar c : parts.at(2)) {
                made = {{cursor.position(), 0, 1}};
                cursor.insertText(QString(c));
            }
        } else if (name == QLatin1String("backspace")) {
            cursor.setPosition(at);
            for (int i = parts.at(2).toInt(); i > 0; --i) {
                made = {{cursor.position() - 1, 1, 0}};
                cursor.deletePreviousChar();
            }
        } else if (name == QLatin1String("delete")) {
            cursor.setPosition(at);
            for (int i = parts.at(2).toInt(); i > 0; --i) {
                made = {{cursor.position(), 1, 0, true}};
                cursor.deleteChar();
            }
        } else if (name == QLatin1String("wordback") || name == QLatin1String("wordforward")) {
            // The word keys move the cursor's position over the word, its
            // anchor staying, and take the selection out: backwards, a
            // removal whose undo keeps a cursor at its start.
            const bool back = name == QLatin1String("wordback");
            cursor.setPosition(at);
            cursor.movePosition(back ? QTextCursor::PreviousWord : QTextCursor::NextWord, QTextCursor::KeepAnchor);
            made = {{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), 0, back}};
            cursor.removeSelectedText();
        } else if (name == QLatin1String("undo")) {
            document.undo(&cursor);
        } else if (name == QLatin1String("redo")) {
            document.redo(&cursor);
        } else if (name == QLatin1String("clear")) {
            // The stacks go without a change of the text; the record learns
            // of it only from the next change.
            document.clearUndoRedoStacks();
        } else {
            return QStringLiteral("unknown command ") + command;
        }
        return QString();
    }

    QTextDocument document;
    QTextCursor cursor{&document};
    EditHistory history;
    QVector<TextChange> made;
    bool commandAdded = false;
    QVector<QVector<TextChange>> changes;
};

} // namespace

void TestEditHistory::changesAgreeWithCursors_data()
{
    QTest::addColumn<QStringList>("script");
    // "the cat sat on the mat": cat 4-7, sat 8-11, mat 19-22.
    QTest::newRow("typing, its undo and redo") << QStringList{"type 7 s", "type 8 xy", "undo", "redo"};
    QTest::newRow("typing in two places") << QStringList{"type 4 a", "type 20 bc", "undo", "undo", "redo", "redo"};
    QTest::newRow("Backspace held") << QStringList{"backspace 11 3", "undo", "redo", "undo"};
    QTest::newRow("Delete held") << QStringList{"delete 8 3", "undo", "redo", "undo"};
    QTest::newRow("Delete then Backspace in one place")
        << QStringList{"delete 8 2", "backspace 8 2", "undo", "undo", "redo"};
    QTest::newRow("Backspace, then Delete where it stopped")
        << QStringList{"backspace 11 2", "delete 9 1", "undo", "undo", "redo", "redo"};
    QTest::newRow("undo, then a new step") << QStringList{"type 4 a", "type 12 b", "undo", "type 0 c", "undo", "redo"};
    QTest::newRow("a word deleted backwards") << QStringList{"wordback 11", "undo", "redo", "undo"};
    QTest::newRow("a word deleted forwards") << QStringList{"wordforward 8", "undo", "redo", "undo"};
    QTest::newRow("two words deleted backwards, then typing")
        << QStringList{"wordback 11", "wordback 8", "type 4 x", "undo", "undo", "undo", "redo", "redo"};
    // After the stacks are emptied an insertion where a Delete was looks
    // like that Delete's undo, and must not be taken for it.
    QTest::newRow("emptied stacks, then an insertion where a Delete was")
        << QStringList{"type 0 x", "delete 8 1", "clear", "type 8 s"};
    QTest::newRow("emptied stacks after an undo")
        << QStringList{"type 4 a", "type 12 bb", "undo", "clear", "type 12 c", "undo", "redo"};
}

// After each command, a cursor placed at every position before it must be
// where the edits the record gave for the command move it.
void TestEditHistory::changesAgreeWithCursors()
{
    QFETCH(QStringList, script);
    RecordedDocument recorded;
    QStringList done;
    for (const QString &command : qAsConst(script)) {
        done << command;
        QList<QTextCursor> twins;
        for (int position = 0; position < recorded.document.characterCount(); ++position)
            twins << QTextCursor(&recorded.document);
        for (int position = 0; position < twins.size(); ++position)
            twins[position].setPosition(position);
        recorded.changes.clear();
        const QString fault = recorded.run(command);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Each change the document reported moves the positions on from
        // where the one before left them.
        for (int position = 0; position < twins.size(); ++position) {
            int moved = position;
            for (const QVector<TextChange> &change : qAsConst(recorded.changes))
                moved = EditRun(change).moved(moved);
            QVERIFY2(moved == twins.at(position).position(),
                     qPrintable(QStringLiteral("after %1: %2 went to %3, a text cursor to %4")
                                    .arg(done.join(QStringLiteral(", ")))
                                    .arg(position)
                                    .arg(moved)
                                    .arg(twins.at(position).position())));
        }
    }
}

// The stacks found emptied in the same change as a new step is announced:
// that step is the first of the new stack, and its Undo finds where the
// cursor stood for it.
void TestEditHistory::stepOfANewStackKept()
{
    RecordedDocument recorded;
    for (const QString &command : {QStringLiteral("type 4 a"), QStringLiteral("type 12 bb"), QStringLiteral("clear"),
                                   QStringLiteral("type 20 c")})
        QVERIFY(recorded.run(command).isEmpty());
    QCOMPARE(recorded.history.stepCursors().size(), 1);
    QCOMPARE(recorded.history.currentStep(), 0);
    const int made = recorded.history.stepCursors().at(0);
    recorded.run(QStringLiteral("undo"));
    QCOMPARE(recorded.history.steppedCursor(), made);
    QCOMPARE(recorded.history.currentStep(), -1);
}

void TestEditHistory::undoAndRedoFindTheirStep_data()
{
    QTest::addColumn<QStringList>("script");
    // "the cat sat on the mat": cat 4-7, sat 8-11, mat 19-22.
    QTest::newRow("two steps, both undone and redone")
        << QStringList{"type 4 a", "type 12 b", "undo", "undo", "redo", "redo"};
    QTest::newRow("three steps, one undone, redone, undone")
        << QStringList{"type 4 a", "backspace 11 2", "delete 0 1", "undo", "redo", "undo", "undo"};
    QTest::newRow("typing that joins the step before")
        << QStringList{"type 4 a", "type 5 bc", "type 20 d", "undo", "undo"};
    QTest::newRow("an undo, then a new step")
        << QStringList{"type 4 a", "type 12 b", "undo", "type 0 c", "undo", "redo"};
}

// After each Undo the step it took back is found, with the cursor kept for
// it, and after each Redo the step it made again; the test counts the steps
// the document announced.
void TestEditHistory::undoAndRedoFindTheirStep()
{
    QFETCH(QStringList, script);
    RecordedDocument recorded;
    QSignalSpy announced(&recorded.document, &QTextDocument::undoCommandAdded);
    int current = -1;
    QStringList done;
    for (const QString &command : qAsConst(script)) {
        done << command;
        announced.clear();
        QVERIFY(recorded.run(command).isEmpty());
        const EditHistory &history = recorded.history;
        const QString where = QStringLiteral("after %1").arg(done.join(QStringLiteral(", ")));
        int stepped = -1;
        if (command == QLatin1String("undo"))
            stepped = current--;
        else if (command == QLatin1String("redo"))
            stepped = ++current;
        else
            current += announced.count();
        QVERIFY2(history.currentStep() == current,
                 qPrintable(where + QStringLiteral(": step %1, not %2").arg(history.currentStep()).arg(current)));
        QCOMPARE(history.stepCursors().size() > current, true);
        const int cursor = stepped >= 0 ? history.stepCursors().at(stepped) : -1;
        QVERIFY2(history.steppedCursor() == cursor, qPrintable(where + QStringLiteral(": the cursor kept %1, not %2")
                                                                           .arg(history.steppedCursor())
                                                                           .arg(cursor)));
    }
}

// What a step did to the breaks between pieces comes back with its Undo
// and its Redo. Typing that goes into a step is offered what the step did
// before it; a step that keeps nothing of the breaks leaves its Undo and
// its Redo with nothing, and steps a new one drops are gone.
void TestEditHistory::stepsKeepWhatTheyDidToBreaks()
{
    RecordedDocument recorded;
    EditHistory &history = recorded.history;
    const auto keep = [&history](int mark) {
        QVERIFY(history.keepsStepPieces());
        PieceBreaks::Step step;
        step.from = mark;
        history.setStepPieces(step);
    };
    const auto stepped = [&history] {
        QVector<int> marks;
        for (const PieceBreaks::Step &step : history.steppedPieces())
            marks.append(step.from);
        return marks;
    };
    QVERIFY(recorded.run(QStringLiteral("type 4 a")).isEmpty());
    QVERIFY(!history.joinedStepPieces());
    keep(1);
    QVERIFY(recorded.run(QStringLiteral("type 12 b")).isEmpty());
    QVERIFY(!history.joinedStepPieces());
    keep(2);
    QVERIFY(recorded.run(QStringLiteral("type 13 c")).isEmpty());
    QVERIFY(history.joinedStepPieces());
    QCOMPARE(history.joinedStepPieces()->from, 2);
    keep(3);
    QVERIFY(stepped().isEmpty());
    const QVector<QPair<QString, QVector<int>>> script = {
        {QStringLiteral("undo"), {3}},
        {QStringLiteral("redo"), {3}},
        {QStringLiteral("undo"), {3}},
        {QStringLiteral("undo"), {1}},
        {QStringLiteral("redo"), {1}},
        {QStringLiteral("type 0 x"), {}},
        {QStringLiteral("undo"), {}},
        {QStringLiteral("redo"), {}},
    };
    for (const auto &step : script) {
        QVERIFY(recorded.run(step.first).isEmpty());
        QCOMPARE(stepped(), step.second);
        if (!step.second.isEmpty())
            QCOMPARE(history.steppedBack(), step.first == QLatin1String("undo"));
        QVERIFY(!history.keepsStepPieces() || step.first.startsWith(QLatin1String("type")));
    }
    // The step "type 12 b" was dropped by "type 0 x": nothing to redo.
    QVERIFY(!recorded.document.isRedoAvailable());
}

TESSORA_TEST(TestEditHistory)
#include "tst_edithistory.moc"
