/*
 * Sets up the ignore-words form, then passes its widgets to the shared word list editing of
 * WordListDialog.
 */
#include "updateignorewordsdialog.h"
#include "ui_updateignorewordsdialog.h"

updateIgnoreWordsDialog::updateIgnoreWordsDialog(const QStringList &words, QWidget *parent)
    : WordListDialog(parent)
    , ui(std::make_unique<Ui::updateIgnoreWordsDialog>())
{
    ui->setupUi(this);
    // Must follow setupUi, which creates these widgets.
    edit(words, {ui->listWidget, ui->wordLineEdit, ui->addPushButton, ui->removePushButton,
                 ui->okPushButton, ui->cancelPushButton});
}

updateIgnoreWordsDialog::~updateIgnoreWordsDialog() = default;
