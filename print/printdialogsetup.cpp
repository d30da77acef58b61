#include "printdialogsetup.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace {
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
}

// The Print button is the action wired to the preview's private print slot;
// it is found by that wiring rather than by its (translatable) text. Should
// a later toolkit wire it otherwise, the preview keeps its own behaviour.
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
