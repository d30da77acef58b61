#ifndef UPDATEIGNOREWORDSDIALOG_H
#define UPDATEIGNOREWORDSDIALOG_H

#include "wordlistdialog.h"

namespace Ui {
class updateIgnoreWordsDialog;
}

// Edits a copy of the ignore list of the document being edited.
class updateIgnoreWordsDialog : public WordListDialog
{
    Q_OBJECT

public:
    explicit updateIgnoreWordsDialog(const QStringList &words, QWidget *parent = nullptr);
    ~updateIgnoreWordsDialog() override;

private:
    std::unique_ptr<Ui::updateIgnoreWordsDialog> ui;
};

#endif // UPDATEIGNOREWORDSDIALOG_H
