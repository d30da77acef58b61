#include "filequestiondialogs.h"

#include "filefailure.h"
#include "messagebox.h"
#include "readfailuredialog.h"
#include "utfbomdialog.h"
#include "writefailuredialog.h"

#include <QMessageBox>
#include <QPushButton>

FileQuestions::MarkAnswer FileQuestionDialogs::followByteOrderMark(const QByteArray &requestedCodec,
                                                                   const QByteArray &markCodec,
                                                                   const QString &message)
{
    UTFBOMDialog dialog(requestedCodec, markCodec);
    dialog.setMessageText(message);
    MarkAnswer answer;
    answer.follow = dialog.exec() == 1;
    // The check box counts only with YES: NO with it ticked asks again next
    // time.
    if (answer.follow)
        answer.always = dialog.alwaysConvert();
    return answer;
}

FileQuestions::Utf8Mark FileQuestionDialogs::askUtf8Mark(const QString &question)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    setUpMessageBox(box, MessageIcon::Question, messageParagraph(question));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Utf8Mark::Write;
    case QMessageBox::No:
        return Utf8Mark::Omit;
    default:
        return Utf8Mark::Cancel;
    }
}

bool FileQuestionDialogs::confirmSaveAnyway(const QString &warning)
{
    QMessageBox box;
    setUpMessageBox(box, MessageIcon::Warning, messageParagraph(warning));
    QPushButton *saveAnyway = box.addButton(tr("Save Anyway"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == saveAnyway;
}

void FileQuestionDialogs::tell(const FileFailure &failure)
{
    switch (failure.kind()) {
    case FileFailure::None:
        break;
    case FileFailure::Message: {
        QMessageBox box;
        setUpMessageBox(box, MessageIcon::Warning, messageParagraph(failure.message()));
        box.exec();
        break;
    }
    case FileFailure::CorruptInput: {
        ReadFailureDialog dialog;
        dialog.setReason(failure.fileName(), failure.codecName(), failure.suggestedCodec(), failure.markAdded());
        dialog.exec();
        break;
    }
    case FileFailure::WriteFailed: {
        WriteFailureDialog dialog;
        dialog.setOutcome(failure.message(), failure.fileState());
        dialog.exec();
        break;
    }
    }
}
