#ifndef SAFEFILEWRITER_H
#define SAFEFILEWRITER_H

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Puts new bytes into a file so that no failure can destroy what was there.
//
// Normally the bytes go to a temporary file beside the target, which then
// replaces it by a rename, keeping the target's permissions, owner and group.
// Where that cannot be done (a folder the user may not create files in, a
// file with more than one hard link, an owner the process may not give the
// new file) the file is written in place, which keeps its inode and with it
// every name and the owner; then the free space is checked first and the
// original bytes are copied to the user's cache folder and synced, so that a
// failed write is undone and a process killed in the middle of it leaves the
// original on disk.
//
// Only regular files, or links to them, are written. No user interface here.
class SafeFileWriter
{
public:
    enum Result {
        Written,
        NotRegular,     // the target is a folder, a device, a pipe ...
        FolderMissing,  // the folder of the target does not exist
        NameTooLong,    // the name or the path exceeds the file system's limit
        NotPermitted,   // the file or its folder may not be written
        NoSpace,        // refused before writing: the disk cannot hold it
        OpenFailed,     // any other failure before the file was touched
        WriteFailed,    // the write failed; the file is as it was
        RestoreFailed,  // the write failed and the original could not be put back
        TooLarge        // refused before writing: past the process's file size limit
    };

    explicit SafeFileWriter(const QString &fileName);

    Result write(const QByteArray &head, const QByteArray &body);

    // The file actually written: links are followed.
    QString target() const { return targetName; }
    // The target's mode, for a NotRegular result.
    mode_t targetMode() const { return mode; }
    // Whether the last write went in place rather than through a rename.
    bool wroteInPlace() const { return inPlace; }
    // After RestoreFailed: where the original's bytes are kept, if anywhere.
    QString keptOriginal() const { return keptCopy; }
    // After WriteFailed or RestoreFailed: the system's error number of the
    // failure, which tells a full disk from a size limit.
    int failureError() const { return failure; }
    // How often the last write synced the new bytes to disk before they took
    // the original's place, the folder after the rename made them its entry,
    // and the kept original before the first new byte went over it (a sync
    // that was left out cannot be seen any other way short of a power cut).
    int newBytesSyncs() const { return syncs; }
    int folderSyncs() const { return folderSynced; }
    int keptOriginalSyncs() const { return keptSynced; }

private:
    Result checkTarget(struct stat *status, bool *exists);
    Result replace(const struct stat *status, bool *useInPlace, const QByteArray &head,
                   const QByteArray &body);
    Result writeInPlace(const struct stat &status, const QByteArray &head, const QByteArray &body);

    QString targetName;
    QByteArray path;
    QByteArray folder;
    mode_t mode = 0;
    bool inPlace = false;
    QString keptCopy;
    int failure = 0;
    int syncs = 0;
    int folderSynced = 0;
    int keptSynced = 0;
};

#endif // SAFEFILEWRITER_H
