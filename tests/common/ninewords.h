#ifndef NINEWORDS_H
#define NINEWORDS_H

#include <QString>

// A line of `length` characters made of nine-letter words and spaces: long
// lines with places to break between words.
QString nineLetterWords(int length);

#endif // NINEWORDS_H
