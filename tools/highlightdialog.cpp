#include "highlightdialog.h"
#include "ui_highlightdialog.h"

HighlightDialog::HighlightDialog(const QString &text, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::HighlightDialog)
{
    ui->setupUi(this);
    ui->lineEdit->setText(text);
}

HighlightDialog::~HighlightDialog()
{
    delete ui;
}

QString HighlightDialog::highlightText() const
{
    return ui->lineEdit->text();
}

void HighlightDialog::on_pushButton_3_clicked()
{
    done(Clear);
}

void HighlightDialog::on_pushButton_clicked()
{
    done(Highlight);
}

void HighlightDialog::on_pushButton_2_clicked()
{
    done(Cancel);
}

void HighlightDialog::on_lineEdit_returnPressed()
{
    done(Highlight);
}
