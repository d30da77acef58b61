#include "htmlentitymenu.h"

#include "htmltables.h"

#include <QAction>
#include <QMenu>

HtmlEntityMenu::HtmlEntityMenu(QWidget *window)
    : QObject(window)
    , entities(new QMenu(tr("Insert HTML Entity"), window))
{
    entities->setObjectName(QStringLiteral("menuInsert_HTML_Entity"));
    for (char letter = 'a'; letter <= 'z'; ++letter)
        addLetterMenus(QString(QLatin1Char(letter)));
}

// One letter menu ("A/a") with an upper-case and a lower-case submenu of the
// reference names that start with that letter. The submenus get their
// entries when they first open: the two thousand actions would otherwise be
// made at every start.
void HtmlEntityMenu::addLetterMenus(const QString &letter)
{
    const QString upper = letter.toUpper();
    const QString lower = letter.toLower();
    QMenu *letterMenu = entities->addMenu(upper + QLatin1Char('/') + lower);
    for (const QString &initial : {upper, lower}) {
        QMenu *menu = letterMenu->addMenu(initial);
        connect(menu, &QMenu::aboutToShow, this, [menu] { fill(menu); });
        connect(menu, &QMenu::triggered, this, &HtmlEntityMenu::entryChosen);
    }
}

// The reference names that start with the menu's letter, in the table's
// order (by UTF-16 code units, so "AElig" and "AMP" come before "Aacute").
void HtmlEntityMenu::fill(QMenu *menu)
{
    if (!menu->isEmpty())
        return;
    const QString initial = menu->title();
    const QMap<QString, int> &names = htmlEntityCodePoints();
    for (auto entity = names.lowerBound(initial); entity != names.end() && entity.key().startsWith(initial);
         ++entity) {
        auto *action = new QAction(entity.key(), menu);
        action->setData(entity.key());
        menu->addAction(action);
    }
}

// A reference of two code points comes out as two, first code point first.
void HtmlEntityMenu::insertCharacters(const QAction *entry)
{
    const QString name = entry->data().toString();
    const auto first = htmlEntityCodePoints().constFind(name);
    if (first != htmlEntityCodePoints().constEnd())
        emit codePointChosen(first.value());
    const auto second = htmlEntitySecondCodePoints().constFind(name);
    if (second != htmlEntitySecondCodePoints().constEnd())
        emit codePointChosen(second.value());
}
