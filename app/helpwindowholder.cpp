#include "helpwindowholder.h"

#include "tessorahelpmainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QPixmap>
#include <QSplashScreen>

HelpWindowHolder::HelpWindowHolder(const QString &projectPath, QAction *contentSearch, QObject *parent)
    : QObject(parent)
    , path(projectPath)
    , contentSearch(contentSearch)
{
}

// The action may be gone already: it is its owner's, as this is.
HelpWindowHolder::~HelpWindowHolder()
{
    delete help;
}

void HelpWindowHolder::contentSearchTriggered(bool checked)
{
    // Building the help window processes events; a trigger meanwhile would
    // nest a second window inside the first one's construction.
    if (building)
        return;
    deleteWindow();
    if (checked)
        openWindow();
}

void HelpWindowHolder::deleteWindow()
{
    if (!help)
        return;
    disconnect(help, nullptr, this, nullptr);
    delete help;
    help = nullptr;
    // Closing the main window removes the help window even when that close
    // is cancelled; the menu must not go on showing it open.
    contentSearch->setChecked(false);
}

void HelpWindowHolder::openWindow()
{
    building = true;
    QSplashScreen splash(QPixmap(QStringLiteral(":/IMAGES/HelpSplash.png")));
    splash.show();
    QCoreApplication::processEvents();

    help = new TessoraHelpMainWindow(path, nullptr);
    help->show();
    connect(help, &TessoraHelpMainWindow::tessoraWindowClosed, this, &HelpWindowHolder::windowClosed);
    connect(help, &TessoraHelpMainWindow::externalSignal, this, &HelpWindowHolder::command);
    help->setWindowTitle(tr("Tessora Text Editor Help"));
    splash.finish(help);
    // A trigger ignored during construction may have unchecked the action.
    contentSearch->setChecked(true);
    building = false;
}

// Runs inside the help window's own close event, so the window may only be
// deleted once that event has returned.
void HelpWindowHolder::releaseClosedWindow()
{
    if (help) {
        disconnect(help, nullptr, this, nullptr);
        help->deleteLater();
    }
    help = nullptr;
    contentSearch->setChecked(false);
}
