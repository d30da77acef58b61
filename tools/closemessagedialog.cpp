#include "closemessagedialog.h"

CloseMessageDialog::CloseMessageDialog(QWidget *parent)
    : QDialog(parent)
{
}

CloseMessageDialog::~CloseMessageDialog() = default;
