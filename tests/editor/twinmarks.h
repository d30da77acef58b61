#ifndef TWINMARKS_H
#define TWINMARKS_H

#include <QList>
#include <QTextCursor>

class QarnBasicTextEdit;
class QTextCharFormat;

// Puts a mark in `format` over every one and two characters of the editor's
// text, each one-character span also made backwards, in place of the marks it
// had, and shows them. Returns a text cursor over each mark's span, in the
// marks' order: the twins an edit must move the marks as.
QList<QTextCursor> markEverySpan(QarnBasicTextEdit &edit, const QTextCharFormat &format);

#endif // TWINMARKS_H
