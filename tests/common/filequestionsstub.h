#ifndef FILEQUESTIONSSTUB_H
#define FILEQUESTIONSSTUB_H

#include "filefailure.h"
#include "filequestions.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

// Answers the reader's and the writer's questions in a test, in place of the
// program's dialogs, and records every question asked and every failure
// told. Queue one answer for each question the code under test is expected
// to ask, in order. A question whose kind is not the next answer's fails the
// running test and gets the answer that changes nothing (NO, Cancel); so do
// answers still queued when the stub goes.
class FileQuestionsStub : public FileQuestions
{
public:
    enum class Question { ByteOrderMark, Utf8Mark, SaveAnyway };

    struct Asked
    {
        Question question;
        // The whole text the user would read.
        QString text;
        // Of a byte order mark: the codec the read was asked for, and the
        // mark's.
        QByteArray requestedCodec;
        QByteArray markCodec;
    };

    FileQuestionsStub() = default;
    ~FileQuestionsStub() override;
    FileQuestionsStub(const FileQuestionsStub &) = delete;
    FileQuestionsStub &operator=(const FileQuestionsStub &) = delete;

    // `meanwhile`, where given, runs while the question is up, as another
    // program might act while the user reads it.
    void answerMark(bool follow, bool always = false, const std::function<void()> &meanwhile = {});
    void answerUtf8Mark(Utf8Mark answer);
    void answerSaveAnyway(bool save);

    QList<Asked> asked() const { return questions; }
    QList<FileFailure> told() const { return failures; }
    // Answers queued that no question has taken yet.
    int pending() const { return answers.size(); }

    MarkAnswer followByteOrderMark(const QByteArray &requestedCodec, const QByteArray &markCodec,
                                   const QString &message) override;
    Utf8Mark askUtf8Mark(const QString &question) override;
    bool confirmSaveAnyway(const QString &warning) override;
    void tell(const FileFailure &failure) override;

private:
    struct Answer
    {
        Question question = Question::ByteOrderMark;
        MarkAnswer mark;
        Utf8Mark utf8 = Utf8Mark::Cancel;
        bool saveAnyway = false;
        std::function<void()> meanwhile;
    };

    // The next answer, when it is one to `asked`.
    bool take(const Asked &asked, Answer *answer);

    QList<Answer> answers;
    QList<Asked> questions;
    QList<FileFailure> failures;
};

Q_DECLARE_METATYPE(FileQuestions::Utf8Mark)

#endif // FILEQUESTIONSSTUB_H
