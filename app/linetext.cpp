/*
 * Maps offsets between the document and its joined text, by binary search over the piece breaks.
 */
#include "linetext.h"

#include "qarnbasictextedit.h"

#include <algorithm>

LineText::LineText(const QarnBasicTextEdit *editor)
    : text(editor->joinedText().replace(QChar::Nbsp, QLatin1Char(' ')))
    , documentBreaks(editor->pieceBreaks())
{
    textBreaks.reserve(documentBreaks.size());
    // Each earlier break is missing from the text, so break i lies i places earlier: document
    // breaks 10 and 20 become 10 and 19.
    for (int i = 0; i < documentBreaks.size(); ++i)
        textBreaks.append(documentBreaks.at(i) - i);
}

int LineText::inText(int documentPosition) const
{
    return documentPosition
           - int(std::lower_bound(documentBreaks.cbegin(), documentBreaks.cend(), documentPosition)
                 - documentBreaks.cbegin());
}

int LineText::breaksBefore(int position) const
{
    return int(std::lower_bound(textBreaks.cbegin(), textBreaks.cend(), position) - textBreaks.cbegin());
}
