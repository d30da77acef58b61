// Settings: window geometry and state, editor font, print margins, the
// switched-on dictionaries and the recent documents; the start-up sequence
// decides when they load.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "printsetup.h"
#include "programstate.h"
#include "recentfiles.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "spellstate.h"
#include "startupsequence.h"
#include "storedview.h"

#include <QSettings>

void MainWindow::openFileOnceShown(const QString &path)
{
    startup->openFileOnceShown(path);
}

void MainWindow::saveSettings()
{
    storedView->save(ui->qarnPlainTextEdit->font());

    QSettings settings;
    settings.beginGroup(settingsGroups.value(QStringLiteral("printOptions")));
    printSetup->margins().save(settings);
    settings.endGroup();

    settings.setValue(QStringLiteral("dictionaries"), spelling->activeDictionaries());
}

void MainWindow::loadSettings()
{
    startup->loadSettings();
}

// The window's stored size and place and the editor's font decide how the
// text is laid out: a command-line file gets them before its text goes in.
void MainWindow::restoreView()
{
    const QFont font = storedView->restore(ui->qarnPlainTextEdit->font());
    ui->qarnPlainTextEdit->setFont(font);
    ui->qarnPlainTextEdit->setStyleSheet(fontFamilyStyleSheet(font));
}

void MainWindow::loadOtherSettings()
{
    QSettings settings;
    settings.beginGroup(settingsGroups.value(QStringLiteral("printOptions")));
    printSetup->margins().load(settings);
    settings.endGroup();

    recentFiles->load();

    loadDictionaries(settings
                         .value(QStringLiteral("dictionaries"), QStringList() << userDictionaryName << defaultDictionaryName)
                         .toStringList());
    if (ui->actionEnable_RT_Spelling->isChecked())
        spelling->createSpellers();
}

// Keeps the stored names that the dictionary menu still offers, each once,
// and marks them in the menu.
void MainWindow::loadDictionaries(const QStringList &stored)
{
    spellingMenus->showDictionaries(stored);
}
