#ifndef PRINTDIALOGSETUP_H
#define PRINTDIALOGSETUP_H

class QPrintDialog;
class QPrintPreviewDialog;

// The page painter paints every page, so the print dialogs must not offer a
// page range that would then be ignored.
void limitPrintDialog(QPrintDialog *dialog);

// Makes the preview's own Print button run a print dialog limited in the same
// way; Qt's preview would otherwise build one that offers a range.
void limitPreviewPrinting(QPrintPreviewDialog *preview);

#endif // PRINTDIALOGSETUP_H
