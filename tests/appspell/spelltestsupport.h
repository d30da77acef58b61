#ifndef APPSPELLTESTSUPPORT_H
#define APPSPELLTESTSUPPORT_H

#include <QString>
#include <QStringList>

class MainWindow;
class QPlainTextEdit;
class QWidget;

// Links Debian's en_US pair into the dictionary folder the way the run
// command's script does, and rebuilds the program's dictionary catalogue
// from that folder (it was built empty before main()). False when the
// system has no en_US dictionary or the script fails.
bool linkEnglishDictionary();
// The same for the system's pairs of these base names ("de_DE", ...).
bool linkSystemDictionaries(const QStringList &baseNames);

// The words Debian's hunspell command lists as misspelled in `text` with
// the system's dictionary of that base name, in text order.
QStringList hunspellMisspelled(const QString &text, const QString &baseName);

// The words of the window's editor that carry a misspelling mark, in text
// order, one entry per mark.
QStringList markedWords(MainWindow &window);

// Shows the editor's whole text a page at a time, as a user scrolling
// through it does, and then the part shown before: the real-time check,
// which checks text as it comes on screen, has then checked all of it.
void showWholeText(QPlainTextEdit *editor);

// Types `text` into the widget key by key, characters beyond ASCII too.
void typeText(QWidget *widget, const QString &text);

// The catalogue name under which the script links en_US.
QString englishName();

#endif // APPSPELLTESTSUPPORT_H
