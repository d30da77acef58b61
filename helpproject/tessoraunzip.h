#ifndef TESSORAUNZIP_H
#define TESSORAUNZIP_H

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class TessoraUnZipPrivate;

// A small read-only reader of the ZIP container that holds the help project.
// It lists the entry names of the central directory and hands out the whole
// uncompressed contents of one entry at a time. Entries may be stored or
// deflated; the help archive's own deflate form, raw deflate followed by the
// big-endian Adler-32 of the data, is read as well. Other entries are left
// out of the list (skippedFileNames() names them); an archive whose files
// are all such entries or encrypted ones (its folder entries aside), and one
// with a zip64 end record, is refused with a code that names what it has.
// Archives behind a stub whose offsets do not count it (self-extracting
// archives) are read as well.
//
// The archive may be handed anything, so every size and offset is checked
// against the file before it is used and every entry is checked against the
// CRC-32 of its directory record. An archive whose end record does not
// describe its directory (the records' number or size, a record running past
// the directory's end) is refused as damaged, never opened in part. open() reports failure by an error code
// (0 means success, errorString() gives the message); fileData() reports
// failure by an empty byte array.
class TessoraUnZip
{
public:
    enum ErrorCode {
        Ok = 0,
        ZlibInitError = 1,
        ZlibError = 2,
        OpenFailed = 3,
        PartiallyCorrupted = 4,
        Corrupted = 5,
        WrongPassword = 6,
        NoOpenArchive = 7,
        FileNotFound = 8,
        ReadFailed = 9,
        WriteFailed = 10,
        SeekFailed = 11,
        MkDirFailed = 12,
        InvalidDevice = 13,
        InvalidArchive = 14,
        HeaderInconsistent = 15,
        Zip64Archive = 16, // a zip64 end record
        UnsupportedMethod = 17,
        Zip64Entries = 18,
        LaterVersion = 19,
        EncryptedEntries = 20,
    };

    // Entries whose uncompressed size is larger give empty data.
    static constexpr qint64 MaxEntrySize = 64 * 1024 * 1024;

    TessoraUnZip();
    virtual ~TessoraUnZip();

    // Closes whatever is open, then opens the archive at the path.
    int open(const QString &path);
    // The same on a device the caller owns and keeps alive while it is open;
    // a device that is not open yet is opened read-only.
    int open(QIODevice *device);
    bool isOpen() const;

    // The entry names in central-directory order; a name given twice is
    // listed twice and reads as its later record.
    QStringList fileNames() const;
    // Records left out of fileNames() because this reader cannot read them
    // (zip64, bzip2, lzma...), in central-directory order.
    QStringList skippedFileNames() const;
    // On failure, failure (when given) says why the entry could not be
    // read: a skipped record, a damaged entry, a CRC-32 that does not match.
    QByteArray fileData(const QString &name, QString *failure = nullptr) const;
    QString archiveComment() const;

    void close();

    static QString errorString(int code);

private:
    Q_DISABLE_COPY(TessoraUnZip)
    TessoraUnZipPrivate *d;
};

#endif // TESSORAUNZIP_H
