#ifndef TESSORAMESSAGEBOX_H
#define TESSORAMESSAGEBOX_H

#include <QDialog>

class QPixmap;

namespace Ui {
class TessoraMessageBox;
}

// Two-button message box with a "do not display again" check box; the caller
// keeps the answer. Codes: 1 OK, 0 CANCEL.
class TessoraMessageBox : public QDialog
{
    Q_OBJECT

public:
    explicit TessoraMessageBox(QWidget *parent = nullptr);
    ~TessoraMessageBox() override;

    void setIconPixmap(const QPixmap &pixmap);
    void setMessageText(const QString &text);
    bool showAgain() const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    Ui::TessoraMessageBox *ui;
};

#endif // TESSORAMESSAGEBOX_H
