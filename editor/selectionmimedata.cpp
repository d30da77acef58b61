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

// The cursor is null once its document, and so the source, is gone.
QStringList SelectionMimeData::formats() const
{
    return range.isNull() ? QStringList() : QStringList{plainTextType()};
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return !range.isNull() && mimeType == plainTextType();
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    Q_UNUSED(type)
    if (!hasFormat(mimeType))
        return QVariant();
    return source->textBetween(range.anchor(), range.position());
}
