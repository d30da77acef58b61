#ifndef LONGLINEMODEL_H
#define LONGLINEMODEL_H

#include "longlinefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Python's model of the edits the random runs make to a document with long
// lines: the file to open, made by python, and the same commands made by
// python to the text of the file's lines, after each of which the editor's
// text must be python's, and the file the last text saves as.
//
// The commands, as JSON objects with "op" and offsets in the text as its
// lines hold it (without the editor's breaks between pieces):
//   all {find, with, case}    Replace All of `find` by `with`
//   one {at, find, with, case} Replace of the first `find` from `at` on
//   delete {from, to}         the text from `from` to `to` taken out
//   paste {from, to, with}    the text from `from` to `to` replaced by
//                             `with`, as Paste, typing and Return put it in
//   case {from, to, upper}    To Upper Case or To Lower Case of a range
//   backspace {at, count}     Backspace pressed `count` times at `at`
//   deletekey {at, count}     Delete pressed `count` times at `at`
//   undo, redo
// In `with`, CR LF and CR are line breaks, as the editor puts them in. A
// command with "joins" true went into the undo step before it, as typing
// next to the text typed before does: an undo takes both back.
class LongLineModel
{
public:
    // Has python write the file: "pieces" for one with lines of many
    // pieces, a run without a space among them, and short lines; "whole" for
    // one with lines just short of a piece. Each is made of short words of
    // a few letters, é among them, from `seed`. The text goes to
    // `linesPath` in UTF-8 with LF, and the file to `path` in `codec` with
    // `lineEnd` between lines, after a byte order mark when `bom`.
    static bool makeFile(quint32 seed, const QString &kind, const QString &codec, const QString &lineEnd, bool bom,
                         const QString &linesPath, const QString &path)
    {
        return runPython(QString::fromUtf8(makeText),
                         {QString::number(seed), linesPath, codec, lineEnd, bom ? QStringLiteral("1") : QStringLiteral("0"),
                          path, kind, QString::number(PieceBreaks::pieceLength)});
    }

    // Notes `command`, made, and the editor's text as its lines hold it
    // once it is made.
    void made(const QJsonObject &command, const QString &text)
    {
        commands.append(command);
        hashes.append(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }
    int count() const { return int(commands.size()); }

    // Has python make the commands noted to the text at `linesPath` and
    // write the file the last text saves as to `expectedPath`, in `codec`
    // with `lineEnd` and a byte order mark when `bom`; the files it needs go
    // to `folder`. An empty string when python's text after each command
    // was the editor's; otherwise the first command after which they
    // differ.
    QString differences(const QString &linesPath, const QString &folder, const QString &codec, const QString &lineEnd,
                        bool bom, const QString &expectedPath) const
    {
        const QDir dir(folder);
        const QString commandsPath = dir.filePath(QStringLiteral("commands.json"));
        const QString hashesPath = dir.filePath(QStringLiteral("hashes.txt"));
        writeFixture(commandsPath, QJsonDocument(commands).toJson());
        if (!runPython(QString::fromUtf8(modelEdits),
                       {linesPath, commandsPath, hashesPath, codec, lineEnd, bom ? QStringLiteral("1") : QStringLiteral("0"),
                        expectedPath}))
            return QStringLiteral("python's model failed");
        const QList<QByteArray> expected = fileBytes(hashesPath).split('\n');
        for (int i = 0; i < hashes.size(); ++i) {
            if (hashes.at(i) != expected.value(i)) {
                return QStringLiteral("command %1 of %2: %3")
                    .arg(i)
                    .arg(hashes.size())
                    .arg(QString::fromUtf8(QJsonDocument(commands.at(i).toObject()).toJson(QJsonDocument::Compact)));
            }
        }
        return QString();
    }

private:
    static constexpr char makeText[] = R"(import random, sys
r = random.Random(int(sys.argv[1]))
p = int(sys.argv[8])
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
    text = ('first line\n' + words(p * 10 + 400) + '\nshort\n' + words(p * 3 // 2) + 'x' * (p * 6 // 5)
            + words(p * 9 // 10) + '\n\n' + words(p * 21 // 10) + '\nlast line\n')
else:
    text = ('first line\n' + words(p * 9 // 10) + '\n' + words(p * 85 // 100) + '\nshort\n' + 'x' * (p - 10) + '\n\n'
            + words(p * 6 // 10) + '\nlast line\n')
open(sys.argv[2], 'w', encoding='utf-8', newline='').write(text)
t = text.replace('\n', sys.argv[4])
if sys.argv[5] == '1':
    t = '\ufeff' + t
open(sys.argv[6], 'wb').write(t.encode(sys.argv[3]))
)";

    static constexpr char modelEdits[] = R"(import hashlib, json, re, sys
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
        elif op == 'backspace':
            i = c['at']
            t = t[:max(0, i - c['count'])] + t[i:]
        elif op == 'deletekey':
            i = c['at']
            t = t[:i] + t[i + c['count']:]
        if c.get('joins'):
            states = states[:at] + [t]
        else:
            states = states[:at + 1] + [t]
            at += 1
    hashes.append(hashlib.md5(states[at].encode('utf-8')).hexdigest())
open(sys.argv[3], 'w').write('\n'.join(hashes) + '\n')
t = states[-1].replace('\n', sys.argv[5])
if sys.argv[6] == '1':
    t = '\ufeff' + t
open(sys.argv[7], 'wb').write(t.encode(sys.argv[4]))
)";

    QJsonArray commands;
    QVector<QByteArray> hashes;
};

#endif // LONGLINEMODEL_H
