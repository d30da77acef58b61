#include "blockbreakcharacters.h"

#include "qarnbasictextedit.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace {

bool breaksBlock(ushort unit)
{
    return unit != '\n' && QarnBasicTextEdit::breaksBlock(unit);
}

// The character at `position` by its code and name, with the line it is on
// when `withLine`.
QString characterText(const QString &text, int position, bool withLine)
{
    const ushort character = text.at(position).unicode();
    const QString name = character == 0x2029 ? QStringLiteral("paragraph separator")
                                             : QStringLiteral("a noncharacter");
    QString named = QStringLiteral("the character U+") + QString::number(character, 16).toUpper() + QStringLiteral(" (")
        + name + QLatin1Char(')');
    if (withLine) {
        const int line = text.leftRef(position).count(QLatin1Char('\n')) + 1;
        named += QStringLiteral(" on line ") + QString::number(line);
    }
    return named;
}

// Names each kind of character the text holds, at its first place, from the
// first one found on, and says what becomes of them: the user hears of every
// one before anything changes.
QString names(const QString &text, int first, bool withLines)
{
    QList<int> positions;
    for (const ushort kind : {ushort(0x2029), ushort(0xFDD0), ushort(0xFDD1)}) {
        const int position = text.indexOf(QChar(kind), first);
        if (position >= 0)
            positions.append(position);
    }
    std::sort(positions.begin(), positions.end());
    QString named;
    for (int i = 0; i < positions.size(); ++i) {
        if (i > 0)
            named += i + 1 == positions.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        named += characterText(text, positions.at(i), withLines);
    }
    return named
        + (positions.size() == 1 ? QStringLiteral(", which the editor can only show as a line break.")
                                 : QStringLiteral(", which the editor can only show as line breaks."));
}

} // namespace

namespace BlockBreakCharacters {

int first(const QString &text)
{
    // Whole chunks are tested without an early exit, which the compiler can
    // vectorise: the file is scanned in a fraction of the time of a plain
    // search. The chunk with a hit, and the tail, are searched one by one.
    constexpr int chunk = 256;
    const ushort *begin = text.utf16();
    const ushort *end = begin + text.size();
    const ushort *p = begin;
    for (; end - p >= chunk; p += chunk) {
        unsigned hits = 0;
        for (int i = 0; i < chunk; ++i)
            hits |= unsigned(breaksBlock(p[i]));
        if (hits)
            break;
    }
    for (; p != end; ++p) {
        if (breaksBlock(*p))
            return int(p - begin);
    }
    return -1;
}

QString openQuestion(const QString &text, int first)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">This file holds ") + names(text, first, true)
        + QStringLiteral(" Opening the file turns every such character into a line break, and saving it then"
                         " writes line breaks in their place. Do you want to open the file?</p>");
}

QString insertQuestion(const QString &text, int first)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The text to be put in holds ") + names(text, first, false)
        + QStringLiteral(" Putting it in turns every such character into a line break, and saving the document"
                         " then writes line breaks in their place. Do you want to put the text in?</p>");
}

} // namespace BlockBreakCharacters
