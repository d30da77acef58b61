/*
 * Three factories, each starting from a default FileFailure, setting its kind and filling only the
 * fields that kind's accessors read. The other fields keep their defaults, so a CorruptInput has
 * an empty message and a Message has no file name.
 */
#include "filefailure.h"

FileFailure FileFailure::message(const QString &text)
{
    FileFailure failure;
    failure.failureKind = Message;
    failure.text = text;
    return failure;
}

FileFailure FileFailure::corruptInput(const QString &fileName, const QByteArray &codecName,
                                      const QByteArray &suggestedCodec, bool markAdded)
{
    FileFailure failure;
    failure.failureKind = CorruptInput;
    failure.refusedFile = fileName;
    failure.readCodec = codecName;
    failure.suggestion = suggestedCodec;
    failure.suggestionAddsMark = markAdded;
    return failure;
}

FileFailure FileFailure::writeFailed(const QString &cause, const QString &fileState)
{
    FileFailure failure;
    failure.failureKind = WriteFailed;
    // The cause goes into the same text field that message() returns.
    failure.text = cause;
    failure.writtenFileState = fileState;
    return failure;
}
