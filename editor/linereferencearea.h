#ifndef LINEREFERENCEAREA_H
#define LINEREFERENCEAREA_H

#include <QWidget>

class QarnBasicTextEdit;

// The line-number margin of QarnBasicTextEdit; the editor does the painting.
class LineReferenceArea : public QWidget
{
public:
    explicit LineReferenceArea(QarnBasicTextEdit *editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QarnBasicTextEdit *editor;
};

#endif // LINEREFERENCEAREA_H
