/*
 * Marks every one- and two-character span of an editor's text and returns a matching cursor for
 * each mark, in the same order.
 */
#include "twinmarks.h"

#include "qarnbasictextedit.h"

#include <QPair>
#include <QTextCharFormat>

QList<QTextCursor> markEverySpan(QarnBasicTextEdit &edit, const QTextCharFormat &format)
{
    // characterCount counts the document's closing paragraph separator, which no span may cover.
    const int length = edit.document()->characterCount() - 1;
    QList<QTextCursor> twins;
    edit.marks().clear();
    for (int position = 0; position < length; ++position) {
        for (const auto &span : {qMakePair(position, position + 1), qMakePair(position + 1, position),
                                 qMakePair(position, position + 2)}) {
            // For the text "ab", position 1 skips (1,3), leaving five spans in all.
            if (span.second > length)
                continue;
            QTextCursor twin(edit.document());
            twin.setPosition(span.first);
            twin.setPosition(span.second, QTextCursor::KeepAnchor);
            twins << twin;
            // Marks are appended in the same order as twins, so each index pairs a mark with its
            // cursor.
            edit.marks().append(span.first, span.second, format);
        }
    }
    edit.showMarks();
    return twins;
}
