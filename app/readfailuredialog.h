#ifndef READFAILUREDIALOG_H
#define READFAILUREDIALOG_H

#include <QDialog>

class QByteArray;

namespace Ui {
class ReadFailureDialog;
}

// Tells the user that a file's bytes are not valid in the chosen encoding.
class ReadFailureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReadFailureDialog(QWidget *parent = nullptr);
    ~ReadFailureDialog() override;

    // Says which file was refused and why, under the heading: some codecs
    // refuse files that are valid in their encoding. `validCodecName`, when
    // given, reads the file and writes it back as it is, or with only a byte
    // order mark added (`markAdded`).
    void setReason(const QString &fileName, const QByteArray &codecName, const QByteArray &validCodecName,
                   bool markAdded);

private:
    Ui::ReadFailureDialog *ui;
};

#endif // READFAILUREDIALOG_H
