/*
 * Sets up the user dictionary form and passes its widgets to WordListDialog, which edits a copy of
 * the given words.
 */
#include "updateuserdictionarydialog.h"
#include "ui_updateuserdictionarydialog.h"

UpdateUserDictionaryDialog::UpdateUserDictionaryDialog(const QStringList &words, QWidget *parent)
    : WordListDialog(parent)
    , ui(std::make_unique<Ui::UpdateUserDictionaryDialog>())
{
    ui->setupUi(this);
    // Must follow setupUi, which creates these widgets.
    edit(words, {ui->wordListWidget, ui->addLineEdit, ui->addPushButton, ui->removePushButton,
                 ui->okPushButton, ui->cancelPushButton});
}

UpdateUserDictionaryDialog::~UpdateUserDictionaryDialog() = default;
