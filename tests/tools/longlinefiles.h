#ifndef LONGLINEFILES_H
#define LONGLINEFILES_H

#include "../app/windowquestionsstub.h"
#include "editingtoolsprobe.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>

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
    return python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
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

// Opens `path` read in `codec`, answering the notice that the text is shown
// in pieces.
inline void openInPieces(MainWindow &window, const QString &path, const QByteArray &codec)
{
    MainWindowProbe probe(window);
    probe.setReadCodec(codec);
    probe.setWriteCodec(codec);
    ModalDriver notice;
    notice.handle([](QWidget *box) { ModalDriver::clickButtonIn(box, QStringLiteral("OK")); });
    EditingToolsProbe(window).openFile(path);
    expectAnswered(notice);
}

// Saves, answering the byte order mark question a UTF-8 file asks.
inline void saveAnswering(MainWindow &window, const QByteArray &codec, bool bom)
{
    WindowQuestionsStub questions(window);
    if (codec == "UTF-8")
        questions.answerUtf8Mark(bom ? FileQuestions::Utf8Mark::Write : FileQuestions::Utf8Mark::Omit);
    EditingToolsProbe(window).save();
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
