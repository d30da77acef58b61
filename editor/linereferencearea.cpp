#include "linereferencearea.h"

#include "qarnbasictextedit.h"

LineReferenceArea::LineReferenceArea(QarnBasicTextEdit *editor)
    : QWidget(editor)
    , editor(editor)
{
    // The editor fills every rectangle it is asked to paint here. Said so,
    // Qt no longer paints the window, the central widget and the
    // editor's frame behind the strip first, as it did for each keystroke.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize LineReferenceArea::sizeHint() const
{
    return QSize(editor->lineReferenceAreaWidth(), 0);
}

void LineReferenceArea::paintEvent(QPaintEvent *event)
{
    editor->lineReferenceAreaPaintEvent(event);
}
