/*
 * Repeats "abcdefghi " and cuts it, so length 12 gives "abcdefghi ab".
 */
#include "ninewords.h"

QString nineLetterWords(int length)
{
    QString line;
    line.reserve(length + 10);
    while (line.size() < length)
        line += QStringLiteral("abcdefghi ");
    line.truncate(length);
    return line;
}
