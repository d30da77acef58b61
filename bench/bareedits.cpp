/*
 * Gives the benchmarks their baseline edits. replaceAll rewrites every case-sensitive match inside
 * one edit block, so a single undo reverses it. hunspellMs times spell() over a word list and asks
 * each distinct word once, keeping the answers in a hash the caller may hold across calls.
 */
#include "bareedits.h"

#include "benchprocess.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

#include <hunspell/hunspell.hxx>

namespace BareEdits {

void replaceAll(QTextDocument *document, const QString &find, const QString &replace)
{
    QTextCursor block(document);
    block.beginEditBlock();
    QTextCursor cursor(document);
    for (;;) {
        // The search starts at the cursor that just took the replacement, which sits after the
        // inserted text, so a replacement that contains the search text is not matched again.
        cursor = document->find(find, cursor, QTextDocument::FindCaseSensitively);
        if (cursor.isNull())
            break;
        cursor.insertText(replace);
    }
    block.endEditBlock();
}

double hunspellMs(Hunspell &hunspell, const QStringList &words)
{
    QHash<QString, bool> answers;
    return hunspellMs(hunspell, words, &answers);
}

double hunspellMs(Hunspell &hunspell, const QStringList &words, QHash<QString, bool> *answers)
{
    const qint64 start = BenchProcess::processCpuNs();
    for (const QString &word : words) {
        if (!answers->contains(word))
            answers->insert(word, hunspell.spell(word.toStdString()));
    }
    // Only the UTF-8 conversions and spell() calls fall inside this span; nanoseconds over 1e6
    // give milliseconds.
    return (BenchProcess::processCpuNs() - start) / 1e6;
}

} // namespace BareEdits
