#include "longlinemodel.h"
#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Random runs of the commands and keys that edit a document (Replace,
// Replace All, Edit > Delete, the case changes, Paste, Cut, typing, Return,
// Backspace and Delete, Undo and Redo), each run undone back to the file as
// it was opened and made again, then saved. The file holds lines of many
// pieces, or lines short of a piece that pastes, typing, joins and long
// replacements make longer than one, and that replacements with line
// breaks, removals and the deleting keys make short again. Python makes the
// same edits in the text of the file's lines (LongLineModel): after each
// command the editor's lines must be python's, and the saved files python's
// bytes. After each command the pieces keep their rules and the text takes
// every edit; after each key the cursor and its anchor stand where a bare
// QPlainTextEdit holding the text puts them; undone back to the open, the
// document is as it was opened, breaks and all. The places are chosen
// around the breaks between pieces and the line breaks, on either side of
// a break. TESSORA_LONG_SWEEP=N runs N times as many runs.
class TestLongLineRandomRuns : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsSaveAsPythonHasThem_data();
    void editsSaveAsPythonHasThem();

private:
    // One run of `commands` commands from `seed` on the file that
    // LongLineModel makes; fails at the first command after which the editor
    // and python differ.
    void run(quint32 seed, int commands, const QString &text, const QString &codec, const QString &lineEnd,
             bool bom);

    // The commands the runs made, Undo and Redo included.
    int madeCount = 0;
};

namespace {

const int commandsPerRun = 40;

int runCount()
{
    return qMax(1, qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP"));
}

const QStringList replacements = {
    QString(), QStringLiteral("Z"), QStringLiteral("é\n"), QStringLiteral("\r\n"), QStringLiteral("q\rw"),
    QStringLiteral("\nX"), QStringLiteral("Y\n"), QStringLiteral("a longer replacement "),
    QStringLiteral("a longer replacement ").repeated(12),
};

// A text to paste: words, or a run without a space, of up to some pieces,
// with a line break or two at times.
QString pastedText(QRandomGenerator &random)
{
    const int piece = PieceBreaks::pieceLength;
    const int length = 1 + int(random.bounded(random.bounded(3) == 0 ? piece * 3 : piece * 3 / 10));
    QString text;
    if (random.bounded(3) == 0) {
        text = QString(length, QLatin1Char('q'));
    } else {
        while (text.size() < length)
            text += QStringLiteral("word\u00e9 ");
        text.truncate(length);
    }
    for (int i = int(random.bounded(3)); i > 0; --i)
        text.insert(int(random.bounded(text.size() + 1)), random.bounded(2) ? QStringLiteral("\n") : QStringLiteral("\r\n"));
    return text;
}

// Chooses places in the text as its lines hold it, near the breaks
// between pieces most of the time.
class Places
{
public:
    Places(QRandomGenerator &random, const QarnBasicTextEdit *editor)
        : random(random)
        , size(editor->joinedText().size())
    {
        const QVector<int> breaks = editor->pieceBreaks();
        for (int i = 0; i < breaks.size(); ++i)
            lineBreaks.append(breaks.at(i) - i);
    }

    int any()
    {
        int place = int(random.bounded(size + 1));
        if (!lineBreaks.isEmpty() && random.bounded(4) != 0)
            place = lineBreaks.at(int(random.bounded(lineBreaks.size()))) + int(random.bounded(17)) - 8;
        return qBound(0, place, size);
    }

    // A line feed of `text`, or -1 when it has none.
    int lineEnd(const QString &text)
    {
        const int from = int(random.bounded(size + 1));
        const int after = text.indexOf(QLatin1Char('\n'), from);
        return after >= 0 ? after : text.lastIndexOf(QLatin1Char('\n'), from);
    }

private:
    QRandomGenerator &random;
    const int size;
    QVector<int> lineBreaks;
};

// A search text taken from `text` at `start`: a few characters, up to a
// line break.
QString searchText(QRandomGenerator &random, const QString &text, int start, int shortest)
{
    QString find = text.mid(start, shortest + int(random.bounded(4)));
    const int lineBreak = find.indexOf(QLatin1Char('\n'));
    if (lineBreak >= 0)
        find.truncate(lineBreak);
    return find.size() < shortest ? QString() : find;
}

// After a command: the pieces keep their rules, and the text takes every
// edit, Paste included.
void checkShown(const QarnBasicTextEdit &editor, EditingToolsProbe &probe)
{
    const QString outOfRule = piecesOutOfRule(editor);
    QVERIFY2(outOfRule.isEmpty(), qPrintable(outOfRule));
    QVERIFY(!editor.isReadOnly());
    QVERIFY(probe.action("actionPaste")->isEnabled());
}

// A key to press: a character typed, Return, Backspace or Delete.
struct Key
{
    Qt::Key key;
    QString text;
};

void press(QWidget *widget, const Key &key)
{
    QTest::sendKeyEvent(QTest::Press, widget, key.key, key.text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, key.key, key.text, Qt::NoModifier);
}

// The keys to press: a few letters and spaces typed, Return, or Backspace
// or Delete pressed a few times.
QVector<Key> keysToPress(QRandomGenerator &random, int choice)
{
    QVector<Key> keys;
    if (choice < 140) {
        const QString letters = QStringLiteral("abc \u00e9XYZ ");
        for (int i = 1 + int(random.bounded(5)); i > 0; --i) {
            const QChar c = letters.at(int(random.bounded(letters.size())));
            keys.append({c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()), QString(c)});
        }
    } else if (choice < 148) {
        keys.append({Qt::Key_Return, QStringLiteral("\r")});
    } else {
        const Key key{choice < 158 ? Qt::Key_Backspace : Qt::Key_Delete, QString()};
        keys.fill(key, 1 + int(random.bounded(3)));
    }
    return keys;
}

// What `key`, pressed at `at` of `text` as its lines hold it, does for the
// model; none when it changes nothing.
QJsonObject keyCommand(const Key &key, const QString &text, int at)
{
    if (key.key == Qt::Key_Backspace)
        return at > 0 ? QJsonObject{{"op", "backspace"}, {"at", at}, {"count", 1}} : QJsonObject();
    if (key.key == Qt::Key_Delete)
        return at < text.size() ? QJsonObject{{"op", "deletekey"}, {"at", at}, {"count", 1}} : QJsonObject();
    return {{"op", "paste"}, {"from", at}, {"to", at}, {"with", key.key == Qt::Key_Return ? QStringLiteral("\n") : key.text}};
}

// A bare QPlainTextEdit holding the text around a place of a text as its
// lines hold it, its cursor there: the keys pressed there in the editor
// must leave the cursor and its anchor at the same places of the line, and
// the same text around them.
class BareAround
{
public:
    BareAround(const QString &text, int at)
        : from(qMax(0, at - 100))
    {
        bare.setPlainText(text.mid(from, 200));
        QTextCursor cursor = bare.textCursor();
        cursor.setPosition(at - from);
        bare.setTextCursor(cursor);
    }

