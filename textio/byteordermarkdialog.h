#ifndef BYTEORDERMARKDIALOG_H
#define BYTEORDERMARKDIALOG_H

#include <QDialog>

namespace Ui {
class ByteOrderMarkDialog;
}

// Asks whether to read a file in the encoding its byte order mark announces
// instead of the requested one. Codes: 1 YES, 0 NO.
class ByteOrderMarkDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ByteOrderMarkDialog(const QByteArray &readCodecName, const QByteArray &bomCodecName,
                                 QWidget *parent = nullptr);
    ~ByteOrderMarkDialog() override;

    void setMessageText(const QString &text);
    bool alwaysConvert() const;

private slots:
    void on_yesButton_clicked();
    void on_noButton_clicked();

private:
    Ui::ByteOrderMarkDialog *ui;
};

#endif // BYTEORDERMARKDIALOG_H
