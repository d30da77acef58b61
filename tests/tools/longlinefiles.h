#ifndef LONGLINEFILES_H
#define LONGLINEFILES_H

#include "../app/windowquestionsstub.h"
#include "editingtoolsprobe.h"
#include "testbudget.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>

#include <algorithm>

// Files with lines the editor shows in pieces, made by python, and the
// positions of such a document as its lines hold them.

// Runs python3 with `script` and `arguments`; false when it is missing or
// the script fails.
inline bool runPython(const QString &script, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return false;
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    return python.waitForFinished(TestBudget::milliseconds()) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Writes to `path` the text the python expression gives, its LF line ends
// turned into `lineEnd`, in `codec`, after a byte order mark when `bom`.
inline bool writeMadeFile(const QString &path, const QString &expression, const QString &codec,
                          const QString &lineEnd, bool bom)
{
    return runPython(QStringLiteral("import sys\n"
                                    "t = eval(sys.argv[1]).replace('\\n', sys.argv[3])\n"
                                    "if sys.argv[4] == '1': t = '\\ufeff' + t\n"
                                    "open(sys.argv[5], 'wb').write(t.encode(sys.argv[2]))\n"),
                     {expression, codec, lineEnd, bom ? QStringLiteral("1") : QStringLiteral("0"), path});
}

// Opens `path` read in `codec`, with nothing asked or told: a text shown in
// pieces opens as any other.
inline void openInPieces(MainWindow &window, const QString &path, const QByteArray &codec)
{
    MainWindowProbe probe(window);
    probe.codecMenus()->setReadCodec(codec);
    probe.codecMenus()->setWriteCodec(codec);
    ModalDriver none;
    EditingToolsProbe(window).openFile(path);
    expectAnswered(none);
}

// Saves, answering the byte order mark question a UTF-8 file asks.
inline void saveAnswering(MainWindow &window, const QByteArray &codec, bool bom)
{
    WindowQuestionsStub questions(window);
    if (codec == "UTF-8")
        questions.answerUtf8Mark(bom ? FileQuestions::Utf8Mark::Write : FileQuestions::Utf8Mark::Omit);
    EditingToolsProbe(window).save();
}

// Where the pieces of the editor's lines break a rule, or an empty string:
// no piece is longer than a piece may be, none is empty, and no two next to
// each other would fit in one, so no line that fits in a piece has a break.
inline QString piecesOutOfRule(const QarnBasicTextEdit &editor)
{
    const QVector<int> breaks = editor.pieceBreaks();
    const int piece = QarnBasicTextEdit::pieceLength;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (length > piece)
            return QStringLiteral("a block of %1 at %2").arg(length).arg(block.position());
        const bool startsPiece = std::binary_search(breaks.cbegin(), breaks.cend(), block.position() - 1);
        const bool endsPiece = std::binary_search(breaks.cbegin(), breaks.cend(), block.position() + length);
        if ((startsPiece || endsPiece) && length == 0)
            return QStringLiteral("an empty piece at %1").arg(block.position());
        if (startsPiece && block.previous().length() - 1 + length <= piece)
            return QStringLiteral("pieces that fit in one at %1").arg(block.position());
    }
    return QString();
}

// Where `position` of the document lies in the text as its lines hold it.
inline int joinedPosition(const QarnBasicTextEdit &editor, int position)
{
    const QVector<int> breaks = editor.pieceBreaks(0, position);
    return position - breaks.size();
}

// The position in the document of `position` of the text as its lines hold
// it, given the breaks the editor put between pieces: a start lies after a
// break there, an end before it.
inline int documentPosition(const QVector<int> &breaks, int position, bool start)
{
    int at = position;
    for (const int pieceBreak : breaks) {
        if (pieceBreak < at || (start && pieceBreak == at))
            ++at;
        else
            break;
    }
    return at;
}

#endif // LONGLINEFILES_H
