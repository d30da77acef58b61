#include "longlinemodel.h"
#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

// Random runs of a command given while a large file is still going in, one
// that needs the text beyond what is in: typing, the deleting keys, Paste,
// Replace All and Replace of a text found only past what is in, a case
// change up to the end, Select All and Copy, typing at the end. It puts
// the rest in first and acts as on the whole text. Python's model of the
// edits (longlinemodel.h) makes the same edit in the file's text: after it,
// and after its Undo and Redo, the editor's text must be python's, and the
// save python's bytes. TESSORA_LONG_SWEEP=N runs N times as many runs.
class TestLoadRandomRuns : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandsWhileLoadingAsPythonHasThem_data();
    void commandsWhileLoadingAsPythonHasThem();

private:
    void run(quint32 seed, const QString &codec, const QString &lineEnd, bool bom);
    // Gives the command made of `random` to the editor while its text goes
    // in, `text` being the whole text, whose lines from `tail` on are found
    // nowhere before; the command for python, or none for one that edits
    // nothing.
    QJsonObject command(QRandomGenerator &random, const QString &text, int tail);
};

namespace {

const int runsPerRow = 3;
// More characters than go in at once.
const int textLength = 1200000;

// A few characters of `text` from `start`, within a line; empty when there
// are too few.
QString searchText(const QString &text, int start, int length)
{
    QString find = text.mid(start, length);
    const int lineBreak = find.indexOf(QLatin1Char('\n'));
    if (lineBreak >= 0)
        find.truncate(lineBreak);
    return find.size() < 3 ? QString() : find;
}

// None makes a line longer than a piece: the longest lines of the model's
// text are just short of one.
const QStringList replacements = {QString(), QStringLiteral("Z"), QStringLiteral("\u00e9\n"), QStringLiteral("\nX")};

} // namespace

void TestLoadRandomRuns::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
}

void TestLoadRandomRuns::cleanup()
{
    closeWindow();
}

void TestLoadRandomRuns::commandsWhileLoadingAsPythonHasThem_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("bom");
    QTest::newRow("UTF-8, LF") << "UTF-8" << "\n" << false;
    QTest::newRow("UTF-8, CR LF, BOM") << "UTF-8" << "\r\n" << true;
    QTest::newRow("ISO-8859-1, CR") << "ISO-8859-1" << "\r" << false;
    QTest::newRow("UTF-16LE, CR LF, BOM") << "UTF-16LE" << "\r\n" << true;
}

void TestLoadRandomRuns::commandsWhileLoadingAsPythonHasThem()
{
    QFETCH(QString, codec);
    QFETCH(QString, lineEnd);
    QFETCH(bool, bom);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    const quint32 firstSeed = quint32(qHash(QString::fromLatin1(QTest::currentDataTag())));
    const int runs = runsPerRow * qMax(1, qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP"));
    for (int i = 0; i < runs; ++i) {
        run(firstSeed + quint32(i), codec, lineEnd, bom);
        if (QTest::currentTestFailed())
            return;
    }
}

QJsonObject TestLoadRandomRuns::command(QRandomGenerator &random, const QString &text, int tail)
{
    EditingToolsProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    const int loaded = editor->document()->characterCount() - 1;
    // A place in the part that is in, and a text found only past it.
    const int at = 1 + int(random.bounded(loaded - 1));
    const QString beyond = searchText(text, tail + int(random.bounded(text.size() - tail - 30)), 12 + int(random.bounded(8)));
    const QString with = replacements.at(int(random.bounded(replacements.size())));
    const bool matchCase = random.bounded(2) == 0;
    selectText(editor, at, at);
    switch (random.bounded(9)) {
    case 0:
        QTest::keyClicks(editor, QStringLiteral("xy"));
        return {{"op", "paste"}, {"from", at}, {"to", at}, {"with", "xy"}};
    case 1:
        QTest::keyClick(editor, Qt::Key_Backspace);
        return {{"op", "delete"}, {"from", at - 1}, {"to", at}};
    case 2:
        QTest::keyClick(editor, Qt::Key_Delete);
        return {{"op", "delete"}, {"from", at}, {"to", at + 1}};
    case 3: {
        const int to = qMin(loaded, at + int(random.bounded(50)));
        const QString pasted = QStringLiteral("p\u00e9 w\nand").left(1 + int(random.bounded(8)));
        selectText(editor, at, to);
        QApplication::clipboard()->setText(pasted);
        probe.action("actionPaste")->trigger();
        return {{"op", "paste"}, {"from", at}, {"to", to}, {"with", pasted}};
    }
    case 4:
        if (beyond.isEmpty())
            return {};
        probe.replaceAll(beyond, with, matchCase, false);
        return {{"op", "all"}, {"find", beyond}, {"with", with}, {"case", matchCase}};
    case 5:
        if (beyond.isEmpty())
            return {};
        probe.findNext(beyond, matchCase, false, true);
        if (!probe.findReplace().isMatchSelected()) {
            QTest::qFail("the search found nothing", __FILE__, __LINE__);
            return {};
        }
        probe.replace(beyond, with, matchCase, false, true);
        return {{"op", "one"}, {"at", at}, {"find", beyond}, {"with", with}, {"case", matchCase}};
    case 6: {
        // Up to where the end will be: the selection goes on with the text.
        const bool upper = random.bounded(2) == 0;
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        probe.action(upper ? "actionTo_Upper_Case" : "actionTo_Lower_Case")->trigger();
        return {{"op", "case"}, {"from", at}, {"to", text.size()}, {"upper", upper}};
    }
    case 7:
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        probe.action("actionCopy")->trigger();
        if (QApplication::clipboard()->text() != text)
            QTest::qFail("Select All and Copy did not copy the whole text", __FILE__, __LINE__);
        return {};
    default:
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("zz"));
        return {{"op", "paste"}, {"from", text.size()}, {"to", text.size()}, {"with", "zz"}};
    }
}

