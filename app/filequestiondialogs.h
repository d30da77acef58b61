#ifndef FILEQUESTIONDIALOGS_H
#define FILEQUESTIONDIALOGS_H

#include "filequestions.h"

#include <QCoreApplication>

// Puts the reader's and the writer's questions to the user in the program's
// dialogs and message boxes, each run modally, and shows what stopped them.
class FileQuestionDialogs : public FileQuestions
{
    Q_DECLARE_TR_FUNCTIONS(FileQuestionDialogs)

public:
    MarkAnswer followByteOrderMark(const QByteArray &requestedCodec, const QByteArray &markCodec,
                                   const QString &message) override;
    Utf8Mark askUtf8Mark(const QString &question) override;
    bool confirmSaveAnyway(const QString &warning) override;
    void tell(const FileFailure &failure) override;
};

#endif // FILEQUESTIONDIALOGS_H
