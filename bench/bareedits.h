#ifndef BAREEDITS_H
#define BAREEDITS_H

// The least work the toolkit and Hunspell need for what the editor's
// commands do, for the benchmarks that set the commands against it.

#include <QString>
#include <QStringList>

class Hunspell;
class QTextDocument;

namespace BareEdits {

// Replaces every match of `find`, case-sensitive and not overlapping, by
// `replace`, with QTextDocument::find and QTextCursor::insertText in one
// edit block: Replace All as any editor built on the toolkit makes it.
void replaceAll(QTextDocument *document, const QString &find, const QString &replace);

// The process's CPU time, in milliseconds, that Hunspell takes to test each
// of `words`, turned from UTF-16 into the dictionary's UTF-8 as any caller
// has to.
double hunspellMs(Hunspell &hunspell, const QStringList &words);

} // namespace BareEdits

#endif // BAREEDITS_H
