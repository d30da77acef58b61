#include "textsizelimit.h"

#include <QLocale>
#include <QPair>
#include <QTextCodec>

namespace TextSizeLimit {

namespace {

// The editor's document for each line: its block, its piece of text and its
// layout object. Files of two and four million short lines took about 375
// bytes a line besides their characters; this leaves room for the
// allocator's share.
constexpr qint64 bytesPerLine = 420;
// The document's undo command, its piece of text and the editor's records
// of one edit, with room for the allocator's share.
constexpr qint64 bytesPerEdit = 200;

// The two sizes as the locale writes them, with as many decimals as it takes
// to tell them apart, or in bytes: "needs about 350.48 MiB, but only 350.48
// MiB is free" says nothing.
QPair<QString, QString> differingSizes(qint64 first, qint64 second)
{
    const QLocale locale;
    for (int precision = 2; precision <= 4; ++precision) {
        const QString a = locale.formattedDataSize(first, precision);
        const QString b = locale.formattedDataSize(second, precision);
        if (a != b || first == second)
            return qMakePair(a, b);
    }
    return qMakePair(QStringLiteral("%1 bytes").arg(locale.toString(first)),
                     QStringLiteral("%1 bytes").arg(locale.toString(second)));
}

} // namespace

qint64 characterLimit()
{
    bool given = false;
    const qint64 standIn = qEnvironmentVariable("TESSORA_MAX_CHARACTERS").toLongLong(&given);
    return given && standIn >= 0 ? qMin(standIn, maxCharacters) : maxCharacters;
}

// One code unit per byte at most in every other codec Qt has; a
// UTF-32 code point of four bytes gives at most two.
qint64 maxCharactersOf(qint64 bytes, const QTextCodec *codec)
{
    const QByteArray name = codec ? codec->name() : QByteArray();
    return name.startsWith("UTF-16") || name.startsWith("UTF-32") ? bytes / 2 : bytes;
}

qint64 memoryNeeded(qint64 bytes, const QTextCodec *codec, qint64 lines)
{
    const qint64 characters = maxCharactersOf(bytes, codec);
    if (lines < 0)
        lines = 0;
    // The bytes, the decoded text, the document's own copy of it, and room
    // for one more copy (the pieces of long lines, or the undo of a first
    // edit).
    return bytes + 3 * 2 * characters + lines * bytesPerLine;
}

QString refusal(qint64 bytes, const QTextCodec *codec, qint64 lines, qint64 available)
{
    const QLocale locale;
    const qint64 limit = characterLimit();
    if (maxCharactersOf(bytes, codec) > limit || bytes > std::numeric_limits<int>::max() - 64) {
        return QStringLiteral("The file is too large to open:\nat %1 it exceeds the %2 characters\n"
                              "that the editor can hold.\nFile not read.")
            .arg(locale.formattedDataSize(bytes), locale.toString(limit));
    }
    const qint64 needed = memoryNeeded(bytes, codec, lines);
    if (available >= 0 && needed > available) {
        QString text = QStringLiteral("its text of up to %1 characters").arg(locale.toString(maxCharactersOf(bytes, codec)));
        if (lines >= 0)
            text += QStringLiteral(" in %1 lines").arg(locale.toString(lines));
        const QPair<QString, QString> sizes = differingSizes(needed, available);
        return QStringLiteral("The file is too large to open:\n%1\nneeds about %2 of memory,\n"
                              "but only %3 is free.\nFile not read.")
            .arg(text, sizes.first, sizes.second);
    }
    return QString();
}

Growth growthOf(const QString &text)
{
    Growth growth;
    const qint64 crLf = text.count(QLatin1String("\r\n"));
    growth.characters = text.size() - crLf;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator)
            ++growth.lineBreaks;
    }
    growth.lineBreaks -= crLf;
    return growth;
}

// The document's text grows by doubling its store, which the system gives
// pages as they are written: two bytes a character, and as much again for
// the text being put in, made before it goes.
qint64 memoryNeeded(const Growth &growth)
{
    return 2 * 2 * growth.characters + growth.edits * bytesPerEdit + growth.lineBreaks * bytesPerLine;
}

QString editRefusal(qint64 held, const Growth &growth, qint64 available)
{
    const QLocale locale;
    const qint64 limit = characterLimit();
    if (held + growth.characters > limit) {
        return QStringLiteral("The edit would put %1 characters into the document, which holds on to %2"
                              " already (its text and what its undo steps keep): more than the %3 characters"
                              " that the editor can hold. Nothing was changed. Saving the document and opening"
                              " it again lets go of what its undo steps keep.")
            .arg(locale.toString(growth.characters), locale.toString(held), locale.toString(limit));
    }
    const qint64 needed = memoryNeeded(growth);
    if (available >= 0 && needed > available) {
        const QPair<QString, QString> sizes = differingSizes(needed, available);
        return QStringLiteral("The edit would put %1 characters into the document, which needs about %2 of"
                              " memory, but only %3 is free. Nothing was changed.")
            .arg(locale.toString(growth.characters), sizes.first, sizes.second);
    }
    return QString();
}

} // namespace TextSizeLimit
