#include "updateuserdictionarydialog.h"
#include "ui_updateuserdictionarydialog.h"

#include "wordlisteditor.h"

UpdateUserDictionaryDialog::UpdateUserDictionaryDialog(const QStringList &words, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::UpdateUserDictionaryDialog)
{
    ui->setupUi(this);
    this->words = std::make_unique<WordListEditor>(words, ui->wordListWidget);
}

UpdateUserDictionaryDialog::~UpdateUserDictionaryDialog()
{
    delete ui;
}

QStringList UpdateUserDictionaryDialog::wordList() const
{
    return words->words();
}

void UpdateUserDictionaryDialog::on_addPushButton_clicked()
{
    words->add(ui->addLineEdit->text());
}

void UpdateUserDictionaryDialog::on_addLineEdit_returnPressed()
{
    words->add(ui->addLineEdit->text());
}

void UpdateUserDictionaryDialog::on_removePushButton_clicked()
{
    words->removeCurrent();
}

void UpdateUserDictionaryDialog::on_okPushButton_clicked()
{
    done(1);
}

void UpdateUserDictionaryDialog::on_cancelPushButton_clicked()
{
    done(0);
}
