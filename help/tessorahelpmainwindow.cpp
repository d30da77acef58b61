#include "tessorahelpmainwindow.h"

#include <QCloseEvent>

TessoraHelpMainWindow::TessoraHelpMainWindow(const QString &helpProjectPath, QWidget *parent)
    : QMainWindow(parent)
    , helpProjectPath(helpProjectPath)
{
    resize(800, 600);
}

TessoraHelpMainWindow::~TessoraHelpMainWindow() = default;

void TessoraHelpMainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    emit tessoraWindowClosed();
}
