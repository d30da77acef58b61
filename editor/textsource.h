#ifndef TEXTSOURCE_H
#define TEXTSOURCE_H

#include <QString>

// A document's text read by range as a file holds it, where the document
// shows more than the file holds (QarnBasicTextEdit::textBetween). The
// offsets are those of the source's own document, which goes with it.
class TextSource
{
public:
    // The text from `from` to `to`, in either order.
    virtual QString textBetween(int from, int to) const = 0;

protected:
    ~TextSource() = default;
};

#endif // TEXTSOURCE_H
