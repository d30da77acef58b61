#include "selectionmimedata.h"

#include "qarnbasictextedit.h"

namespace {

QString plainTextType()
{
    return QStringLiteral("text/plain");
}

} // namespace

SelectionMimeData::SelectionMimeData(const QarnBasicTextEdit *editor, const QTextCursor &selection)
    : editor(editor)
    , stretch(selection)
{
}

QStringList SelectionMimeData::formats() const
{
    return editor ? QStringList{plainTextType()} : QStringList();
}

bool SelectionMimeData::hasFormat(const QString &mimeType) const
{
    return editor && mimeType == plainTextType();
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    Q_UNUSED(type)
    if (!hasFormat(mimeType) || stretch.isNull())
        return QVariant();
    return editor->textBetween(stretch.anchor(), stretch.position());
}
