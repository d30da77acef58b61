#include "linereferencearea.h"

#include "qarnbasictextedit.h"

LineReferenceArea::LineReferenceArea(QarnBasicTextEdit *editor)
    : QWidget(editor)
    , editor(editor)
{
}

QSize LineReferenceArea::sizeHint() const
{
    return QSize(editor->lineReferenceAreaWidth(), 0);
}

void LineReferenceArea::paintEvent(QPaintEvent *event)
{
    editor->lineReferenceAreaPaintEvent(event);
}
