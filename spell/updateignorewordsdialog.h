#ifndef UPDATEIGNOREWORDSDIALOG_H
#define UPDATEIGNOREWORDSDIALOG_H

#include <QDialog>
#include <QStringList>

#include <memory>

class WordListEditor;

namespace Ui {
class updateIgnoreWordsDialog;
}

// Edits a copy of the ignore list of the document being edited. exec() returns 1 for OK and 0 for
// CANCEL, Escape or the close button; the caller takes the edited list from
// wordList() after OK.
class updateIgnoreWordsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit updateIgnoreWordsDialog(const QStringList &words, QWidget *parent = nullptr);
    ~updateIgnoreWordsDialog() override;

    QStringList wordList() const;

private slots:
    void on_addPushButton_clicked();
    void on_removePushButton_clicked();
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();
    void on_wordLineEdit_returnPressed();

private:
    Ui::updateIgnoreWordsDialog *ui;
    std::unique_ptr<WordListEditor> words;
};

#endif // UPDATEIGNOREWORDSDIALOG_H
