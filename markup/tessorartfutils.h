#ifndef TESSORARTFUTILS_H
#define TESSORARTFUTILS_H

#include "tessorartfeditdata.h"

#include <QObject>
#include <QString>

// The stateless text utilities of the help viewer's rich-text subset. Every
// operation is static; nothing needs an instance. The second base gives the
// markup tables unqualified.
//
// Every text node and list number of every help page passes through here, so
// each operation is defined for any input: numeric references must be
// Unicode scalar values, Roman numerals past 3999 repeat "M", and readings
// that do not fit an int saturate.
class TessoraRTFUtils : public QObject, public TessoraRTFEditData
{
    Q_OBJECT

public:
    explicit TessoraRTFUtils(QObject *parent = nullptr);
    ~TessoraRTFUtils() override;

    // Replaces each character reference "&name;" (name: ASCII letters,
    // digits and "#") by its characters, scanning left to right; inserted
    // text is never scanned again.
    // - A name of entityCodePoints() gives its first code point, then its
    //   second when entitySecondCodePoints() holds one (whole scalar values,
    //   as surrogate pairs above U+FFFF).
    // - "#" then decimal digits, or "#x"/"#X"/"#0x"/"#0X" then hex digits: a
    //   valid scalar value gives its character; 0, a surrogate or a number
    //   above U+10FFFF gives U+FFFD.
    // - Anything else (unknown name, "#" without digits, trailing junk)
    //   stays as written.
    static QString decodeEntities(QString text);

    // The largest number written as a Roman numeral (MMMCMXCIX).
    static constexpr int largestRoman = 3999;

    // The Roman numeral in capitals; "" below 1. Above largestRoman the
    // number is written in decimal digits (4000 "4000"), which fromRoman
    // reads back, so no marker grows without bound.
    static QString toRoman(int number);

    // -1 for the empty text; an all-digit text is read as a decimal number
    // (saturating at INT_MAX); otherwise the total of the letter values of
    // the upper-cased text, a letter smaller than its successor counting
    // negative; other characters count 0. Saturates at INT_MAX.
    static int fromRoman(QString text);

    // The marker of an item number under a list-style type: "decimal",
    // "lower-alpha"/"lower-latin", "upper-alpha"/"upper-latin" (bijective
    // base 26, "" below 1), "lower-roman", "upper-roman". A null string for
    // any other type.
    static QString listMarker(int number, QString type);

    // The inverse of listMarker; -1 for an unknown type. Alphabetic markers
    // too large for an int saturate at INT_MAX (INT_MIN for negative sums).
    static int listMarkerValue(QString marker, QString type);

    // HTML source to text for an XML parser: keeps the text from
    // the body start tag on, lower-cases element names, closes what HTML
    // leaves open, moves paragraph and table elements out of inline ones,
    // self-closes void elements and wraps the whole in <root>. A text
    // without a body start tag comes back unchanged.
    static QString htmlToXml(QString html);
};

#endif // TESSORARTFUTILS_H
