#ifndef HTMLENTITYMENU_H
#define HTMLENTITYMENU_H

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The "Insert HTML Entity" menu: a letter menu for each of "A/a" to "Z/z",
// each with an upper-case and a lower-case submenu of the reference names
// that start with that letter. An entry chosen comes out as entryChosen();
// insertCharacters() hands out the characters its reference stands for.
class HtmlEntityMenu : public QObject
{
    Q_OBJECT

public:
    // The menu is a child of `window`, which places it.
    explicit HtmlEntityMenu(QWidget *window);

    QMenu *menu() const { return entities; }

    // The code points of the reference an entry names, as codePointChosen():
    // the first, then the second of a reference of two.
    void insertCharacters(const QAction *entry);

signals:
    void entryChosen(QAction *entry);
    void codePointChosen(int codePoint);

private:
    void addLetterMenus(const QString &letter);
    static void fill(QMenu *menu);

    QMenu *entities;
};

#endif // HTMLENTITYMENU_H
