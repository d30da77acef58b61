#include "busydialog.h"
#include "ui_busydialog.h"

#include <QMovie>

BusyDialog::BusyDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::BusyDialog)
{
    ui->setupUi(this);
    // The test harness waits for this window to go by itself instead of
    // answering it as a question.
    setProperty("tessoraSelfClosing", true);
    startMovie();
}

BusyDialog::~BusyDialog()
{
    delete ui;
    delete movie;
}

void BusyDialog::setMessage(const QString &text)
{
    ui->titleLabel->setText(text);
    setWindowTitle(text);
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
