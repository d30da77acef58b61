#include "highlightdialog.h"
#include "ui_highlightdialog.h"

HighlightDialog::HighlightDialog(const QString &text, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::HighlightDialog)
{
    ui->setupUi(this);
    // The buttons are 50 pixels wide where the font allows; a wider font
    // widens them rather than cutting off "Cancel".
    for (QPushButton *button : {ui->pushButton_3, ui->pushButton, ui->pushButton_2}) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        button->setMinimumWidth(qMax(50, textWidth + 12));
    }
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
