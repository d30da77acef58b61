/*
 * Builds the about dialog from its form, writes the program version into the version label as
 * styled HTML, and closes with result 1 when Close is clicked.
 */
#include "abouttexteditdialog.h"
#include "ui_abouttexteditdialog.h"

#include "programstate.h"

AboutTextEditDialog::AboutTextEditDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutTextEditDialog)
{
    ui->setupUi(this);
    // The version comes from the program, not from the form.
    ui->versionLabel->setText(QStringLiteral("<p style=\"font-size:14pt;font-family:Georgia;\">")
                              + tr("Version ") + programVersion + QStringLiteral("</P>"));
}

AboutTextEditDialog::~AboutTextEditDialog()
{
    delete ui;
}

void AboutTextEditDialog::on_closeButton_clicked()
{
    // exec() returns 1 to the caller.
    done(1);
}
