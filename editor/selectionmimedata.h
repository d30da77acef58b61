#ifndef SELECTIONMIMEDATA_H
#define SELECTIONMIMEDATA_H

#include <QMimeData>
#include <QTextCursor>

#include <optional>

class TextSource;

// A range of the editor's text offered as plain text on the clipboard
// without copying it: the text is read from its source only when a program
// asks for it. Select All offers the whole text this way as the selection
// a middle click pastes, which a copy made up front would cost seconds and
// twice the text's size in memory for each press. The offer stays what it
// was when made: before the text changes, its owner has it copy the range's
// text (keepText()), which it gives from then on. Until then the range
// follows edits as a text cursor does, and gives nothing once the document
// is gone.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    // The range of `selection`, a cursor on the document of `source`.
    SelectionMimeData(const TextSource *source, const QTextCursor &selection);

    // Copies the range's text now, to be given whatever becomes of the
    // document afterwards.
    void keepText();

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    bool holdsText() const { return kept || !range.isNull(); }

    const TextSource *source;
    QTextCursor range;
    std::optional<QString> kept;
};

#endif // SELECTIONMIMEDATA_H
