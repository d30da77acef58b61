#ifndef FINDREPLACEDIALOG_H
#define FINDREPLACEDIALOG_H

#include <QDialog>
#include <QPalette>
#include <QPoint>

namespace Ui {
class FindReplaceDialog;
}

// The modeless Find and Replace dialog. It only collects requests and emits
// them; the main window carries them out on its document.
//
// While the dialog exists, the application palette paints inactive
// selections in the active colours, so the match that the main window
// selects stays visible while the dialog has the focus. The palette found at
// construction comes back when the dialog is destroyed.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindReplaceDialog(QWidget *parent = nullptr);
    ~FindReplaceDialog() override;

    void setFindText(const QString &text);
    void setFindFocus();
    // Where the window stood (frame included) at its last Cancel or close;
    // (0, 0) until then.
    QPoint lastPosition() const { return recordedPosition; }
    // Whether a Cancel or close has recorded a position yet.
    bool positionRecorded() const { return hasRecordedPosition; }

signals:
    void findNext(const QString &findText, bool matchCase, bool matchWord, bool searchDown);
    void replaceText(const QString &findText, const QString &replaceText, bool matchCase,
                     bool matchWord, bool searchDown);
    void replaceAllText(const QString &findText, const QString &replaceText, bool matchCase,
                        bool matchWord);
    void replaceFindText(const QString &findText, const QString &replaceText, bool matchCase,
                         bool matchWord, bool searchDown);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_findNextPushButton_clicked();
    void on_cancelPushButton_clicked();
    void on_replacePushButton_clicked();
    void on_replaceAllPushButton_clicked();
    void on_pushButton_clicked();

private:
    QString findText() const;
    QString replacementText() const;
    bool matchCase() const;
    bool matchWord() const;
    bool searchDown() const;

    QPoint recordedPosition;
    bool hasRecordedPosition = false;
    Ui::FindReplaceDialog *ui;
    QPalette savedPalette;
};

#endif // FINDREPLACEDIALOG_H
