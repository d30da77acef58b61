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
class BusyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BusyDialog(QWidget *parent = nullptr);
    ~BusyDialog() override;

    // Sets the label (shown as rich text) and the window title to text.
    void setMessage(const QString &text);

private:
    void startMovie();

    Ui::BusyDialog *ui;
    QMovie *movie = nullptr;
};

#endif // BUSYDIALOG_H
