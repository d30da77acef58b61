#include "writefailuredialog.h"
#include "ui_writefailuredialog.h"

WriteFailureDialog::WriteFailureDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::WriteFailureDialog)
{
    ui->setupUi(this);
}

WriteFailureDialog::~WriteFailureDialog()
{
    delete ui;
}

void WriteFailureDialog::setOutcome(const QString &text)
{
    ui->label_2->setText(ui->label_2->text() + QStringLiteral("<p style=\"margin:0px; margin-top:6px; font-size:12pt;\">")
                         + text + QStringLiteral("</p>"));
    // The dialog was sized for the label before the outcome was added: its
    // last line would be cut off.
    adjustSize();
}