    void press(const Key &key, const QarnBasicTextEdit &editor)
    {
        ::press(&bare, key);
        const QTextCursor cursor = editor.textCursor();
        QCOMPARE(joinedPosition(editor, cursor.position()) - from, bare.textCursor().position());
        QCOMPARE(joinedPosition(editor, cursor.anchor()) - from, bare.textCursor().anchor());
        const QString edited = bare.toPlainText();
        QVERIFY(editor.joinedText().mid(from, edited.size()) == edited);
    }

private:
    const int from;
    QPlainTextEdit bare;
};

} // namespace

void TestLongLineRandomRuns::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
}

void TestLongLineRandomRuns::cleanup()
{
    closeWindow();
}

void TestLongLineRandomRuns::editsSaveAsPythonHasThem_data()
{
    // The file: "pieces" with lines shown in pieces, "whole" with lines
    // just short of a piece.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("bom");
    QTest::newRow("UTF-8, LF") << "pieces" << "UTF-8" << "\n" << false;
    QTest::newRow("UTF-8, CR LF, BOM") << "pieces" << "UTF-8" << "\r\n" << true;
    QTest::newRow("ISO-8859-1, CR") << "pieces" << "ISO-8859-1" << "\r" << false;
    QTest::newRow("UTF-16LE, CR LF") << "pieces" << "UTF-16LE" << "\r\n" << true;
    QTest::newRow("UTF-16BE, CR LF") << "pieces" << "UTF-16BE" << "\r\n" << true;
    QTest::newRow("lines made long, UTF-8, LF") << "whole" << "UTF-8" << "\n" << false;
    QTest::newRow("lines made long, UTF-16LE, CR LF") << "whole" << "UTF-16LE" << "\r\n" << true;
    QTest::newRow("lines made long, ISO-8859-1, CR") << "whole" << "ISO-8859-1" << "\r" << false;
}

void TestLongLineRandomRuns::editsSaveAsPythonHasThem()
{
    QFETCH(QString, text);
    QFETCH(QString, codec);
    QFETCH(QString, lineEnd);
    QFETCH(bool, bom);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    const quint32 firstSeed = quint32(qHash(QString::fromLatin1(QTest::currentDataTag())));
    madeCount = 0;
    for (int i = 0; i < runCount(); ++i) {
        run(firstSeed + quint32(i), commandsPerRun, text, codec, lineEnd, bom);
        if (QTest::currentTestFailed())
            return;
    }
    if (runCount() > 1)
        qInfo("%d runs, %d commands", runCount(), madeCount);
}

