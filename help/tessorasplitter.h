#ifndef TESSORASPLITTER_H
#define TESSORASPLITTER_H

#include <QSplitter>

// A splitter whose handles can be moved from outside: the help window sets
// the width of its left side once it is shown.
class TessoraSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TessoraSplitter(QWidget *parent = nullptr);
    ~TessoraSplitter() override;

    // Moves the handle with that index to pos pixels.
    void moveSplitter(int pos, int index);
};

#endif // TESSORASPLITTER_H
