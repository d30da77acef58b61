/*
 * Holds the queue behind FileQuestionsStub. Each answer method appends an Answer of its own kind.
 * Each question method goes through take(), which records what was asked and hands over the first
 * queued answer only when its kind matches, running that answer's meanwhile callback before
 * returning. On a mismatch or an empty queue the test fails and the method returns its neutral
 * answer: a default MarkAnswer, Cancel, or false. The destructor reports answers left over.
 */
#include "filequestionsstub.h"

#include <QtTest>

namespace {

// These names appear in failure messages; the empty string is never reached for the three kinds
// listed.
QString nameOf(FileQuestionsStub::Question question)
{
    switch (question) {
    case FileQuestionsStub::Question::ByteOrderMark:
        return QStringLiteral("byte order mark");
    case FileQuestionsStub::Question::Utf8Mark:
        return QStringLiteral("UTF-8 byte order mark");
    case FileQuestionsStub::Question::SaveAnyway:
        return QStringLiteral("save anyway");
    }
    return QString();
}

// Inside a test function the test fails; a helper program that is no test
// says so on its error output.
void fail(const QString &message)
{
    // Outside a test function currentTestFunction() is null, and QTest::qFail has no test to fail.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qWarning("%s", qPrintable(message));
}

} // namespace

FileQuestionsStub::~FileQuestionsStub()
{
    // Left-over answers are not reported once the running test has failed, since an early failure
    // often stops the questions that would have taken them.
    if (answers.isEmpty() || (QTest::currentTestFunction() && QTest::currentTestFailed()))
        return;
    QStringList left;
    for (const Answer &answer : qAsConst(answers))
        left << nameOf(answer.question);
    fail(QStringLiteral("answers no question took: ") + left.join(QStringLiteral(", ")));
}

void FileQuestionsStub::answerMark(bool follow, bool always, const std::function<void()> &meanwhile)
{
    Answer answer;
    answer.question = Question::ByteOrderMark;
    answer.mark.follow = follow;
    answer.mark.always = always;
    answer.meanwhile = meanwhile;
    answers.append(answer);
}

void FileQuestionsStub::answerUtf8Mark(Utf8Mark utf8)
{
    Answer answer;
    answer.question = Question::Utf8Mark;
    answer.utf8 = utf8;
    answers.append(answer);
}

void FileQuestionsStub::answerSaveAnyway(bool save)
{
    Answer answer;
    answer.question = Question::SaveAnyway;
    answer.saveAnyway = save;
    answers.append(answer);
}

bool FileQuestionsStub::take(const Asked &asked, Answer *answer)
{
    // The question is recorded even when no answer fits, so asked() shows everything that was
    // asked.
    questions.append(asked);
    if (answers.isEmpty() || answers.first().question != asked.question) {
        fail(QStringLiteral("a question nobody answers: ") + nameOf(asked.question) + QStringLiteral(": ")
             + asked.text);
        return false;
    }
    *answer = answers.takeFirst();
    // The callback runs after the answer has been taken off the queue but before the question
    // method returns, while the question is still up.
    if (answer->meanwhile)
        answer->meanwhile();
    return true;
}

FileQuestions::MarkAnswer FileQuestionsStub::followByteOrderMark(const QByteArray &requestedCodec,
                                                                 const QByteArray &markCodec,
                                                                 const QString &message)
{
    Answer answer;
    if (!take({Question::ByteOrderMark, message, requestedCodec, markCodec}, &answer))
        return MarkAnswer();
    return answer.mark;
}

FileQuestions::Utf8Mark FileQuestionsStub::askUtf8Mark(const QString &question)
{
    Answer answer;
    if (!take({Question::Utf8Mark, question, {}, {}}, &answer))
        return Utf8Mark::Cancel;
    return answer.utf8;
}

bool FileQuestionsStub::confirmSaveAnyway(const QString &warning)
{
    Answer answer;
    // A true result needs a matching queued answer and that answer to say save.
    return take({Question::SaveAnyway, warning, {}, {}}, &answer) && answer.saveAnyway;
}

void FileQuestionsStub::tell(const FileFailure &failure)
{
    failures.append(failure);
}