void TestLongLineRandomRuns::run(quint32 seed, int commands, const QString &kind, const QString &codec,
                                  const QString &lineEnd, bool bom)
{
    const QDir dir(folder->path());
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    const QString linesPath = dir.filePath(QStringLiteral("lines.txt"));
    QVERIFY(LongLineModel::makeFile(seed, kind, codec, lineEnd, bom, linesPath, path));
    const QByteArray read = fileBytes(path);
    EditingToolsProbe probe(*window);
    openInPieces(*window, path, codec.toLatin1());
    QarnBasicTextEdit *editor = probe.editor();
    QCOMPARE(editor->showsPieces(), kind == QLatin1String("pieces"));
    const QString opened = editor->toPlainText();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    editor->setFocus();

    const int piece = PieceBreaks::pieceLength;
    QRandomGenerator random(seed);
    LongLineModel model;
    int steps = 0;
    int undone = 0;
    // The document as shown, breaks and all, once each step is made: an
    // undo or a redo back to a step must give it again.
    QStringList shown{opened};
    // Notes a command made, the editor's step before it was `stepBefore`,
    // and checks the editor after it.
    const auto record = [&](QJsonObject command, int stepBefore) {
        if (command.value("op") != "undo" && command.value("op") != "redo") {
            // Typing next to the text the step before put in goes into
            // that step.
            const bool joins = editor->history().currentStep() == stepBefore;
            if (joins)
                command.insert(QStringLiteral("joins"), true);
            steps = steps - undone + (joins ? 0 : 1);
            undone = 0;
            shown = shown.mid(0, steps);
            shown.append(editor->toPlainText());
        } else {
            QVERIFY2(editor->toPlainText() == shown.at(steps - undone),
                     qPrintable(QStringLiteral("seed %1, breaks undone or redone to step %2").arg(seed).arg(steps - undone)));
        }
        model.made(command, editor->joinedText());
        QCOMPARE(probe.action("actionUndo")->isEnabled(), steps > undone);
        QCOMPARE(probe.action("actionRedo")->isEnabled(), undone > 0);
        checkShown(*editor, probe);
    };
    for (int count = 0; count < commands; ++count) {
        const QString text = editor->joinedText();
        Places places(random, editor);
        const QVector<int> breaks = editor->pieceBreaks();
        QJsonObject command;
        const int choice = int(random.bounded(170));
        const bool matchCase = random.bounded(2) == 0;
        const QString with = replacements.at(int(random.bounded(replacements.size())));
        // Where a key is pressed: a place of the line, at the end of a
        // piece or at the start of the next where a break stands there.
        const int at = places.any();
        const bool inPiece = random.bounded(2) == 0;
        const int stepBefore = editor->history().currentStep();
        if (choice >= 125 && choice < 166) {
            // Each key is a command of its own for the model: typing goes
            // into the step of the typing before, as far as the document
            // takes it so.
            const int start = documentPosition(breaks, at, inPiece);
            selectText(editor, start, start);
            BareAround bare(text, at);
            for (const Key &key : keysToPress(random, choice)) {
                const QString before = editor->joinedText();
                const QJsonObject keyMade = keyCommand(key, before, joinedPosition(*editor, editor->textCursor().position()));
                const int keyStep = editor->history().currentStep();
                press(editor, key);
                bare.press(key, *editor);
                if (QTest::currentTestFailed())
                    return;
                if (!keyMade.isEmpty())
                    record(keyMade, keyStep);
                else
                    QVERIFY(editor->joinedText() == before);
                if (QTest::currentTestFailed())
                    return;
            }
            continue;
        } else if (choice >= 100) {
            if (choice < 115 || choice >= 166) {
                // Paste over a range, or Cut of one, across breaks.
                const bool cut = choice >= 166;
                const int to = qMin(int(text.size()), at + int(random.bounded(random.bounded(2) ? 1 + piece / 10 : 50)));
                if (cut && to == at)
                    continue;
                const QString pasted = cut ? QString() : pastedText(random);
                command = {{"op", "paste"}, {"from", at}, {"to", to}, {"with", pasted}};
                selectText(editor, documentPosition(breaks, at, true), documentPosition(breaks, to, false));
                if (cut) {
                    probe.action("actionCut")->trigger();
                    QVERIFY(QApplication::clipboard()->text() == text.mid(at, to - at));
                } else {
                    QApplication::clipboard()->setText(pasted);
                    probe.action("actionPaste")->trigger();
                }
            } else {
                // Two lines joined by the Delete key.
                const int lineEnd = places.lineEnd(text);
                if (lineEnd < 0)
                    continue;
                command = {{"op", "delete"}, {"from", lineEnd}, {"to", lineEnd + 1}};
                const int position = documentPosition(breaks, lineEnd, true);
                selectText(editor, position, position);
                QTest::keyClick(editor, Qt::Key_Delete);
            }
        } else if (choice < 25) {
            const QString find = searchText(random, text, places.any(), 3);
            if (find.isEmpty())
                continue;
            command = {{"op", "all"}, {"find", find}, {"with", with}, {"case", matchCase}};
            probe.replaceAll(find, with, matchCase, false);
        } else if (choice < 45) {
            const int start = places.any();
            const QString find = searchText(random, text, start, 2);
            if (find.isEmpty())
                continue;
            const int from = qMax(0, start - int(random.bounded(40)));
            command = {{"op", "one"}, {"at", from}, {"find", find}, {"with", with}, {"case", matchCase}};
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(documentPosition(breaks, from, true));
            editor->setTextCursor(cursor);
            probe.findNext(find, matchCase, false, true);
            QVERIFY(probe.findReplace().isMatchSelected());
            probe.replace(find, with, matchCase, false, true);
        } else if (choice < 75) {
            // Now and then a range that starts at a line feed, which
            // joins two lines.
            const int lineEnd = random.bounded(4) == 0 ? places.lineEnd(text) : -1;
            const int from = lineEnd >= 0 ? lineEnd : at;
            const int to = qMin(int(text.size()), from + 1 + int(random.bounded(random.bounded(4) == 0 ? piece * 3 : 40)));
            if (to <= from)
                continue;
            const bool remove = choice < 60;
            const bool upper = random.bounded(2) == 0;
            command = remove ? QJsonObject{{"op", "delete"}, {"from", from}, {"to", to}}
                             : QJsonObject{{"op", "case"}, {"from", from}, {"to", to}, {"upper", upper}};
            const int start = documentPosition(breaks, from, true);
            const int end = documentPosition(breaks, to, false);
            // Made either way: taken out backwards, it comes back with
            // its undo as forward deletions put back.
            if (random.bounded(2) == 0)
                selectText(editor, start, end);
            else
                selectText(editor, end, start);
            const int undoCommands = editor->document()->availableUndoSteps();
            probe.action(remove ? "actionDelete" : upper ? "actionTo_Upper_Case" : "actionTo_Lower_Case")->trigger();
            // A case change that finds nothing to change edits nothing and
            // leaves no undo step: for the model it is no command.
            if (editor->document()->availableUndoSteps() == undoCommands) {
                QCOMPARE(editor->joinedText(), text);
                continue;
            }
        } else if (choice < 88) {
            if (steps == undone)
                continue;
            command = {{"op", "undo"}};
            probe.action("actionUndo")->trigger();
            ++undone;
        } else {
            if (undone == 0)
                continue;
            command = {{"op", "redo"}};
            probe.action("actionRedo")->trigger();
            --undone;
        }
        record(command, stepBefore);
        if (QTest::currentTestFailed())
            return;
    }
    // Back to the file as opened, and forward again to the last edit.
    for (; undone < steps; ++undone) {
        probe.action("actionUndo")->trigger();
        model.made(QJsonObject{{"op", "undo"}}, editor->joinedText());
        checkShown(*editor, probe);
        QVERIFY2(editor->toPlainText() == shown.at(steps - undone - 1),
                 qPrintable(QStringLiteral("seed %1, breaks undone to step %2").arg(seed).arg(steps - undone - 1)));
        if (QTest::currentTestFailed())
            return;
    }
    saveAnswering(*window, codec.toLatin1(), bom);
    const QByteArray undoneToOpen = fileBytes(path);
    for (; undone > 0; --undone) {
        probe.action("actionRedo")->trigger();
        model.made(QJsonObject{{"op", "redo"}}, editor->joinedText());
        checkShown(*editor, probe);
        QVERIFY2(editor->toPlainText() == shown.at(steps - undone + 1),
                 qPrintable(QStringLiteral("seed %1, breaks redone to step %2").arg(seed).arg(steps - undone + 1)));
        if (QTest::currentTestFailed())
            return;
    }
    saveAnswering(*window, codec.toLatin1(), bom);

    const QString expectedPath = dir.filePath(QStringLiteral("expected.txt"));
    madeCount += model.count();
    const QString differences = model.differences(linesPath, dir.path(), codec, lineEnd, bom, expectedPath);
    QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("seed %1, %2").arg(seed).arg(differences)));
    QVERIFY2(undoneToOpen == read, qPrintable(QStringLiteral("seed %1, undone to the open").arg(seed)));
    QVERIFY2(fileBytes(path) == fileBytes(expectedPath), qPrintable(QStringLiteral("seed %1, saved").arg(seed)));
}

TESSORA_TEST(TestLongLineRandomRuns)
#include "tst_longlinerandomruns.moc"
