#include "longlinefiles.h"
#include "longlinemodel.h"
#include "longlinewindow.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

// Random runs of the commands that edit a document (Replace, Replace All,
// Edit > Delete, the case changes, Paste, the Delete key, Undo and Redo),
// each run undone back to the file as it was opened and made again, then
// saved. The file is shown in pieces, or holds lines short of a piece that
// pastes, joins and long replacements make longer than one, and
// replacements with line breaks short again. Python makes the same edits in
// the text of the file's lines: after each command the editor's lines must
// be python's, and the saved files python's bytes; no line the editor shows
// is longer than a piece, and an edit that shows the text in pieces says so.
// The matches and ranges are chosen around the breaks between pieces and
// the line breaks. TESSORA_LONG_SWEEP=N runs N times as many runs.
class TestLongLineRandomRuns : public QObject, private LongLineWindow
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsSaveAsPythonHasThem_data();
    void editsSaveAsPythonHasThem();

private:
    // One run of `commands` commands from `seed` on the file that python's
    // `makeText` (the script's name for it) makes; fails at the first
    // command after which the editor and python differ.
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

// The text: short lines, and lines that are shown in pieces (the first over
// the limit, the others of several pieces), made of short words of a few
// letters, é among them, with a run without spaces where a piece ends
// at its full length.
const char makeText[] = R"(import random, sys
r = random.Random(int(sys.argv[1]))
letters = 'abcdeéABCÉ'
def words(n):
    out = []
    size = 0
    while size < n:
        w = ''.join(r.choice(letters) for _ in range(r.randint(1, 7)))
        out.append(w)
        size += len(w) + 1
    return ' '.join(out)[:n]
if sys.argv[7] == 'pieces':
    text = ('first line\n' + words(104000) + '\nshort\n' + words(15000) + 'x' * 12000 + words(9000)
            + '\n\n' + words(21000) + '\nlast line\n')
else:
    text = ('first line\n' + words(9000) + '\n' + words(8500) + '\nshort\n' + 'x' * 9990 + '\n\n'
            + words(6000) + '\nlast line\n')
open(sys.argv[2], 'w', encoding='utf-8', newline='').write(text)
t = text.replace('\n', sys.argv[4])
if sys.argv[5] == '1':
    t = '\ufeff' + t
open(sys.argv[6], 'wb').write(t.encode(sys.argv[3]))
)";

// Python's edits: the commands in the JSON file, from the text as opened;
// writes the MD5 of the text after each command (UTF-8, LF), one a line,
// and the file the last text saves as.
const char modelEdits[] = R"(import hashlib, json, re, sys
text = open(sys.argv[1], encoding='utf-8', newline='').read()
commands = json.load(open(sys.argv[2], encoding='utf-8'))
def lines(s):
    return s.replace('\r\n', '\n').replace('\r', '\n')
states = [text]
at = 0
hashes = []
for c in commands:
    t = states[at]
    op = c['op']
    if op == 'undo':
        at -= 1
    elif op == 'redo':
        at += 1
    else:
        if op == 'all':
            flags = 0 if c['case'] else re.IGNORECASE
            with_ = lines(c['with'])
            t = re.sub(re.escape(c['find']), lambda m: with_, t, flags=flags)
        elif op == 'one':
            f = c['find']
            i = t.find(f, c['at']) if c['case'] else t.lower().find(f.lower(), c['at'])
            t = t[:i] + lines(c['with']) + t[i + len(f):]
        elif op == 'delete':
            t = t[:c['from']] + t[c['to']:]
        elif op == 'paste':
            t = t[:c['from']] + lines(c['with']) + t[c['to']:]
        elif op == 'case':
            part = t[c['from']:c['to']]
            t = t[:c['from']] + (part.upper() if c['upper'] else part.lower()) + t[c['to']:]
        states = states[:at + 1] + [t]
        at += 1
    hashes.append(hashlib.md5(states[at].encode('utf-8')).hexdigest())
