#ifndef WORDLISTDIALOG_H
#define WORDLISTDIALOG_H

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class WordListEditor;

// What the two word list dialogs (ignore words and user dictionary) share:
// a copy of a word list shown in a list widget, a word typed into a line
// edit added by the add button or Return, the current word removed by the
// remove button. exec() returns 1 for OK and 0 for CANCEL, Escape or the
// close button; the caller takes the edited list from wordList() after OK.
// Each dialog keeps its own form, with its own texts and object names.
class WordListDialog : public QDialog
{
    Q_OBJECT

public:
    ~WordListDialog() override;

    QStringList wordList() const;

protected:
    // The widgets of a form once it is set up.
    struct Controls
    {
        QListWidget *list;
        QLineEdit *entry;
        QPushButton *add;
        QPushButton *remove;
        QPushButton *ok;
        QPushButton *cancel;
    };

    explicit WordListDialog(QWidget *parent);
    // Shows `words` in the form's list and wires its buttons.
    void edit(const QStringList &words, const Controls &controls);

private:
    std::unique_ptr<WordListEditor> words;
};

#endif // WORDLISTDIALOG_H
