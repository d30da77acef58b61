#ifndef BAREEDITS_H
#define BAREEDITS_H

// The least work Qt and Hunspell need for what the editor's
// commands do, for the benchmarks that set the commands against it.

#include <QHash>
#include <QString>
#include <QStringList>

class Hunspell;
class QTextDocument;

namespace BareEdits {

// Replaces every match of `find`, case-sensitive and not overlapping, by
// `replace`, with QTextDocument::find and QTextCursor::insertText in one
// edit block: Replace All as any editor built on Qt makes it.
void replaceAll(QTextDocument *document, const QString &find, const QString &replace);

// The process's CPU time, in milliseconds, that a careful caller of Hunspell
// takes to judge each of `words`: each distinct word turned from UTF-16 into
// the dictionary's UTF-8 and asked once, a repeat answered from a set of the
// words already asked, as any program checking many words keeps one.
double hunspellMs(Hunspell &hunspell, const QStringList &words);
// The same with the answers kept in `answers` from one call to the next, as
// a program keeps them for the words it has checked: a word asked about
// before is not asked again.
double hunspellMs(Hunspell &hunspell, const QStringList &words, QHash<QString, bool> *answers);

} // namespace BareEdits

#endif // BAREEDITS_H
