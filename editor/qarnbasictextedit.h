#ifndef QARNBASICTEXTEDIT_H
#define QARNBASICTEXTEDIT_H

#include <QPlainTextEdit>

class LineReferenceArea;

// The document editor: a plain-text edit with a line-number margin on its
// left. It relays every new undo command of its document and every press of
// the Delete key, so that the main window can track cursor positions and
// re-check spelling.
class QarnBasicTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QarnBasicTextEdit(QWidget *parent = nullptr);

    int lineReferenceAreaWidth();
    int lineReferenceAreaWidth(int blockCount) const;
    // Replaces the text as setPlainText() does, with the margin and the
    // vertical scroll bar settled for the new text first, so that the text
    // is laid out once instead of again when either of them changes.
    void loadText(const QString &text);
    void lineReferenceAreaPaintEvent(QPaintEvent *event);

signals:
    void deleteKeyPressed();
    void addedUndoCmd();

public slots:
    void updateLineReferenceAreaWidth(int newBlockCount);
    void updateLineReferenceArea(const QRect &rect, int dy);
    void anewcmd();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont marginFont() const;
    void placeLineReferenceArea();

    LineReferenceArea *lineReferenceArea;
};

#endif // QARNBASICTEXTEDIT_H
