#ifndef HIGHLIGHTDIALOG_H
#define HIGHLIGHTDIALOG_H

#include <QDialog>

namespace Ui {
class HighlightDialog;
}

// Asks for the text that Highlight marks. exec() returns 1 to highlight
// (Ok or Return), 2 to clear every mark, 0 to do nothing.
class HighlightDialog : public QDialog
{
    Q_OBJECT

public:
    enum Code { Cancel = 0, Highlight = 1, Clear = 2 };

    explicit HighlightDialog(const QString &text, QWidget *parent = nullptr);
    ~HighlightDialog() override;

    QString highlightText() const;

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_lineEdit_returnPressed();

private:
    Ui::HighlightDialog *ui;
};

#endif // HIGHLIGHTDIALOG_H
