#ifndef WINDOWQUESTIONSSTUB_H
#define WINDOWQUESTIONSSTUB_H

#include "filequestionsstub.h"
#include "mainwindowprobe.h"

#include <utility>

// Answers the file questions of one main window, in place of its dialogs,
// for as long as it lives: for tests of other things than the questions.
class WindowQuestionsStub : public FileQuestionsStub
{
public:
    explicit WindowQuestionsStub(MainWindow &window)
        : probe(window)
        , dialogs(std::exchange(probe.fileQuestions(), this))
    {
    }
    ~WindowQuestionsStub() override { probe.fileQuestions() = dialogs; }

private:
    MainWindowProbe probe;
    FileQuestions *dialogs;
};

#endif // WINDOWQUESTIONSSTUB_H
