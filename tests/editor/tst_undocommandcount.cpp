#include "testregistry.h"
#include "undocommandcount.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// What the record of undo steps relies on in Qt's undo stack, as
// UndoCommandCount reads it: a Qt version that counts its undo commands
// otherwise fails here.
class TestUndoCommandCount : public QObject
{
    Q_OBJECT

private slots:
    void countMovesAsRelied_data();
    void countMovesAsRelied();
};

void TestUndoCommandCount::countMovesAsRelied_data()
{
    // Each command of the script as "what expected": the number of commands
    // after it, against before it: "more", "same", "fewer" or "none" (0);
    // "announced" when the document announced a new step with it, "twice"
    // when it announced two, each once the text it took out was gone; "redo"
    // when something can be redone after it; "unkept" when the document
    // keeps no undo stack after it.
    QTest::addColumn<QStringList>("script");
    // "the cat sat on the mat"
    QTest::newRow("typing, its undo and redo")
        << QStringList{"type 4 a | more announced", "type 5 b | same", "type 6 c | same", "undo | fewer redo",
                       "redo | more"};
    QTest::newRow("typing in another place") << QStringList{"type 4 a | more announced", "type 10 b | more announced",
                                                            "undo | fewer redo", "undo | fewer redo"};
    QTest::newRow("Backspace held") << QStringList{"backspace 11 | more announced", "backspace 10 | same",
                                                   "backspace 9 | same", "undo | fewer redo", "redo | more"};
    QTest::newRow("Delete held") << QStringList{"delete 8 | more announced", "delete 8 | same", "undo | fewer redo"};
    QTest::newRow("an edit block of three replacements")
        << QStringList{"block | more announced", "undo | fewer redo", "redo | more"};
    QTest::newRow("an edit after an undo drops the redo")
        << QStringList{"type 4 a | more announced", "type 12 b | more announced", "undo | fewer redo",
                       "type 0 c | more announced"};
    QTest::newRow("emptied stacks") << QStringList{"type 4 a | more announced", "undo | fewer redo", "clear | none"};
    QTest::newRow("a text put in whole") << QStringList{"type 4 a | more announced", "plain | none"};
    QTest::newRow("undo and redo of all") << QStringList{"type 4 a | more announced", "block | more announced",
                                                         "undo | fewer redo", "undo | none redo", "redo | more redo",
                                                         "redo | more"};
    // A replacement keeps the length of the text: it adds a command all the
    // same.
    QTest::newRow("a character replaced by another") << QStringList{"replace 4 x | more announced", "undo | fewer redo"};
    // A deletion of text that lies in two pieces of the store, the "c" put
    // in with the text and the accent typed after it: a step for each.
    QTest::newRow("Delete of a letter and the accent typed after it")
        << QStringList{"type 5 \u0301 | more announced", "delete 4 | more announced twice", "undo | fewer redo",
                       "undo | fewer redo", "redo | more redo", "redo | more"};
    QTest::newRow("undo turned off, then on again")
        << QStringList{"type 4 a | more announced", "off | none unkept", "type 5 b | none unkept",
                       "delete 8 | none unkept", "block | none unkept", "on | none", "type 0 c | more announced",
                       "undo | fewer redo"};
}

