/*
 * Makes QSplitter's protected handle move callable from outside, with no behavior added.
 */
#include "tessorasplitter.h"

TessoraSplitter::TessoraSplitter(QWidget *parent)
    : QSplitter(parent)
{
}

TessoraSplitter::~TessoraSplitter() = default;

void TessoraSplitter::moveSplitter(int pos, int index)
{
    QSplitter::moveSplitter(pos, index);
}
