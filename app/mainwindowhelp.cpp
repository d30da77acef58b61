// The Help and Support menus: the help window, the web pages and the about box.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "abouttexteditdialog.h"
#include "programstate.h"
#include "tessorahelpmainwindow.h"

#include <QDesktopServices>
#include <QSplashScreen>
#include <QUrl>

void MainWindow::on_actionContent_Search_triggered(bool checked)
{
    // Building the help window processes events; a trigger meanwhile would
    // nest a second window inside the first one's construction.
    if (buildingHelpWindow)
        return;
    deleteHelpWindow();
    if (checked)
        openHelpWindow();
}

void MainWindow::deleteHelpWindow()
{
    if (!helpWindow)
        return;
    disconnect(helpWindow, &TessoraHelpMainWindow::externalSignal, nullptr, nullptr);
    disconnect(helpWindow, &TessoraHelpMainWindow::tessoraWindowClosed, nullptr, nullptr);
    delete helpWindow;
    helpWindow = nullptr;
    // Closing the main window removes the help window even when that close
    // is cancelled; the menu must not go on showing it open.
    ui->actionContent_Search->setChecked(false);
}

void MainWindow::openHelpWindow()
{
    buildingHelpWindow = true;
    QSplashScreen splash(QPixmap(QStringLiteral(":/IMAGES/HelpSplash.png")));
    splash.show();
    QCoreApplication::processEvents();

    helpWindow = new TessoraHelpMainWindow(helpProjectPath, nullptr);
    helpWindow->show();
    connect(helpWindow, &TessoraHelpMainWindow::tessoraWindowClosed, this,
            &MainWindow::helpWindowClosed);
    connect(helpWindow, &TessoraHelpMainWindow::externalSignal, this,
            &MainWindow::internalSignalProcessing);
    helpWindow->setWindowTitle(tr("Tessora Text Editor Help"));
    splash.finish(helpWindow);
    // A trigger ignored during construction may have unchecked the action.
    ui->actionContent_Search->setChecked(true);
    buildingHelpWindow = false;
}

// Runs inside the help window's own close event, so the window may only be
// deleted once that event has returned.
void MainWindow::helpWindowClosed()
{
    if (helpWindow) {
        disconnect(helpWindow, &TessoraHelpMainWindow::tessoraWindowClosed, nullptr, nullptr);
        helpWindow->deleteLater();
    }
    helpWindow = nullptr;
    ui->actionContent_Search->setChecked(false);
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
