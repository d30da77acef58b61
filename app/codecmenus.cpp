#include "codecmenus.h"

#include "encodingstate.h"
#include "scrollingmenustyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

CodecMenus::CodecMenus(EncodingState &state, QMenu *readMenu, QMenu *writeMenu, QMenu *convertMenu,
                       const QPixmap &mark, QObject *parent)
    : QObject(parent)
    , state(state)
    , read(readMenu)
    , from(convertMenu->addMenu(tr("From Encoding")))
    , write(writeMenu)
    , to(convertMenu->addMenu(tr("To Encoding")))
    , mark(mark)
{
    // A hundred codecs are taller than most screens at a scale factor of
    // two: the menus scroll, so that each of them can still be chosen. The
    // menus hold their style by a guarded pointer, so either may go first.
    auto *scrolling = new ScrollingMenuStyle;
    scrolling->setParent(this);
    for (QMenu *menu : menus()) {
        menu->setStyle(scrolling);
        connect(menu, &QMenu::aboutToShow, this, &CodecMenus::fill);
        connect(menu, &QMenu::aboutToHide, this, [menu] { scrollToTop(menu); });
    }
}

// A menu that scrolls keeps where it was scrolled to while it is closed, and
// Qt places a submenu by where its first entry stands: one closed far down
// came back at the foot of the screen with a single entry showing. It goes
// back to its top as it closes.
void CodecMenus::scrollToTop(QMenu *menu)
{
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &home);
    menu->setActiveAction(nullptr);
}

// Fills the four menus once, so that positions correspond. The marks start
// on the default entry; a codec chosen before then fills the menus first, so
// a mark is never placed on an empty menu.
void CodecMenus::fill()
{
    if (filled)
        return;
    filled = true;
    const QString defaultText = state.defaultChoice();
    const QStringList texts = state.choices();
    for (const QString &text : texts) {
        const QIcon icon = text == defaultText ? mark : QIcon();
        for (QMenu *menu : menus())
            menu->addAction(icon, text)->setData(text.toLatin1());
    }
}

void CodecMenus::setReadCodec(const QByteArray &name)
{
    setCodec(name, &EncodingState::readCodec, &EncodingState::chooseReadCodec, read, from);
}

void CodecMenus::setWriteCodec(const QByteArray &name)
{
    setCodec(name, &EncodingState::writeCodec, &EncodingState::chooseWriteCodec, write, to);
}

// The codec already chosen changes nothing, not even the marks.
void CodecMenus::setCodec(const QByteArray &name, QByteArray (EncodingState::*current)() const,
                          bool (EncodingState::*choose)(const QByteArray &), QMenu *menu, QMenu *twin)
{
    if (name == (state.*current)())
        return;
    fill();
    (state.*choose)(name);
    markPair(menu, twin, EncodingState::choiceText(name), QString());
}

void CodecMenus::readEntryChosen(const QAction *entry)
{
    setReadCodec(entry->data().toByteArray());
}

void CodecMenus::writeEntryChosen(const QAction *entry)
{
    setWriteCodec(entry->data().toByteArray());
}

void CodecMenus::equateWriteCodec(const QByteArray &readWith)
{
    fill();
    state.equateWriteCodec(readWith);
    const QString fallback = readWith == state.localeCodec() ? state.defaultChoice() : QString();
    markPair(write, to, EncodingState::choiceText(readWith), fallback);
}

void CodecMenus::popUpConvertToMenu(const QWidget *window)
{
    fill();
    const QSize size = to->sizeHint();
    const QPoint centre = window->mapToGlobal(window->rect().center());
    to->exec(centre - QPoint(size.width() / 2, size.height() / 2));
}

// Moves the mark of both menus of a pair to the position of the entry of
// `menu` showing `text`, or else `fallback`; with neither, no entry keeps it.
void CodecMenus::markPair(QMenu *menu, QMenu *twin, const QString &text, const QString &fallback)
{
    const QList<QAction *> entries = menu->actions();
    const QList<QAction *> twins = twin->actions();
    int named = -1;
    int standIn = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (named < 0 && entries.at(i)->text() == text)
            named = i;
        if (standIn < 0 && !fallback.isEmpty() && entries.at(i)->text() == fallback)
            standIn = i;
    }
    const int marked = named >= 0 ? named : standIn;
    for (int i = 0; i < entries.size() && i < twins.size(); ++i) {
        entries.at(i)->setIcon(i == marked ? mark : QIcon());
        twins.at(i)->setIcon(i == marked ? mark : QIcon());
    }
}
