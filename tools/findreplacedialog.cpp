/*
 * Each button's slot reads the find text, the replacement and the option controls through small
 * getters, and emits one signal carrying them. Construction swaps in an application palette whose
 * inactive selection colours match the active ones, and destruction puts back the saved palette.
 * Cancel and closing both record where the window stood.
 */
#include "findreplacedialog.h"
#include "ui_findreplacedialog.h"

#include <QApplication>

FindReplaceDialog::FindReplaceDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FindReplaceDialog)
{
    ui->setupUi(this);

    // Saved first: the copy changed below starts from it, and the destructor puts it back.
    savedPalette = QApplication::palette();
    QPalette palette = savedPalette;
    const QPalette::ColorRole roles[] = {QPalette::Highlight, QPalette::HighlightedText};
    // Only the two selection roles of the Inactive group change; every other colour stays as
    // saved.
    for (QPalette::ColorRole role : roles)
        palette.setBrush(QPalette::Inactive, role,
                         QBrush(savedPalette.color(QPalette::Active, role), Qt::SolidPattern));
    QApplication::setPalette(palette);

    setFindFocus();
    ui->replaceLineEdit->clear();
}

FindReplaceDialog::~FindReplaceDialog()
{
    QApplication::setPalette(savedPalette);
    delete ui;
}

void FindReplaceDialog::setFindText(const QString &text)
{
    ui->findLineEdit->setText(text);
}

void FindReplaceDialog::setFindFocus()
{
    ui->findLineEdit->setFocus(Qt::OtherFocusReason);
}

QString FindReplaceDialog::findText() const
{
    return ui->findLineEdit->text();
}

QString FindReplaceDialog::replacementText() const
{
    return ui->replaceLineEdit->text();
}

bool FindReplaceDialog::matchCase() const
{
    return ui->checkBox->isChecked();
}

bool FindReplaceDialog::matchWord() const
{
    return ui->matchWholeWordCheckBox->isChecked();
}

bool FindReplaceDialog::searchDown() const
{
    return ui->downRadioButton->isChecked();
}

void FindReplaceDialog::on_findNextPushButton_clicked()
{
    // The controls are read at the moment of the click, so the signal carries the current text and
    // options.
    emit findNext(findText(), matchCase(), matchWord(), searchDown());
}

void FindReplaceDialog::on_replacePushButton_clicked()
{
    emit replaceText(findText(), replacementText(), matchCase(), matchWord(), searchDown());
}

void FindReplaceDialog::on_pushButton_clicked()
{
    emit replaceFindText(findText(), replacementText(), matchCase(), matchWord(), searchDown());
}

// Replace All always runs forward from the start: the direction plays no part.
void FindReplaceDialog::on_replaceAllPushButton_clicked()
{
    emit replaceAllText(findText(), replacementText(), matchCase(), matchWord());
}

void FindReplaceDialog::on_cancelPushButton_clicked()
{
    // Cancel only hides the dialog, as closing does, and keeps its place so it can reappear there.
    recordedPosition = pos();
    hasRecordedPosition = true;
    setVisible(false);
}

// The window only hides; the owner keeps the dialog and shows it again at
// the recorded place.
void FindReplaceDialog::closeEvent(QCloseEvent *event)
{
    recordedPosition = pos();
    hasRecordedPosition = true;
    QDialog::closeEvent(event);
}
