// The four encoding menus and the choice of the read and write codecs.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "codecnames.h"
#include "programstate.h"
#include "scrollingmenustyle.h"

#include <QTextCodec>

namespace {

const QByteArray utf8Name = QByteArrayLiteral("UTF-8");
const QByteArray systemName = QByteArrayLiteral("System");

// Entry texts stop at the first NUL, as codec names are C strings.
QString entryText(const QByteArray &name)
{
    return QString::fromLatin1(name.constData());
}

} // namespace

void MainWindow::createCodecMenus()
{
    localeCodec = QTextCodec::codecForLocale()->name();
    defaultCodec = readCodec = writeCodec = localeCodec;
    lastReadCodec = QByteArrayLiteral("NONE");

    convertFromMenu = ui->menuConvert->addMenu(tr("From Encoding"));
    convertToMenu = ui->menuConvert->addMenu(tr("To Encoding"));

    // Listing every codec creates each of them; that waits until a menu is
    // first opened, and then fills all four so that positions correspond.
    // A hundred codecs are taller than most screens at a scale factor of
    // two: the menus scroll, so that each of them can still be chosen. The
    // style is the window's child, made after the menus and so outliving
    // them.
    auto *scrolling = new ScrollingMenuStyle;
    scrolling->setParent(this);
    const QList<QMenu *> menus = codecMenus();
    for (QMenu *menu : menus) {
        menu->setStyle(scrolling);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::fillCodecMenus);
    }

    connect(ui->menuRead_File_Encoding, &QMenu::triggered, this, &MainWindow::readCodecTriggered);
    connect(convertFromMenu, &QMenu::triggered, this, &MainWindow::readCodecTriggered);
    connect(ui->menuWrite_File_Encoding, &QMenu::triggered, this, &MainWindow::writeCodecTriggered);
    connect(convertToMenu, &QMenu::triggered, this, &MainWindow::writeCodecTriggered);
}

QList<QMenu *> MainWindow::codecMenus() const
{
    return {ui->menuRead_File_Encoding, convertFromMenu, ui->menuWrite_File_Encoding,
            convertToMenu};
}

// Fills the four menus once. The marks start on the " (default)" entry; a
// codec chosen before then went through setReadCodec or setWriteCodec, which
// fill the menus first, so a mark is never placed on an empty menu.
void MainWindow::fillCodecMenus()
{
    if (codecMenusFilled)
        return;
    codecMenusFilled = true;

    const QString defaultText = entryText(localeCodec) + QStringLiteral(" (default)");
    addCodecEntry(entryText(utf8Name), utf8Name, false);
    addCodecEntry(defaultText, defaultText.toLatin1(), true);

    // Each codec once, under its canonical name: Qt's alias list would make
    // the menus unusable and raise conflicts between two names of one codec.
    codecNames = availableCodecNames();
    for (const QByteArray &name : qAsConst(codecNames)) {
        if (name != utf8Name && name != systemName)
            addCodecEntry(entryText(name), name, false);
    }
}

// Adds one entry at the same position of all four menus, so a position names
// the same codec in each menu of a pair.
void MainWindow::addCodecEntry(const QString &text, const QByteArray &data, bool marked)
{
    const QIcon icon = marked ? QIcon(currentSelectionPixmap) : QIcon();
    const QList<QMenu *> menus = codecMenus();
    for (QMenu *menu : menus)
        menu->addAction(icon, text)->setData(data);
}

void MainWindow::readCodecTriggered(QAction *action)
{
    setReadCodec(action->data().toByteArray());
}

void MainWindow::writeCodecTriggered(QAction *action)
{
    setWriteCodec(action->data().toByteArray());
}

void MainWindow::setReadCodec(const QByteArray &name)
{
    markCodec(ui->menuRead_File_Encoding, convertFromMenu, name, readCodec);
}

void MainWindow::setWriteCodec(const QByteArray &name)
{
    markCodec(ui->menuWrite_File_Encoding, convertToMenu, name, writeCodec);
}

// Moves the check mark of a pair of menus to the entry named `name` and makes
// it the codec. A name no entry carries clears the marks and keeps the codec.
void MainWindow::markCodec(QMenu *menu, QMenu *twin, const QByteArray &name, QByteArray &codec)
{
    if (name == codec)
        return;
    fillCodecMenus();
    const QString text = entryText(name);
    const QList<QAction *> entries = menu->actions();
    const QList<QAction *> twins = twin->actions();
    const QIcon mark(currentSelectionPixmap);
    for (int i = 0; i < entries.size() && i < twins.size(); ++i) {
        entries.at(i)->setIcon(QIcon());
        twins.at(i)->setIcon(QIcon());
        if (entries.at(i)->text() == text) {
            entries.at(i)->setIcon(mark);
            twins.at(i)->setIcon(mark);
            codec = text.toLatin1();
        }
    }
    // The default entry carries the suffix; the codec is the bare name.
    if (text == entryText(localeCodec) + QStringLiteral(" (default)"))
        codec = localeCodec;
}
