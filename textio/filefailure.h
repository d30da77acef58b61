#ifndef FILEFAILURE_H
#define FILEFAILURE_H

#include <QByteArray>
#include <QString>

// What stopped a read or a write of a text file, and why, in the words the
// user is shown. The reader and the writer return it; the window shows it.
class FileFailure
{
public:
    enum Kind {
        None,         // nothing failed, or the user stopped it
        Message,      // a warning with message()
        CorruptInput, // the bytes are not valid in the codec
        WriteFailed,  // the write failed part-way
    };

    FileFailure() = default;
    // The text of a warning paragraph (line breaks show as spaces).
    static FileFailure message(const QString &text);
    // `suggestedCodec`, when given, reads the file and writes it back, with
    // only a byte order mark added when `markAdded`.
    static FileFailure corruptInput(const QString &fileName, const QByteArray &codecName,
                                    const QByteArray &suggestedCodec, bool markAdded);
    // Why the write failed (may be empty) and what became of the file.
    static FileFailure writeFailed(const QString &cause, const QString &fileState);

    Kind kind() const { return failureKind; }
    QString message() const { return text; }

    // Tells the user: a warning box, or the dialog of a corrupt input or a
    // failed write. Nothing for None.
    void show() const;

private:
    Kind failureKind = None;
    QString text;
    QString fileName;
    QString fileState;
    QByteArray codecName;
    QByteArray suggestedCodec;
    bool markAdded = false;
};

#endif // FILEFAILURE_H
