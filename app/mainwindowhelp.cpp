// The Help and Support menus: the help window, the web pages and the about box.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "abouttexteditdialog.h"
#include "helpwindowholder.h"
#include "programstate.h"

#include <QDesktopServices>
#include <QUrl>

void MainWindow::on_actionContent_Search_triggered(bool checked)
{
    helpWindows->contentSearchTriggered(checked);
}

void MainWindow::deleteHelpWindow()
{
    helpWindows->deleteWindow();
}

void MainWindow::helpWindowClosed()
{
    helpWindows->releaseClosedWindow();
}

// Help pages may send commands through their links; the editor acts on none.
void MainWindow::internalSignalProcessing(const QString &)
{
}

void MainWindow::openWebPage(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void MainWindow::on_actionVideo_Tutorial_triggered()
{
    openWebPage(videoTutorialUrl);
}

void MainWindow::on_actionFeedback_triggered()
{
    openWebPage(feedbackUrl);
}

void MainWindow::on_actionShop_triggered()
{
    openWebPage(shopUrl);
}

void MainWindow::on_actionUpdate_triggered()
{
    openWebPage(updateUrl + QStringLiteral("?version=") + programVersion);
}

void MainWindow::on_actionAbout_triggered()
{
    AboutTextEditDialog dialog(nullptr);
    dialog.setWindowFlags(Qt::CustomizeWindowHint);
    dialog.exec();
}
