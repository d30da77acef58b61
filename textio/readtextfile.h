#ifndef READTEXTFILE_H
#define READTEXTFILE_H

#include "lineends.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QFile;
class QTextCodec;

// Reads one whole text file through a named codec. A byte order mark that
// announces another encoding is put to the user (or followed silently once
// they asked for that). Every failure is reported to the user here; callers
// only learn whether the read succeeded. On success lastReadCodec names the
// codec that was used.
class ReadTextFile : public QObject
{
    Q_OBJECT

public:
    ReadTextFile(const QString &fileName, const QByteArray &codecName, QObject *parent = nullptr);

    bool read();
    QString text() const;
    // The form of the file's line ends; the text itself holds LF only.
    LineEnds lineEnds() const;
    // Whether read() got as far as opening the file: a failure after that
    // (a decoding error, a file too large) says nothing against the file.
    bool opened() const { return fileOpened; }

private:
    bool openRegularFile(QFile &file);
    bool fitsInMemory(qint64 bytes, const QTextCodec *codec, qint64 lines);
    void settleByteOrderMark(QFile &file);
    bool askToFollowMark(const QByteArray &markCodecName);

    QString fileName;
    QString fileText;
    QByteArray codecName;
    LineEnds fileLineEnds = LineEnds::Lf;
    bool fileOpened = false;
};

#endif // READTEXTFILE_H
