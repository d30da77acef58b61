#ifndef LINETEXT_H
#define LINETEXT_H

#include <QString>
#include <QVector>

class QarnBasicTextEdit;

// The text as the searches read it, and where its positions lie in the
// document. In a text shown in pieces the line breaks the editor put between
// the pieces of a long line are no part of the line, and a match may run
// across one. Lines are separated by LF, and a no-break space reads as a
// space, as in the document's find.
class LineText
{
public:
    explicit LineText(const QarnBasicTextEdit *editor);

    // The document offset of a range that starts, or ends, at offset
    // `position` of the text: a start at a piece's first character lies
    // after the line break put before that piece, an end there before it.
    int startInDocument(int position) const { return position + breaksBefore(position + 1); }
    int endInDocument(int position) const { return position + breaksBefore(position); }
    int inText(int documentPosition) const;

    const QString text;

private:
    int breaksBefore(int position) const;

    QVector<int> documentBreaks;
    QVector<int> textBreaks;
};

#endif // LINETEXT_H