void TestLoadRandomRuns::run(quint32 seed, const QString &codec, const QString &lineEnd, bool bom)
{
    const QDir dir(folder->path());
    const QString someLines = dir.filePath(QStringLiteral("some lines.txt"));
    const QString tailLines = dir.filePath(QStringLiteral("last lines.txt"));
    const QString linesPath = dir.filePath(QStringLiteral("lines.txt"));
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    for (const QString &lines : {someLines, tailLines}) {
        QVERIFY(LongLineModel::makeFile(lines == someLines ? seed : ~seed, QStringLiteral("whole"), codec, lineEnd,
                                        false, lines, dir.filePath(QStringLiteral("some.txt"))));
    }
    // The model's lines, again and again, up to a text that goes in a part
    // at a time, and other lines at its end.
    const QString some = QString::fromUtf8(fileBytes(someLines));
    QString text;
    while (text.size() < textLength)
        text += some;
    const int tail = text.size();
    text += QString::fromUtf8(fileBytes(tailLines));
    writeFixture(linesPath, text.toUtf8());
    QVERIFY(writeMadeFile(path, QStringLiteral("open(r'%1', encoding='utf-8', newline='').read()").arg(linesPath),
                          codec, lineEnd, bom));

    EditingToolsProbe probe(*window);
    probe.codecMenus()->setReadCodec(codec.toLatin1());
    probe.codecMenus()->setWriteCodec(codec.toLatin1());
    probe.openFile(path);
    QarnBasicTextEdit *editor = probe.editor();
    editor->setFocus();
    QVERIFY(editor->isLoading());

    QRandomGenerator random(seed);
    const QJsonObject made = command(random, text, tail);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!editor->isLoading());
    if (made.isEmpty()) {
        QVERIFY(editor->joinedText() == text);
        QVERIFY(!editor->document()->isUndoAvailable());
        return;
    }
    LongLineModel model;
    model.made(made, editor->joinedText());
    probe.action("actionUndo")->trigger();
    QVERIFY2(editor->joinedText() == text, qPrintable(QStringLiteral("seed %1, undone").arg(seed)));
    QVERIFY(!editor->document()->isUndoAvailable());
    model.made(QJsonObject{{"op", "undo"}}, editor->joinedText());
    probe.action("actionRedo")->trigger();
    model.made(QJsonObject{{"op", "redo"}}, editor->joinedText());
    saveAnswering(*window, codec.toLatin1(), bom);

    const QString expectedPath = dir.filePath(QStringLiteral("expected.txt"));
    const QString differences = model.differences(linesPath, dir.path(), codec, lineEnd, bom, expectedPath);
    QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("seed %1, %2").arg(seed).arg(differences.left(300))));
    QVERIFY2(fileBytes(path) == fileBytes(expectedPath), qPrintable(QStringLiteral("seed %1, saved").arg(seed)));
}

TESSORA_TEST(TestLoadRandomRuns)
#include "tst_loadrandomruns.moc"
