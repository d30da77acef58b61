/*
 * Declares the user dictionary dialog: a WordListDialog with its own generated form.
 */
#ifndef UPDATEUSERDICTIONARYDIALOG_H
#define UPDATEUSERDICTIONARYDIALOG_H

#include "wordlistdialog.h"

namespace Ui {
class UpdateUserDictionaryDialog;
}

// Edits a copy of the permanent user dictionary.
class UpdateUserDictionaryDialog : public WordListDialog
{
    Q_OBJECT

public:
    explicit UpdateUserDictionaryDialog(const QStringList &words, QWidget *parent = nullptr);
    ~UpdateUserDictionaryDialog() override;

private:
    // Owns the form; the out-of-line destructor lets unique_ptr delete this forward-declared type.
    std::unique_ptr<Ui::UpdateUserDictionaryDialog> ui;
};

#endif // UPDATEUSERDICTIONARYDIALOG_H
