#ifndef READTEXTFILE_H
#define READTEXTFILE_H

#include "filefailure.h"
#include "lineends.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QSysInfo>

class FileQuestions;
class QFile;
class QTextCodec;

// Reads one whole text file through a named codec. A byte order mark that
// announces another encoding is put to the user (or followed silently once
// they asked for that). A read that fails tells the user why, and keeps it in
// failure(). Both go through the FileQuestions the read is given. On success
// lastReadCodec names the codec that was used, and saveDifference() tells
// whether the file would come back byte for byte.
class ReadTextFile : public QObject
{
    Q_OBJECT

public:
    ReadTextFile(const QString &fileName, const QByteArray &codecName, QObject *parent = nullptr);

    bool read(FileQuestions &questions);
    QString text() const;
    // The form of the file's line ends; the text itself holds LF only.
    LineEnds lineEnds() const;
    // The order of the file's code units when read with the generic UTF-16
    // or UTF-32; the machine's for other codecs.
    QSysInfo::Endian byteOrder() const { return fileByteOrder; }
    // Whether read() got as far as opening the file: a failure after that
    // (a decoding error, a file too large) says nothing against the file.
    bool opened() const { return fileOpened; }
    // Where saving the text again in the codec it was read with, line ends
    // as the editor writes them, would not give back the file's bytes: a
    // sentence naming the first difference (its line, the bytes and what
    // they would become). Empty when every byte would come back.
    QString saveDifference() const { return saveDifferenceText; }
    // What stopped the read, and why: None for an empty file name.
    FileFailure failure() const { return readFailure; }

private:
    bool readFile(FileQuestions &questions);
    bool openRegularFile(QFile &file);
    bool fitsInMemory(qint64 bytes, const QTextCodec *codec, qint64 lines);
    void settleByteOrderMark(QFile &file, FileQuestions &questions);
    bool askToFollowMark(const QByteArray &markCodecName, FileQuestions &questions);
    void noteDifference(const QString &sentence);

    QString fileName;
    QString fileText;
    QString saveDifferenceText;
    FileFailure readFailure;
    QByteArray codecName;
    LineEnds fileLineEnds = LineEnds::Lf;
    QSysInfo::Endian fileByteOrder = QSysInfo::ByteOrder;
    bool fileOpened = false;
    qint64 openedSize = 0;
    qint64 freeMemory = -1;
};

#endif // READTEXTFILE_H
