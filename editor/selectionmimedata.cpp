#include "selectionmimedata.h"

#include "textsource.h"

namespace {

QString plainTextType()
{
    return QStringLiteral("text/plain");
}

} // namespace

SelectionMimeData::SelectionMimeData(const TextSource *source, const QTextCursor &selection)
    : source(source)
    , range(selection)
{
}

// The range is let go: a cursor on the document costs every edit a look at
// it.
void SelectionMimeData::keepText()
{
    if (kept || range.isNull())
        return;
    kept = source->textBetween(range.anchor(), range.position());
    range = QTextCursor();
}

// The cursor is null once its document, and so the source, is gone.
QStringList SelectionMimeData::formats() const
{
    return holdsText() ? QStringList{plainTextType()} : QStringList();
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return holdsText() && mimeType == plainTextType();
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    Q_UNUSED(type)
    if (!hasFormat(mimeType))
        return QVariant();
    if (kept)
        return *kept;
    return source->textBetween(range.anchor(), range.position());
}
