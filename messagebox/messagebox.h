#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

class QMessageBox;
class QPixmap;
class QString;

// The program's own message icons.
enum class MessageIcon { Information, Question, Warning, Critical };

QPixmap messageIcon(MessageIcon icon);

// Opens the paragraph a message's text is set in. A caller that closes it
// passes the closing tag as part of the text.
QString messageParagraph(const QString &text);

// Gives the box its icon and its rich text; the caller adds the buttons and
// runs it.
void setUpMessageBox(QMessageBox &box, MessageIcon icon, const QString &text);

#endif // MESSAGEBOX_H
