#ifndef TEXTIOTESTUTIL_H
#define TEXTIOTESTUTIL_H

#include "testbudget.h"
#include "writetextfile.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QVector>

#include <iconv.h>

// Small file helpers shared by the text I/O tests.
namespace TextioTest {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes `text` to `path` in `codec` through the editor's writer, which puts
// its questions to `questions`; false when the write failed or was stopped.
inline bool writeText(const QString &path, const QString &text, const QByteArray &codec, FileQuestions &questions)
{
    WriteTextFile writer;
    writer.fileName = path;
    writer.text = text;
    writer.codec = codec;
    return writer.write(questions);
}

// What glibc's iconv program makes of `input`, converted from `from` to `to`;
// `ok`, where given, tells whether it did so without an error.
inline QByteArray iconvOutput(const QByteArray &from, const QByteArray &to, const QByteArray &input,
                              bool *ok = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"),
                                            QString::fromLatin1(to)});
    process.write(input);
    process.closeWriteChannel();
    const bool converted = process.waitForFinished(TestBudget::milliseconds())
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = converted;
    return converted ? process.readAllStandardOutput() : QByteArray();
}

// The same conversion through glibc's iconv in this process: for tests that
// convert thousands of short texts, where starting a program for each
// would cost far more than the conversion.
inline QByteArray iconvConverted(const QByteArray &from, const QByteArray &to, QByteArray input, bool *ok)
{
    *ok = false;
    const iconv_t converter = iconv_open(to.constData(), from.constData());
    if (converter == iconv_t(-1))
        return QByteArray();
    QByteArray output(4 * input.size() + 64, '\0');
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    *ok = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1)
        && iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(converter);
    output.truncate(int(out - output.data()));
    return *ok ? output : QByteArray();
}

// The code points from `first` up to `last`, the surrogates left out, as a
// text; `count` receives how many there are.
inline QString codePointRun(uint first, uint last, int *count)
{
    QVector<uint> codePoints;
    for (uint codePoint = first; codePoint < last; ++codePoint) {
        if (!QChar::isSurrogate(codePoint))
            codePoints << codePoint;
    }
    *count = codePoints.size();
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

} // namespace TextioTest

#endif // TEXTIOTESTUTIL_H
