#ifndef WRITETEXTFILE_H
#define WRITETEXTFILE_H

#include "filefailure.h"
#include "lineends.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QSysInfo>

class FileQuestions;
class QTextCodec;

// Writes one string to a file through a named codec. A UTF-8 file gets a byte
// order mark only when the user asks for one, UTF-16 and UTF-32 files always
// get one, other encodings never. Only regular files are written, and a write
// that fails part-way leaves the file as it was (SafeFileWriter). The
// questions, and the reason a write failed, go to the user through the
// FileQuestions the write is given; failure() keeps the reason.
class WriteTextFile : public QObject
{
    Q_OBJECT

public:
    explicit WriteTextFile(QObject *parent = nullptr);

    bool write(FileQuestions &questions);
    // What stopped the write, and why: None for an empty file name and when
    // the user stopped it at a question.
    FileFailure failure() const { return writeFailure; }

    QString fileName;
    QString text;
    QByteArray codec;
    // The form every LF of the text is written in.
    LineEnds lineEnds = LineEnds::Lf;
    // The order the generic UTF-16 and UTF-32 write in: that of the file the
    // text was read from, so that saving it does not swap every byte.
    QSysInfo::Endian byteOrder = QSysInfo::ByteOrder;

private:
    bool writeFile(FileQuestions &questions);
    bool confirmLossyWrite(const QTextCodec *textCodec, bool lossy, bool outside, FileQuestions &questions) const;
    bool save(const QByteArray &mark, const QByteArray &bytes);

    FileFailure writeFailure;
};

#endif // WRITETEXTFILE_H
