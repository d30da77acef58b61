#ifndef UTFBOMDIALOG_H
#define UTFBOMDIALOG_H

#include <QDialog>

namespace Ui {
class UTFBOMDialog;
}

// Asks whether to read a file in the encoding its byte order mark announces
// instead of the requested one. Codes: 1 YES, 0 NO.
class UTFBOMDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UTFBOMDialog(const QByteArray &readCodecName, const QByteArray &bomCodecName,
                                 QWidget *parent = nullptr);
    ~UTFBOMDialog() override;

    void setMessageText(const QString &text);
    bool alwaysConvert() const;

private slots:
    void on_yesButton_clicked();
    void on_noButton_clicked();

private:
    Ui::UTFBOMDialog *ui;
};

#endif // UTFBOMDIALOG_H
