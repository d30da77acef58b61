#include "filefailure.h"

#include "messagebox.h"
#include "readfailuredialog.h"
#include "writefailuredialog.h"

#include <QMessageBox>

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
    failure.fileName = fileName;
    failure.codecName = codecName;
    failure.suggestedCodec = suggestedCodec;
    failure.markAdded = markAdded;
    return failure;
}

FileFailure FileFailure::writeFailed(const QString &cause, const QString &fileState)
{
    FileFailure failure;
    failure.failureKind = WriteFailed;
    failure.text = cause;
    failure.fileState = fileState;
    return failure;
}

void FileFailure::show() const
{
    switch (failureKind) {
    case None:
        break;
    case Message: {
        QMessageBox box;
        setUpMessageBox(box, MessageIcon::Warning, messageParagraph(text));
        box.exec();
        break;
    }
    case CorruptInput: {
        ReadFailureDialog dialog;
        dialog.setReason(fileName, codecName, suggestedCodec, markAdded);
        dialog.exec();
        break;
    }
    case WriteFailed: {
        WriteFailureDialog dialog;
        dialog.setOutcome(text, fileState);
        dialog.exec();
        break;
    }
    }
}
