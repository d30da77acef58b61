#ifndef LINEENDS_H
#define LINEENDS_H

#include <QString>

// How a file ends its lines. The editor holds LF only; a file whose lines all
// end alike keeps that form when it is written back, so that saving a file
// made on another system does not rewrite every line of it.
enum class LineEnds { Lf, CrLf, Cr };

// The text's first carriage return, as it was before the line ends were
// turned into LF, and whether a line feed followed it.
struct FirstCarriageReturn
{
    int position = -1;
    bool withLineFeed = false;
};

// Turns CR LF and lone CR into LF, in place (the text may be hundreds of
// megabytes and must not be copied), and tells the form the text had: CrLf or
// Cr when every line end was of that form, else Lf (mixed forms, or none).
LineEnds normalizeLineEnds(QString *text, FirstCarriageReturn *firstCarriageReturn = nullptr);

// The LF-only text with every LF written in the form `ends`.
QString withLineEnds(const QString &text, LineEnds ends);

#endif // LINEENDS_H
