#ifndef FILEFAILURE_H
#define FILEFAILURE_H

#include <QByteArray>
#include <QString>

// What stopped a read or a write of a text file, and why, in the words the
// user is shown. The reader and the writer tell it through FileQuestions and
// keep it for their callers.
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
    // The warning's text, or why a write failed.
    QString message() const { return text; }

    // Of a corrupt input: the file refused, the codec it was read in, and
    // the one suggested instead (may be empty).
    QString fileName() const { return refusedFile; }
    QByteArray codecName() const { return readCodec; }
    QByteArray suggestedCodec() const { return suggestion; }
    bool markAdded() const { return suggestionAddsMark; }
    // Of a failed write: what became of the file on disk (rich text).
    QString fileState() const { return writtenFileState; }

private:
    Kind failureKind = None;
    QString text;
    QString refusedFile;
    QString writtenFileState;
    QByteArray readCodec;
    QByteArray suggestion;
    bool suggestionAddsMark = false;
};

#endif // FILEFAILURE_H