// Besides how the number moves: an undo brings it back to what it was
// before the step it takes back, and a redo to what it was once the step
// was made.
void TestUndoCommandCount::countMovesAsRelied()
{
    QFETCH(QStringList, script);
    QTextDocument document;
    document.setPlainText(QStringLiteral("the cat sat on the mat"));
    const UndoCommandCount count(&document);
    QVERIFY(count.kept());
    QCOMPARE(count.commands(), 0);
    // The length of the text as each step is announced.
    QVector<int> announced;
    connect(&document, &QTextDocument::undoCommandAdded, this,
            [&announced, &document] { announced.append(document.characterCount()); });
    QTextCursor cursor(&document);
    // The number before each step not undone, and after each undone one.
    QVector<int> beforeSteps;
    QVector<int> afterUndone;
    QStringList done;
    for (const QString &line : qAsConst(script)) {
        const QString command = line.section(QLatin1Char('|'), 0, 0).trimmed();
        const QStringList expected = line.section(QLatin1Char('|'), 1).simplified().split(QLatin1Char(' '));
        const QStringList parts = command.split(QLatin1Char(' '));
        const int before = count.commands();
        announced.clear();
        if (parts.at(0) == QLatin1String("type")) {
            cursor.setPosition(parts.at(1).toInt());
            cursor.insertText(parts.at(2));
        } else if (parts.at(0) == QLatin1String("replace")) {
            cursor.setPosition(parts.at(1).toInt());
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.insertText(parts.at(2));
        } else if (parts.at(0) == QLatin1String("backspace")) {
            cursor.setPosition(parts.at(1).toInt());
            cursor.deletePreviousChar();
        } else if (parts.at(0) == QLatin1String("delete")) {
            cursor.setPosition(parts.at(1).toInt());
            cursor.deleteChar();
        } else if (parts.at(0) == QLatin1String("block")) {
            cursor.beginEditBlock();
            for (int at : {19, 8, 4}) {
                cursor.setPosition(at);
                cursor.setPosition(at + 3, QTextCursor::KeepAnchor);
                cursor.insertText(QStringLiteral("dog"));
            }
            cursor.endEditBlock();
        } else if (parts.at(0) == QLatin1String("undo")) {
            document.undo();
        } else if (parts.at(0) == QLatin1String("redo")) {
            document.redo();
        } else if (parts.at(0) == QLatin1String("clear")) {
            document.clearUndoRedoStacks();
        } else if (parts.at(0) == QLatin1String("off") || parts.at(0) == QLatin1String("on")) {
            document.setUndoRedoEnabled(parts.at(0) == QLatin1String("on"));
        } else {
            document.setPlainText(QStringLiteral("a new text"));
        }
        done << command;
        const int after = count.commands();
        const QString where = QStringLiteral("after %1: %2 commands, %3 before").arg(done.join(QStringLiteral(", "))).arg(after).arg(before);
        const QString movement = expected.at(0);
        if (movement == QLatin1String("more"))
            QVERIFY2(after > before, qPrintable(where));
        else if (movement == QLatin1String("same"))
            QVERIFY2(after == before, qPrintable(where));
        else if (movement == QLatin1String("fewer"))
            QVERIFY2(after < before, qPrintable(where));
        else
            QVERIFY2(after == 0, qPrintable(where));
        const int steps = expected.contains(QStringLiteral("twice")) ? 2 : expected.contains(QStringLiteral("announced")) ? 1 : 0;
        QVERIFY2(announced.count() == steps, qPrintable(where + QStringLiteral(", %1 steps announced").arg(announced.count())));
        for (int i = 1; i < announced.size(); ++i)
            QVERIFY2(announced.at(i) < announced.at(i - 1), qPrintable(where));
        if (!announced.isEmpty())
            QVERIFY2(announced.constLast() == document.characterCount(), qPrintable(where));
        QVERIFY2(count.redoable() == expected.contains(QStringLiteral("redo")), qPrintable(where));
        QVERIFY2(count.kept() == !expected.contains(QStringLiteral("unkept")), qPrintable(where));
        for (int i = 0; i < announced.count(); ++i) {
            beforeSteps.append(before + i);
            afterUndone.clear();
        }
        if (parts.at(0) == QLatin1String("undo")) {
            QVERIFY(!beforeSteps.isEmpty());
            afterUndone.append(before);
            QVERIFY2(after == beforeSteps.takeLast(), qPrintable(where));
        } else if (parts.at(0) == QLatin1String("redo")) {
            QVERIFY(!afterUndone.isEmpty());
            beforeSteps.append(before);
            QVERIFY2(after == afterUndone.takeLast(), qPrintable(where));
        }
    }
}

TESSORA_TEST(TestUndoCommandCount)
#include "tst_undocommandcount.moc"
