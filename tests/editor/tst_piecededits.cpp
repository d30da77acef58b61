#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>

// Replace All in a text shown in pieces, its Undo and its Redo, made through
// the editor as the command makes them: the text the editor would save,
// against python's str.replace of the same text. The line breaks the editor
// put between the pieces of a long line are none of the file's, wherever a
// match lies about them; a piece made longer is broken again, pieces made to
// fit in one become one, and the breaks go and come back with Undo and
// Redo.
class TestPiecedEdits : public QObject
{
    Q_OBJECT

private slots:
    void replaceAllUndoRedo_data();
    void replaceAllUndoRedo();
};

namespace {

// Has python write the text, the search text and the replacement that its
// expressions give, and the text with python's str.replace made, to files
// of those names in `folder`, in UTF-8.
bool madeByPython(const QString &folder, const QString &text, const QString &find, const QString &with)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return false;
    const QString script = QStringLiteral(
        "import sys\n"
        "t, f, w = eval(sys.argv[1]), eval(sys.argv[2]), eval(sys.argv[3])\n"
        "for name, s in (('text', t), ('find', f), ('with', w), ('expected', t.replace(f, w))):\n"
        "    open(sys.argv[4] + '/' + name, 'wb').write(s.encode('utf-8'))\n");
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, text, find, with, folder});
    return python.waitForFinished(TestBudget::milliseconds()) && python.exitStatus() == QProcess::NormalExit
           && python.exitCode() == 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a range of the file's text that starts, or ends, at `position`
// starts or ends in the document: a start at a piece's first character lies
// after the break before it, an end there before it.
int inDocument(const QVector<int> &breaks, int position, bool start)
{
    int at = position;
    for (const int pieceBreak : breaks) {
        if (pieceBreak > at || (!start && pieceBreak == at))
            break;
        ++at;
    }
    return at;
}

int longestBlock(const QTextDocument *document)
{
    int longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax(longest, block.length() - 1);
    return longest;
}

// The first piece of the editor's text next to the one before it that
// would fit with it in one, or -1 when none does.
int piecesThatFit(const QarnBasicTextEdit &edit)
{
    const QVector<int> breaks = edit.pieceBreaks();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (breaks.contains(block.position() - 1)
            && block.previous().length() - 1 + block.length() - 1 <= QarnBasicTextEdit::pieceLength)
            return block.position();
    }
    return -1;
}

// Where two texts first differ, for a failure's message.
QByteArray firstDifference(const QByteArray &found, const QByteArray &expected)
{
    const auto at = std::mismatch(found.cbegin(), found.cend(), expected.cbegin(), expected.cend());
    const int offset = int(at.first - found.cbegin());
    return QByteArrayLiteral("the text differs from byte ") + QByteArray::number(offset) + QByteArrayLiteral(": \"")
           + found.mid(offset, 20) + QByteArrayLiteral("\" where python has \"") + expected.mid(offset, 20) + '"';
}

} // namespace

void TestPiecedEdits::replaceAllUndoRedo_data()
{
    // Python expressions for the text, the search text and its replacement.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    // A line of 150,000 characters between two short ones: each piece ends
    // after a space, and so after an "i".
    const QString words = QStringLiteral("'head\\n' + 'abcdefghi ' * 15000 + '\\ntail\\n'");
    QTest::newRow("matches that end at a break") << words << "'i '" << "'IJ '";
    QTest::newRow("matches that start after a break") << words << "'ab'" << "'x'";
    QTest::newRow("matches across a break") << words << "' a'" << "'_'";
    QTest::newRow("matches across a break made line breaks") << words << "' a'" << "'\\n'";
    QTest::newRow("matches across a break taken out") << words << "'i a'" << "''";
    // A run of 25,000 characters with no space holds two breaks or more.
    const QString run = QStringLiteral("'abcdefghi ' * 6000 + 'Q' * 25000 + ' abcdefghi' * 6000");
    QTest::newRow("a match across two breaks and more") << run << "'Q' * 25000" << "'z'";
    QTest::newRow("a match across two breaks and more, made longer") << run << "'Q' * 25000" << "'y' * 30000";
    QTest::newRow("a match across two breaks and more, taken out") << run << "'i ' + 'Q' * 25000" << "''";
}

void TestPiecedEdits::replaceAllUndoRedo()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY2(madeByPython(folder.path(), text, find, with), "python3 made no files");
    const QDir made(folder.path());
    const QByteArray fileBytes = contents(made.filePath(QStringLiteral("text")));
    const QByteArray expected = contents(made.filePath(QStringLiteral("expected")));
    const QString fileText = QString::fromUtf8(fileBytes);
    const QString findText = QString::fromUtf8(contents(made.filePath(QStringLiteral("find"))));
    const QString replacement = QString::fromUtf8(contents(made.filePath(QStringLiteral("with"))));
    QVERIFY(!findText.isEmpty());
    QVERIFY(expected != fileBytes);

    QarnBasicTextEdit edit;
    QVERIFY(edit.setDocumentText(fileText));
    const QVector<int> breaks = edit.pieceBreaks();
    QVERIFY(breaks.size() >= 10);

    // As Replace All makes it: the matches found in the file's text first,
    // then replaced first to last in one undo step.
    QVector<QPair<int, int>> matches;
    for (int at = fileText.indexOf(findText); at >= 0; at = fileText.indexOf(findText, at + findText.size()))
        matches.append({inDocument(breaks, at, true), inDocument(breaks, at + findText.size(), false)});
    QVERIFY(!matches.isEmpty());
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    int shift = 0;
    {
        const QarnBasicTextEdit::OnwardEdits onward(&edit);
        for (const auto &match : qAsConst(matches)) {
            cursor.setPosition(match.first + shift);
            cursor.setPosition(match.second + shift, QTextCursor::KeepAnchor);
            const int before = edit.document()->characterCount();
            edit.replaceSelection(cursor, replacement);
            shift += edit.document()->characterCount() - before;
        }
    }
    cursor.endEditBlock();
    QVERIFY2(edit.joinedText().toUtf8() == expected, firstDifference(edit.joinedText().toUtf8(), expected).constData());
    // A piece the replacements made longer than a piece is broken again,
    // and pieces they made to fit in one become one.
    QVERIFY(longestBlock(edit.document()) <= QarnBasicTextEdit::pieceLength);
    QCOMPARE(piecesThatFit(edit), -1);
    const QVector<int> replacedBreaks = edit.pieceBreaks();

    edit.undo();
    QVERIFY2(edit.joinedText().toUtf8() == fileBytes, firstDifference(edit.joinedText().toUtf8(), fileBytes).constData());
    QCOMPARE(edit.pieceBreaks(), breaks);
    edit.redo();
    QVERIFY2(edit.joinedText().toUtf8() == expected, firstDifference(edit.joinedText().toUtf8(), expected).constData());
    QCOMPARE(edit.pieceBreaks(), replacedBreaks);
    edit.undo();
    QVERIFY2(edit.joinedText().toUtf8() == fileBytes, firstDifference(edit.joinedText().toUtf8(), fileBytes).constData());
}

TESSORA_TEST(TestPiecedEdits)
#include "tst_piecededits.moc"
