#include "updateignorewordsdialog.h"
#include "ui_updateignorewordsdialog.h"

#include "wordlisteditor.h"

updateIgnoreWordsDialog::updateIgnoreWordsDialog(const QStringList &words, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::updateIgnoreWordsDialog)
{
    ui->setupUi(this);
    this->words = std::make_unique<WordListEditor>(words, ui->listWidget);
}

updateIgnoreWordsDialog::~updateIgnoreWordsDialog()
{
    delete ui;
}

QStringList updateIgnoreWordsDialog::wordList() const
{
    return words->words();
}

void updateIgnoreWordsDialog::on_addPushButton_clicked()
{
    words->add(ui->wordLineEdit->text());
}

void updateIgnoreWordsDialog::on_wordLineEdit_returnPressed()
{
    words->add(ui->wordLineEdit->text());
}

void updateIgnoreWordsDialog::on_removePushButton_clicked()
{
    words->removeCurrent();
}

void updateIgnoreWordsDialog::on_okPushButton_clicked()
{
    done(1);
}

void updateIgnoreWordsDialog::on_cancelPushButton_clicked()
{
    done(0);
}
