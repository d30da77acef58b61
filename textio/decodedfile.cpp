#include "decodedfile.h"

#include "codeccorrection.h"
#include "savedifference.h"
#include "textconversion.h"
#include "textscan.h"

#include <QStringList>
#include <QTextCodec>
#include <QVector>

#include <utility>

namespace {

// Codecs in which a carriage return is always written with a 0D byte: in
// them, a file without that byte has no carriage return to turn into a line
// feed, and the scan of the decoded text can be left out.
bool carriageReturnNeedsItsByte(const QTextCodec *codec)
{
    const int mib = codec->mibEnum();
    return utfForm(codec) != UtfForm::None   // UTF-8, and UTF-16 and UTF-32 in each byte order
        || (mib >= 4 && mib <= 12)           // ISO-8859-1 to -9
        || (mib >= 2250 && mib <= 2258);     // windows-1250 to -1258
}

// Line number of `position` in a text whose line ends may be LF, CR LF or CR.
int lineOf(const QString &text, int position)
{
    const QStringRef before = text.leftRef(position);
    return 1 + before.count(QLatin1Char('\n')) + before.count(QLatin1Char('\r'))
        - before.count(QLatin1String("\r\n"));
}

QString lineEndName(const QByteArray &bytes, const QTextCodec *codec)
{
    const QString text = correctedToUnicode(codec, bytes);
    if (text == QLatin1String("\r\n"))
        return QStringLiteral("CR LF");
    return text == QLatin1String("\r") ? QStringLiteral("CR") : QStringLiteral("LF");
}

// The character the bytes stand for, as the messages show it: its code
// point, and itself in quotes where it has a glyph.
QString characterOf(const QByteArray &bytes, const QTextCodec *codec)
{
    QTextCodec::ConverterState state;
    const QString text = correctedToUnicode(codec, bytes.constData(), bytes.size(), &state);
    const QVector<uint> codePoints = text.toUcs4();
    if (codePoints.size() != 1)
        return QString();
    const uint codePoint = codePoints.first();
    QString shown = QStringLiteral("U+") + QStringLiteral("%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
    if (QChar::isPrint(codePoint))
        shown += QStringLiteral(" \u201C") + text.toHtmlEscaped() + QStringLiteral("\u201D");
    return QStringLiteral(" (") + shown + QStringLiteral(")");
}

QString lineEndChange(const QTextCodec *codec, int line, bool withLineFeed)
{
    const QByteArray was = encodedInText(codec, withLineFeed ? QStringLiteral("\r\n") : QStringLiteral("\r"));
    const QByteArray written = encodedInText(codec, QStringLiteral("\n"));
    return QStringLiteral("on line ") + QString::number(line) + QStringLiteral(": its line end ")
        + lineEndName(was, codec) + QStringLiteral(" (") + hexBytes(was) + QStringLiteral(") would be written as ")
        + lineEndName(written, codec) + QStringLiteral(" (") + hexBytes(written)
        + QStringLiteral("), as the file ends its lines in more than one way.");
}

// Up to 32 bytes are shown whole; a longer run, which only shift sequences
// can make, by its first bytes and its length.
QString shownBytes(const QByteArray &bytes)
{
    constexpr int shown = 32;
    if (bytes.size() <= shown)
        return hexBytes(bytes);
    return hexBytes(bytes.left(shown)) + QStringLiteral(" \u2026 (") + QString::number(bytes.size())
        + QStringLiteral(" bytes in all)");
}

QString byteChange(const QTextCodec *codec, int line, const SaveDifference &difference)
{
    QString what;
    const QString where = difference.atEnd ? QStringLiteral(" at its end") : QString();
    if (difference.fileBytes.isEmpty()) {
        what = QStringLiteral("saving would add the bytes ") + shownBytes(difference.savedBytes) + where
            + QStringLiteral(".");
    } else if (difference.savedBytes.isEmpty()) {
        what = QStringLiteral("the bytes ") + shownBytes(difference.fileBytes) + where
            + QStringLiteral(" would be left out.");
    } else {
        // With shift sequences the bytes stand for no character of their own.
        what = QStringLiteral("the bytes ") + shownBytes(difference.fileBytes)
            + (convertsWithState(codec) ? QString() : characterOf(difference.fileBytes, codec))
            + QStringLiteral(" would be written as ") + shownBytes(difference.savedBytes) + QStringLiteral(".");
    }
    return QStringLiteral("on line ") + QString::number(line) + QStringLiteral(": ") + what;
}

// The changes in the order they come in the file, the first one named as such.
QString differenceSentences(const QStringList &changes)
{
    QString sentences;
    for (const QString &change : changes) {
        sentences += sentences.isEmpty() ? QStringLiteral("The first difference is ")
                                         : QStringLiteral(" The save would also differ ");
        sentences += change;
    }
    return sentences;
}

} // namespace

DecodedFile decodeFile(const QTextCodec *codec, QByteArray *bytes, bool carriageReturnByte)
{
    DecodedFile file;
    // A file refused as UTF-8 mostly shows it in its first bytes; decoding
    // all of it first would cost more than the advice that follows.
    constexpr int firstPart = 64 * 1024;
    if (codec->mibEnum() == 106
        && breaksUtf8Structure(bytes->constData(), qMin(bytes->size(), firstPart), bytes->size() <= firstPart))
        return file;
    QByteArray encodedAgain;
    file.valid = decodeText(codec, *bytes, &file.text, &encodedAgain);
    if (!file.valid)
        return file;
    // Compared while the line ends are still those of the file.
    const SaveDifference difference = firstSaveDifference(codec, file.text, *bytes, encodedAgain);
    encodedAgain = QByteArray();
    const int differenceLine = difference.position >= 0 ? lineOf(file.text, difference.position) : 0;
    file.byteOrder = unitOrder(codec, *bytes);
    // The writer gives every UTF-16 and UTF-32 file a mark.
    const QByteArray addedMark = fixedByteOrderMark(codec, file.byteOrder);
    const bool markAdded = !addedMark.isEmpty() && !bytes->startsWith(addedMark);
    *bytes = QByteArray();

    FirstCarriageReturn firstCarriageReturn;
    if (carriageReturnByte || !carriageReturnNeedsItsByte(codec))
        file.lineEnds = normalizeLineEnds(&file.text, &firstCarriageReturn);
    // Mixed forms are written as LF: the first CR or CR LF is the first line
    // end that changes, all before it being LF already.
    const int lineEndPosition = file.lineEnds == LineEnds::Lf ? firstCarriageReturn.position : -1;

    QStringList changes;
    if (markAdded)
        changes << QStringLiteral("at its start: saving writes the byte order mark ") + hexBytes(addedMark)
                + QStringLiteral(", which the file does not begin with.");
    QString lineEnds;
    if (lineEndPosition >= 0)
        lineEnds = lineEndChange(codec, file.text.leftRef(lineEndPosition).count(QLatin1Char('\n')) + 1,
                                 firstCarriageReturn.withLineFeed);
    QString others;
    if (difference.position >= 0)
        others = byteChange(codec, differenceLine, difference);
    if (lineEndPosition >= 0 && difference.position >= 0 && difference.position <= lineEndPosition)
        std::swap(lineEnds, others);
    for (const QString &change : {lineEnds, others}) {
        if (!change.isEmpty())
            changes << change;
    }
    file.saveDifference = differenceSentences(changes);
    file.onlyMarkAdded = markAdded && changes.size() == 1;
    return file;
}
