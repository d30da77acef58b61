// Settings: window geometry and state, editor font, print margins, the
// switched-on dictionaries and the recent documents.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "printsetup.h"
#include "programstate.h"
#include "screenfitter.h"
#include "spellchecker.h"
#include "spellstate.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <utility>

namespace {

// A stored window smaller than this shows hardly a line of text: the form
// itself would allow one of about 90 x 180 pixels.
const QSize smallestRestoredSize(400, 300);

// The sizes the Font dialog lets the user type, in points, and the same at
// the usual 96 dots per inch for a font sized in pixels.
constexpr qreal smallestPointSize = 1;
constexpr qreal largestPointSize = 512;
constexpr int largestPixelSize = 512 * 96 / 72;

// A damaged or hand-edited store can hold a font that hides the text: a
// size of millions of pixels draws no glyph at all, only the underline and
// strike-out lines, and a size below a point draws nothing to read. Such a
// font gives way to the default; any family is usable, Qt finds a
// stand-in for one that is not installed.
bool usableFont(const QFont &font)
{
    if (font.family().trimmed().isEmpty() || font.weight() < 0 || font.weight() > 99)
        return false;
    if (font.pointSizeF() > 0)
        return font.pointSizeF() >= smallestPointSize && font.pointSizeF() <= largestPointSize;
    return font.pixelSize() >= 1 && font.pixelSize() <= largestPixelSize;
}

} // namespace

void MainWindow::saveSettings()
{
    QSettings settings;
    const QHash<QString, QString> groups = settingsGroups;

    settings.beginGroup(groups.value(QStringLiteral("mainwindow")));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(0));
    settings.endGroup();

    settings.beginGroup(groups.value(QStringLiteral("fontbase")));
    settings.setValue(QStringLiteral("font"), ui->qarnPlainTextEdit->font());
    settings.endGroup();

    settings.beginGroup(groups.value(QStringLiteral("printOptions")));
    printSetup->margins().save(settings);
    settings.endGroup();

    settings.setValue(QStringLiteral("dictionaries"), spelling->activeDictionaries());
}

void MainWindow::captureDefaultSettings()
{
    if (std::exchange(defaultsCaptured, true))
        return;
    defaultGeometry = saveGeometry();
    defaultState = saveState(0);
    defaultFont = ui->qarnPlainTextEdit->font();
    QFont::insertSubstitutions(defaultFont.family(), fontSubstitutes);
    defaultFont.setWeight(QFont::Normal);
    defaultFont.setStyle(QFont::StyleNormal);
}

void MainWindow::loadSettings()
{
    // The command-line file comes first; it opens once the window is shown.
    if (!startFile.isEmpty()) {
        settingsWaitForStartFile = true;
        return;
    }
    // Loaded again, the settings are applied again, the view included,
    // unless it was restored for the command-line file just now.
    if (!std::exchange(viewRestoredForStartFile, false))
        restoreView();

    QSettings settings;
    const QHash<QString, QString> groups = settingsGroups;

    settings.beginGroup(groups.value(QStringLiteral("printOptions")));
    printSetup->margins().load(settings);
    settings.endGroup();

    loadRecentDocuments(settings.value(recentFilesKey, QStringList()).toStringList());

    loadDictionaries(settings
                         .value(QStringLiteral("dictionaries"), QStringList() << userDictionaryName << defaultDictionaryName)
                         .toStringList());
    if (ui->actionEnable_RT_Spelling->isChecked())
        spelling->createSpellers();
    connect(ui->qarnPlainTextEdit, &QarnBasicTextEdit::deleteKeyPressed, this,
            &MainWindow::rtCheckCurrentWord, Qt::UniqueConnection);
    // What was loaded or typed before the dictionaries were known is
    // checked now, the word at the cursor and the screen first.
    settingsHold.reset();
    realTimeSpelling->checkAfterCommand();
}

// The window's stored size and place and the editor's font decide how the
// text is laid out. A command-line file gets them before its text goes in,
// rather than have every line laid out again when the other settings load.
void MainWindow::restoreView()
{
    captureDefaultSettings();

    QSettings settings;
    const QHash<QString, QString> groups = settingsGroups;

    settings.beginGroup(groups.value(QStringLiteral("mainwindow")));
    restoreGeometry(settings.value(QStringLiteral("geometry"), defaultGeometry).toByteArray());
    if (!geometryUsable())
        restoreGeometry(defaultGeometry);
    // Stored on a larger screen, or one placed otherwise, it may reach past
    // this one's edge.
    ScreenFitter::moveOntoScreen(this);
    restoreState(settings.value(QStringLiteral("state"), defaultState).toByteArray(), 0);
    settings.endGroup();

    settings.beginGroup(groups.value(QStringLiteral("fontbase")));
    QFont font = settings.value(QStringLiteral("font"), defaultFont).value<QFont>();
    if (!usableFont(font))
        font = defaultFont;
    QFont::insertSubstitutions(font.family(), fontSubstitutes);
    ui->qarnPlainTextEdit->setFont(font);
    ui->qarnPlainTextEdit->setStyleSheet(fontFamilyStyleSheet(font));
    settings.endGroup();
}

// A damaged or foreign stored geometry could bring the window up too small to
// use, or where no screen shows it.
bool MainWindow::geometryUsable() const
{
    const QSize minimum = minimumSize().expandedTo(minimumSizeHint()).expandedTo(smallestRestoredSize);
    if (!isMaximized() && !isFullScreen()
        && (width() < minimum.width() || height() < minimum.height()))
        return false;
    const QRect frame = frameGeometry();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return true;
    }
    return screens.isEmpty();
}

void MainWindow::loadRecentDocuments(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    const QString home = QDir::homePath();
    for (const QString &path : paths) {
        QString text = path;
        text.replace(home, QStringLiteral("..."));
        QAction *action = new QAction(text, this);
        action->setData(path);
        recentDocumentsMenu->addAction(action);
    }
    recentDocumentsMenu->menuAction()->setVisible(true);
}

// Keeps the stored names that the dictionary menu still offers, each once,
// and marks them in the menu.
void MainWindow::loadDictionaries(const QStringList &stored)
{
    const QList<QAction *> entries = ui->menuSelect_Dictionary->actions();
    QStringList offered;
    for (const QAction *entry : entries)
        offered.append(entry->text());

    QStringList kept;
    for (const QString &name : stored) {
        if (offered.contains(name) && !kept.contains(name))
            kept.append(name);
    }
    spelling->setActiveDictionaries(kept);

    for (QAction *entry : entries) {
        const bool on = kept.contains(entry->text());
        entry->setChecked(on);
        entry->setIcon(on ? QIcon(currentSelectionPixmap) : QIcon());
        if (entry->data().toString() == QLatin1String("close"))
            entry->setIcon(QIcon(QStringLiteral(":/MainMenu/application-exit.png")));
    }
}
