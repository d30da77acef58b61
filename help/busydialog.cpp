#include "busydialog.h"
#include "ui_busydialog.h"

#include "inputguard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMovie>
#include <QWindow>

BusyDialog::BusyDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::BusyDialog)
{
    ui->setupUi(this);
    // The test harness waits for this window to go by itself instead of
    // answering it as a question.
    setProperty("tessoraSelfClosing", true);
    startMovie();
    qApp->installEventFilter(this);
}

BusyDialog::~BusyDialog()
{
    qApp->removeEventFilter(this);
    delete ui;
    delete movie;
}

void BusyDialog::setMessage(const QString &text)
{
    ui->titleLabel->setText(text);
    setWindowTitle(text);
}

void BusyDialog::reject()
{
}

void BusyDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// The animation runs from construction on, shown or not, and keeps every
// decoded frame so that later passes decode nothing.
void BusyDialog::startMovie()
{
    ui->busyLabel->setVisible(true);
    ui->titleLabel->setVisible(true);
    delete movie;
    movie = new QMovie(QStringLiteral(":/HelpImages/loading.gif"));
    movie->setCacheMode(QMovie::CacheAll);
    movie->start();
    ui->busyLabel->clear();
    ui->busyLabel->setMovie(movie);
}

// Drops user input meant for any other object, and the close of any main
// window (the help window, the editor's). The platform's modality already
// keeps a user's clicks and keys away from the other windows while this one
// shows; this also holds before it shows, for events that reach a window
// without the platform (synthesised input, a close() from a queued call) and
// for shortcuts, which are delivered to the action and not to a window.
bool BusyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (InputGuard::isUserInput(event->type())) {
        if (!isOwnObject(watched))
            return true;
    } else if (event->type() == QEvent::Close) {
        // A tooltip or pop-up may still close itself.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && widget->isWindow() && widget->windowType() == Qt::Window) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool BusyDialog::isOwnObject(QObject *object) const
{
    return InputGuard::belongsTo(object, this, windowHandle());
}
