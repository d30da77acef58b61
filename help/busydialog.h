#ifndef BUSYDIALOG_H
#define BUSYDIALOG_H

#include <QDialog>

class QMovie;

namespace Ui {
class BusyDialog;
}

// A small window with a message above an animated picture, shown while the
// help side works on the GUI thread (loading the pages, searching them). It
// has no buttons and takes no input; its owner destroys it when the work is
// done. The picture moves only while the work lets events through.
//
// The work lets events through to keep the windows painted; a click, key or
// close handled then could delete the help window, start a second search or
// end the program under it. So while the window exists it cannot be closed,
// and input meant for any other window of the program is dropped, whichever
// way it arrives.
class BusyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BusyDialog(QWidget *parent = nullptr);
    ~BusyDialog() override;

    // Sets the label (shown as rich text) and the window title to text.
    void setMessage(const QString &text);

    // Escape and the window's close would reject the dialog; it stays until
    // its owner destroys it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startMovie();
    bool isOwnObject(QObject *object) const;

    Ui::BusyDialog *ui;
    QMovie *movie = nullptr;
};

#endif // BUSYDIALOG_H
