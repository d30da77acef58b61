#ifndef SELECTIONMIMEDATA_H
#define SELECTIONMIMEDATA_H

#include <QMimeData>
#include <QPointer>
#include <QTextCursor>

class QarnBasicTextEdit;

// A stretch of the editor's text offered as plain text on the clipboard
// without copying it: the text is read from the editor only when a program
// asks for it. Select All offers the whole text this way as the selection
// a middle click pastes, which a copy made up front would cost seconds and
// twice the text's size in memory for each press. The stretch follows the
// edits made since, as a text cursor does: a program that asks later gets
// the text that stretch holds by then.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    // The stretch of `selection`, a cursor on the editor's document.
    SelectionMimeData(const QarnBasicTextEdit *editor, const QTextCursor &selection);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    QPointer<const QarnBasicTextEdit> editor;
    QTextCursor stretch;
};

#endif // SELECTIONMIMEDATA_H