open(sys.argv[3], 'w').write('\n'.join(hashes) + '\n')
t = states[-1].replace('\n', sys.argv[5])
if sys.argv[6] == '1':
    t = '\ufeff' + t
open(sys.argv[7], 'wb').write(t.encode(sys.argv[4]))
)";

const QStringList replacements = {
    QString(), QStringLiteral("Z"), QStringLiteral("é\n"), QStringLiteral("\r\n"), QStringLiteral("q\rw"),
    QStringLiteral("\nX"), QStringLiteral("Y\n"), QStringLiteral("a longer replacement "),
    QStringLiteral("a longer replacement ").repeated(12),
};

// A text to paste: words, or a run without a space, of up to some tens of
// thousands of characters, with a line break or two at times.
QString pastedText(QRandomGenerator &random)
{
    const int length = 1 + int(random.bounded(random.bounded(3) == 0 ? 30000 : 3000));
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

int longestBlock(const QTextDocument *document)
{
    int longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax(longest, block.length() - 1);
    return longest;
}

QByteArray md5(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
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

// After a command: no line shown is longer than a piece; a text that went
// into pieces says so once the command is over, and takes no Paste.
void checkShown(const QarnBasicTextEdit &editor, EditingToolsProbe &probe, bool wasInPieces)
{
    QVERIFY2(longestBlock(editor.document()) <= PieceBreaks::pieceLength,
             qPrintable(QString::number(longestBlock(editor.document()))));
    QCOMPARE(editor.isReadOnly(), editor.showsPieces());
    QCOMPARE(probe.action("actionPaste")->isEnabled(), !editor.showsPieces());
    if (wasInPieces || !editor.showsPieces())
        return;
    ModalDriver notice;
    notice.clickButton(QStringLiteral("OK"));
    QTRY_VERIFY(notice.unanswered().isEmpty());
    QVERIFY(notice.seenTexts().join(QString()).contains(QStringLiteral("An edit made a line longer than")));
}

} // namespace

const char *const LongLineModel::textScript = makeText;
const char *const LongLineModel::editScript = modelEdits;

void TestLongLineRandomRuns::init()
{
    showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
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
    QVERIFY(runPython(QString::fromUtf8(makeText),
                      {QString::number(seed), linesPath, codec, lineEnd, bom ? QStringLiteral("1") : QStringLiteral("0"), path,
                       kind}));
    const QByteArray read = fileBytes(path);
    EditingToolsProbe probe(*window);
    if (kind == QLatin1String("pieces")) {
        openInPieces(*window, path, codec.toLatin1());
    } else {
        probe.setReadCodec(codec.toLatin1());
        probe.setWriteCodec(codec.toLatin1());
        probe.openFile(path);
    }
    QarnBasicTextEdit *editor = probe.editor();
    QCOMPARE(editor->showsPieces(), kind == QLatin1String("pieces"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    editor->setFocus();

    QRandomGenerator random(seed);
    QJsonArray made;
    QVector<QByteArray> hashes;
    int steps = 0;
    int undone = 0;
    for (int count = 0; count < commands; ++count) {
        const QString text = editor->joinedText();
        Places places(random, editor);
        const QVector<int> breaks = editor->pieceBreaks();
        QJsonObject command;
        const bool wasInPieces = editor->showsPieces();
        const int choice = int(random.bounded(wasInPieces ? 100 : 125));
        const bool matchCase = random.bounded(2) == 0;
        const QString with = replacements.at(int(random.bounded(replacements.size())));
        if (choice >= 100) {
            // Only where the text takes them: Paste is off and the editor
            // read-only in a text shown in pieces.
            if (choice < 115) {
                const int from = places.any();
                const int to = qMin(int(text.size()), from + int(random.bounded(random.bounded(2) ? 1 : 50)));
                const QString pasted = pastedText(random);
                command = {{"op", "paste"}, {"from", from}, {"to", to}, {"with", pasted}};
                selectText(editor, documentPosition(breaks, from, true), documentPosition(breaks, to, false));
                QApplication::clipboard()->setText(pasted);
                probe.action("actionPaste")->trigger();
            } else {
                // Two lines joined by the Delete key.
                const int at = places.lineEnd(text);
                if (at < 0)
                    continue;
                command = {{"op", "delete"}, {"from", at}, {"to", at + 1}};
                const int position = documentPosition(breaks, at, true);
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
            QVERIFY(probe.findMatchSelected());
            probe.replace(find, with, matchCase, false, true);
        } else if (choice < 75) {
            // Now and then a range that starts at a line feed, which
            // joins two lines.
            const int lineEnd = random.bounded(4) == 0 ? places.lineEnd(text) : -1;
            const int from = lineEnd >= 0 ? lineEnd : places.any();
            const int to = qMin(int(text.size()), from + 1 + int(random.bounded(random.bounded(4) == 0 ? 30000 : 40)));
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
        if (command.value("op") != "undo" && command.value("op") != "redo") {
            steps = steps - undone + 1;
            undone = 0;
        }
        made.append(command);
        hashes.append(md5(editor->joinedText()));
        QCOMPARE(probe.action("actionUndo")->isEnabled(), steps > undone);
        QCOMPARE(probe.action("actionRedo")->isEnabled(), undone > 0);
        checkShown(*editor, probe, wasInPieces);
        if (QTest::currentTestFailed())
            return;
    }
    // Back to the file as opened, and forward again to the last edit.
    for (; undone < steps; ++undone) {
        made.append(QJsonObject{{"op", "undo"}});
        const bool wasInPieces = editor->showsPieces();
        probe.action("actionUndo")->trigger();
        hashes.append(md5(editor->joinedText()));
        checkShown(*editor, probe, wasInPieces);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(editor->showsPieces(), kind == QLatin1String("pieces"));
    saveAnswering(*window, codec.toLatin1(), bom);
    const QByteArray undoneToOpen = fileBytes(path);
    for (; undone > 0; --undone) {
        made.append(QJsonObject{{"op", "redo"}});
        const bool wasInPieces = editor->showsPieces();
        probe.action("actionRedo")->trigger();
        hashes.append(md5(editor->joinedText()));
        checkShown(*editor, probe, wasInPieces);
        if (QTest::currentTestFailed())
            return;
    }
    saveAnswering(*window, codec.toLatin1(), bom);

    const QString commandsPath = dir.filePath(QStringLiteral("commands.json"));
    const QString hashesPath = dir.filePath(QStringLiteral("hashes.txt"));
    const QString expectedPath = dir.filePath(QStringLiteral("expected.txt"));
    writeFixture(commandsPath, QJsonDocument(made).toJson());
    madeCount += made.size();
    QVERIFY(runPython(QString::fromUtf8(modelEdits),
                      {linesPath, commandsPath, hashesPath, codec, lineEnd, bom ? QStringLiteral("1") : QStringLiteral("0"),
                       expectedPath}));
    const QList<QByteArray> expected = fileBytes(hashesPath).split('\n');
    for (int i = 0; i < hashes.size(); ++i) {
        QVERIFY2(hashes.at(i) == expected.value(i),
                 qPrintable(QStringLiteral("seed %1, command %2 of %3: %4")
                                .arg(seed)
                                .arg(i)
                                .arg(hashes.size())
                                .arg(QString::fromUtf8(QJsonDocument(made.at(i).toObject()).toJson(QJsonDocument::Compact)))));
    }
    QVERIFY2(undoneToOpen == read, qPrintable(QStringLiteral("seed %1, undone to the open").arg(seed)));
    QVERIFY2(fileBytes(path) == fileBytes(expectedPath), qPrintable(QStringLiteral("seed %1, saved").arg(seed)));
}

TESSORA_TEST(TestLongLineRandomRuns)
#include "tst_longlinerandomruns.moc"
