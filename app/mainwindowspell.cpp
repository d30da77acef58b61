// Spell checking: the dictionary menu, real-time and whole-document checks,
// suggestions, the user dictionary and the ignore list.
//
// Only the dictionary menu is built yet; checking, switching dictionaries and
// the word lists come with spell checking itself.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "programstate.h"

void MainWindow::createDictionaryMenu()
{
    QMenu *menu = ui->menuSelect_Dictionary;
    for (auto it = dictionaryDicPaths.cbegin(); it != dictionaryDicPaths.cend(); ++it) {
        QAction *entry = menu->addAction(it.key());
        entry->setCheckable(true);
        entry->setData(it.key());
    }
    QAction *html5 = menu->addAction(QStringLiteral("HTML5"));
    html5->setCheckable(true);
    html5->setData(QStringLiteral("HTML5"));
    menu->addSeparator();
    menu->addSeparator();
    menu->addSeparator();
    QAction *close = menu->addAction(QIcon(QStringLiteral(":/MainMenu/application-exit.png")),
                                     tr("CLOSE DICTIONARIES"));
    close->setData(QStringLiteral("close"));
    connect(menu, &QMenu::triggered, this, &MainWindow::modifyDictionaries);
}

void MainWindow::rtCheckCurrentWord() {}

// The real-time check of one word of the document, starting at `position`,
// for the word walks after Undo, Redo and Paste. Only a rejected word needs
// a cursor (for its mark): placing one lays out its paragraph.
void MainWindow::rtCheckWord(int, const QString &) {}

bool MainWindow::checkWord(const QString &, const QTextCursor &)
{
    return true;
}

void MainWindow::saveUserDictionary() {}

QString MainWindow::previousCharacter(const QTextCursor &)
{
    return QString();
}

void MainWindow::removeMisspellingMark(const QTextCursor &) {}
void MainWindow::modifyDictionaries(QAction *) {}
void MainWindow::showContextMenu(const QPoint &) {}
void MainWindow::processWordSuggestions(QAction *) {}
void MainWindow::on_actionEnable_RT_Spelling_toggled(bool) {}
void MainWindow::on_actionCheck_Spelling_triggered() {}
void MainWindow::onActionIgnoreWord() {}
void MainWindow::onActionAddWord() {}
void MainWindow::on_actionUpdate_Ignore_Words_triggered() {}
void MainWindow::on_actionUpdate_User_Dictionary_triggered() {}
