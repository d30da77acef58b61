#ifndef SELECTIONMIMEDATA_H
#define SELECTIONMIMEDATA_H

#include <QMimeData>
#include <QTextCursor>

class TextSource;

// A range of the editor's text offered as plain text on the clipboard
// without copying it: the text is read from its source only when a program
// asks for it. Select All offers the whole text this way as the selection
// a middle click pastes, which a copy made up front would cost seconds and
// twice the text's size in memory for each press. The range follows the
// edits made since, as a text cursor does: a program that asks later gets
// the text that range holds by then, and nothing once the document is gone.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    // The range of `selection`, a cursor on the document of `source`.
    SelectionMimeData(const TextSource *source, const QTextCursor &selection);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    const TextSource *source;
    QTextCursor range;
};

#endif // SELECTIONMIMEDATA_H
