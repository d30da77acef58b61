#ifndef FINDREPLACEDIALOG_H
#define FINDREPLACEDIALOG_H

#include <QDialog>

// The modeless Find and Replace dialog. It only collects requests and emits
// them; the main window carries them out on its document.
//
// For now it has no form; its fields and buttons come with the editing tools.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindReplaceDialog(QWidget *parent = nullptr);
    ~FindReplaceDialog() override;

signals:
    void findNext(const QString &find, bool matchCase, bool wholeWord, bool searchDown);
    void replaceText(const QString &find, const QString &replace, bool matchCase, bool wholeWord,
                     bool searchDown);
    void replaceAllText(const QString &find, const QString &replace, bool matchCase, bool wholeWord);
    void replaceFindText(const QString &find, const QString &replace, bool matchCase,
                         bool wholeWord, bool searchDown);
};

#endif // FINDREPLACEDIALOG_H
