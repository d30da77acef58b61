/*
 * Rewrites text to LF-only line ends in place and reports which single form it had, recording the
 * first carriage return if asked; withLineEnds turns LF-only text back into a given form.
 */
#include "lineends.h"

LineEnds normalizeLineEnds(QString *text, FirstCarriageReturn *firstCarriageReturn)
{
    const int first = text->indexOf(QLatin1Char('\r'));
    if (first < 0)
        return LineEnds::Lf;
    if (firstCarriageReturn) {
        firstCarriageReturn->position = first;
        firstCarriageReturn->withLineFeed = first + 1 < text->size() && text->at(first + 1) == QLatin1Char('\n');
    }
    // A line feed before the first CR already makes the form mixed.
    bool sawLf = text->leftRef(first).contains(QLatin1Char('\n'));
    bool sawCrLf = false;
    bool sawCr = false;
    QChar *data = text->data();
    const int size = text->size();
    // Text before the first CR needs no change, so copying starts there; out never passes in,
    // because CR LF shrinks to one character.
    int out = first;
    for (int in = first; in < size; ++in) {
        if (data[in] == QLatin1Char('\r')) {
            data[out++] = QLatin1Char('\n');
            if (in + 1 < size && data[in + 1] == QLatin1Char('\n')) {
                ++in;
                sawCrLf = true;
            } else {
                sawCr = true;
            }
        } else {
            sawLf |= data[in] == QLatin1Char('\n');
            data[out++] = data[in];
        }
    }
    text->truncate(out);
    // Any bare LF, or both forms (as in "a\r\nb\rc"), counts as mixed and yields Lf.
    if (sawLf || (sawCr && sawCrLf))
        return LineEnds::Lf;
    return sawCrLf ? LineEnds::CrLf : LineEnds::Cr;
}

QString withLineEnds(const QString &text, LineEnds ends)
{
    switch (ends) {
    case LineEnds::CrLf:
        return QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    case LineEnds::Cr:
        return QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    case LineEnds::Lf:
        break;
    }
    return text;
}
