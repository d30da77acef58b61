#ifndef TESSORAUNZIP_P_H
#define TESSORAUNZIP_P_H

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

// One accepted central-directory record.
struct ZipDirectoryEntry
{
    quint32 localHeaderOffset = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 modificationTime = 0;
    quint16 modificationDate = 0;
    quint32 crc32 = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
    QString comment;
};

class TessoraUnZipPrivate : public QObject
{
    Q_OBJECT

public:
    TessoraUnZipPrivate();
    ~TessoraUnZipPrivate() override;

    int openDevice(QIODevice *newDevice);
    int locateCentralDirectory();
    bool directoryChecksOut(const char *end, qint64 endOffset);
    bool signatureAt(qint64 offset, const char *expected) const;
    int readCentralDirectory();
    int readCentralDirectoryEntry();
    // By value: events run while an entry inflates, and may close the archive.
    QByteArray entryData(ZipDirectoryEntry entry, QString *failure) const;
    void closeArchive();
    void reset();

    // Name -> record; a later record of the same name replaces the earlier.
    QHash<QString, ZipDirectoryEntry> entries;
    QStringList names;
    QIODevice *device = nullptr;
    QFile *ownFile = nullptr;
    qint64 deviceSize = 0;
    quint32 centralDirectoryOffset = 0;
    quint16 entryCount = 0;
    // Bytes in front of the archive that its offsets do not count, as a
    // self-extracting program's stub puts there.
    qint64 extraBytes = 0;
    // Where the end record starts, and where the directory as the end
    // record describes it ends; the two are the same in a sound archive.
    qint64 endRecordOffset = 0;
    qint64 directoryEnd = 0;
    // Directory records seen, listed or not, to compare with entryCount.
    int recordsRead = 0;
    // Records passed over for a compression method or a format version
    // (zip64 among them) this reader lacks: name -> why, in directory order.
    QStringList skippedNames;
    QHash<QString, QString> skippedReasons;
    // Files (entries whose name does not end in "/") that can be read, and
    // why an archive whose files are all unreadable (skipped, or encrypted)
    // is refused: the code of the first kind met. Folder entries hold
    // nothing to read and decide nothing.
    int readableFiles = 0;
    int unreadableFileCode = 0;
    QString comment;

private slots:
    void deviceDestroyed(QObject *object);
};

#endif // TESSORAUNZIP_P_H
