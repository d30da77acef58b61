#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

#include <QMessageBox>

class QPixmap;
class QString;
class QWidget;

// The program's own message icons.
enum class MessageIcon { Information, Question, Warning, Critical };

QPixmap messageIcon(MessageIcon icon);

// The paragraph a message's text is set in, opened and closed.
QString messageParagraph(const QString &text);

// Shows `text` (rich text) with an OK button and returns once it is read.
void tellUser(MessageIcon icon, const QString &text, QWidget *parent = nullptr);

// Asks `question` (rich text) with the standard `buttons` and returns the one
// chosen; Escape or closing the box chooses the box's escape button (Cancel,
// or No where there is no Cancel). Enter chooses `defaultButton`. A non-empty
// `okText` names the OK button in words of its own ("Save Anyway").
QMessageBox::StandardButton askUser(MessageIcon icon, const QString &question,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                    const QString &okText = QString(), QWidget *parent = nullptr);

#endif // MESSAGEBOX_H
