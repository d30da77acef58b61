#include "findreplacedialog.h"

FindReplaceDialog::FindReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
}

FindReplaceDialog::~FindReplaceDialog() = default;
