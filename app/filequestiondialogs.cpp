/*
 * Answers the FileQuestions interface with modal dialogs and message boxes. Each question runs one
 * dialog with exec() and turns the button pressed into the answer type the reader or writer
 * expects. tell() picks the dialog by the failure's kind.
 */
#include "filequestiondialogs.h"

#include "filefailure.h"
#include "messagebox.h"
#include "readfailuredialog.h"
#include "utfbomdialog.h"
#include "writefailuredialog.h"

#include <QMessageBox>

FileQuestions::MarkAnswer FileQuestionDialogs::followByteOrderMark(const QByteArray &requestedCodec,
                                                                   const QByteArray &markCodec,
                                                                   const QString &message)
{
    UTFBOMDialog dialog(requestedCodec, markCodec);
    dialog.setMessageText(message);
    MarkAnswer answer;
    // Only a result of 1 (QDialog::Accepted) means follow; closing the dialog any other way does
    // not follow the mark.
    answer.follow = dialog.exec() == 1;
    // The check box counts only with YES: NO with it ticked asks again next
    // time.
    if (answer.follow)
        answer.always = dialog.alwaysConvert();
    return answer;
}

FileQuestions::Utf8Mark FileQuestionDialogs::askUtf8Mark(const QString &question)
{
    switch (askUser(MessageIcon::Question, messageParagraph(question),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Utf8Mark::Write;
    case QMessageBox::No:
        return Utf8Mark::Omit;
    // Any other result, such as Cancel or a box closed without a choice, cancels the write.
    default:
        return Utf8Mark::Cancel;
    }
}

bool FileQuestionDialogs::confirmSaveAnyway(const QString &warning)
{
    // Cancel is the default button, so pressing Enter does not save; only OK gives true.
    return askUser(MessageIcon::Warning, messageParagraph(warning), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Cancel, tr("Save Anyway"))
        == QMessageBox::Ok;
}

void FileQuestionDialogs::tell(const FileFailure &failure)
{
    switch (failure.kind()) {
    // No failure: nothing is shown.
    case FileFailure::None:
        break;
    case FileFailure::Message:
        tellUser(MessageIcon::Warning, messageParagraph(failure.message()));
        break;
    // The file, codec, suggested codec and whether a mark was added go into the read failure
    // dialog.
    case FileFailure::CorruptInput: {
        ReadFailureDialog dialog;
        dialog.setReason(failure.fileName(), failure.codecName(), failure.suggestedCodec(), failure.markAdded());
        dialog.exec();
        break;
    }
    // The message and the state the file was left in go to the write failure dialog.
    case FileFailure::WriteFailed: {
        WriteFailureDialog dialog;
        dialog.setOutcome(failure.message(), failure.fileState());
        dialog.exec();
        break;
    }
    }
}
