#ifndef INSERTUNICODEDIALOG_H
#define INSERTUNICODEDIALOG_H

#include <QDialog>
#include <QFont>
#include <QRawFont>
#include <QString>

namespace Ui {
class InsertUnicodeDialog;
}

// Asks for one code point of the Basic Multilingual Plane, typed in decimal
// or after "0x" in hexadecimal. Every keystroke re-checks the entry and shows
// either a large preview of the character or what is wrong with the entry.
// exec() returns 1 when INSERT (or Return) was pressed on a valid entry, whose
// value is then in codePoint, and 0 otherwise.
class InsertUnicodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InsertUnicodeDialog(const QFont &font, QWidget *parent = nullptr);
    ~InsertUnicodeDialog() override;

    // The value of the current entry; 0 while it is empty or does not convert.
    int codePoint = 0;

private slots:
    void on_lineEdit_textChanged(const QString &text);
    void on_OKButton_clicked();
    void on_lineEdit_returnPressed();
    void on_cancelButton_clicked();

private:
    void fitResultLabel();
    void showMessage(const QString &message, bool insertable);

    Ui::InsertUnicodeDialog *ui;
    QString resultText;
    QRawFont rawFont;
    QFont entryFont;
    bool valid = false;
};

#endif // INSERTUNICODEDIALOG_H
