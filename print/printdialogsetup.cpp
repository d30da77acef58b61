#include "printdialogsetup.h"

#include <QAction>
#include <QEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QWidget>

namespace {

// With the range options off the dialog should show no range group at all.
// Qt's own dialog on Unix keeps offering "Pages from" all the same,
// and lays its widgets out again each time it is shown; so the group is
// hidden here and again whenever the dialog shows.
class RangeHider : public QObject
{
public:
    explicit RangeHider(QPrintDialog *dialog)
        : QObject(dialog)
        , dialog(dialog)
    {
        dialog->installEventFilter(this);
        hideRange();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog && event->type() == QEvent::Show)
            hideRange();
        return false;
    }

private:
    void hideRange()
    {
        if (QWidget *range = dialog->findChild<QWidget *>(QStringLiteral("gbPrintRange")))
            range->hide();
    }

    QPrintDialog *dialog;
};

// What the preview's Print button does, with the limited dialog.
void printFromPreview(QPrintPreviewDialog *preview)
{
    QPrintDialog dialog(preview->printer(), preview);
    limitPrintDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (QPrintPreviewWidget *widget = preview->findChild<QPrintPreviewWidget *>())
        widget->print();
    preview->accept();
}

} // namespace

void limitPrintDialog(QPrintDialog *dialog)
{
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    new RangeHider(dialog);
}

// The Print button is the action wired to the preview's private print slot;
// it is found by that wiring rather than by its (translatable) text. Should
// a later Qt wire it otherwise, the preview keeps its own behaviour.
void limitPreviewPrinting(QPrintPreviewDialog *preview)
{
    const QList<QAction *> actions = preview->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (QObject::disconnect(action, SIGNAL(triggered(bool)), preview, SLOT(_q_print()))) {
            QObject::connect(action, &QAction::triggered, preview,
                             [preview] { printFromPreview(preview); });
            return;
        }
    }
}
