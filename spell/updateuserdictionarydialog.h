#ifndef UPDATEUSERDICTIONARYDIALOG_H
#define UPDATEUSERDICTIONARYDIALOG_H

#include <QDialog>
#include <QStringList>

#include <memory>

class WordListEditor;

namespace Ui {
class UpdateUserDictionaryDialog;
}

// Edits a copy of the permanent user dictionary. exec() returns 1 for OK and 0 for
// CANCEL, Escape or the close button; the caller takes the edited list from
// wordList() after OK.
class UpdateUserDictionaryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateUserDictionaryDialog(const QStringList &words, QWidget *parent = nullptr);
    ~UpdateUserDictionaryDialog() override;

    QStringList wordList() const;

private slots:
    void on_addPushButton_clicked();
    void on_addLineEdit_returnPressed();
    void on_removePushButton_clicked();
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    Ui::UpdateUserDictionaryDialog *ui;
    std::unique_ptr<WordListEditor> words;
};

#endif // UPDATEUSERDICTIONARYDIALOG_H
