/*
 * Shared base of the word list dialogs: edit() gives a copy of the list to a WordListEditor bound
 * to the form's list widget and routes the add, remove, OK and cancel controls to it; wordList()
 * reads the edited list back.
 */
#include "wordlistdialog.h"

#include "wordlisteditor.h"

#include <QLineEdit>
#include <QPushButton>

WordListDialog::WordListDialog(QWidget *parent)
    : QDialog(parent)
{
}

WordListDialog::~WordListDialog() = default;

QStringList WordListDialog::wordList() const
{
    // Valid only after edit(), which creates words.
    return words->words();
}

void WordListDialog::edit(const QStringList &list, const Controls &controls)
{
    words = std::make_unique<WordListEditor>(list, controls.list);
    QLineEdit *entry = controls.entry;
    const auto add = [this, entry] { words->add(entry->text()); };
    connect(controls.add, &QPushButton::clicked, this, add);
    connect(entry, &QLineEdit::returnPressed, this, add);
    connect(controls.remove, &QPushButton::clicked, this, [this] { words->removeCurrent(); });
    connect(controls.ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(controls.cancel, &QPushButton::clicked, this, [this] { done(0); });
}
