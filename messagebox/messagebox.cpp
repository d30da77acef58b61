/*
 * Builds the program's message boxes around its own icons. messageIcon maps each MessageIcon to a
 * pixmap from the resource file, and tellUser and askUser each show a modal QMessageBox with that
 * pixmap in place of a standard icon. messageParagraph wraps text in a 12-point paragraph that
 * callers pass as the message. askUser can swap the standard OK button for one labelled in the
 * caller's words, and maps a click on it back to QMessageBox::Ok, so callers only ever compare
 * against standard buttons.
 */
#include "messagebox.h"

#include <QPixmap>
#include <QPushButton>
#include <QString>

QPixmap messageIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QPixmap(QStringLiteral(":/Messages/Messages/qarn-information.png"));
    case MessageIcon::Question:
        return QPixmap(QStringLiteral(":/Messages/Messages/qarn-question.png"));
    case MessageIcon::Warning:
        return QPixmap(QStringLiteral(":/Messages/Messages/qarn-warning.png"));
    case MessageIcon::Critical:
        return QPixmap(QStringLiteral(":/Messages/Messages/CRITICAL-ERROR.png"));
    }
    // Reached only when icon holds a value outside the four enumerators; the result is then a null
    // pixmap.
    return QPixmap();
}

QString messageParagraph(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">") + text + QStringLiteral("</p>");
}

void tellUser(MessageIcon icon, const QString &text, QWidget *parent)
{
    QMessageBox box(parent);
    box.setIconPixmap(messageIcon(icon));
    box.setText(text);
    // Blocks until the user closes the box.
    box.exec();
}

QMessageBox::StandardButton askUser(MessageIcon icon, const QString &question,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton, const QString &okText,
                                    QWidget *parent)
{
    QMessageBox box(parent);
    box.setIconPixmap(messageIcon(icon));
    box.setText(question);
    // A button of its own words rather than a renamed standard one, which
    // some styles would give the standard button's icon.
    const bool ownWords = !okText.isEmpty() && buttons.testFlag(QMessageBox::Ok);
    // When OK carries its own words, the standard Ok is left out so the box does not show two OK
    // buttons.
    box.setStandardButtons(ownWords ? buttons & ~QMessageBox::Ok : buttons);
    QPushButton *ownOk = ownWords ? box.addButton(okText, QMessageBox::AcceptRole) : nullptr;
    // Ok as default must point at the replacement button, since the standard Ok is not in the box.
    if (defaultButton == QMessageBox::Ok && ownOk)
        box.setDefaultButton(ownOk);
    else if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.exec();
    QAbstractButton *chosen = box.clickedButton();
    if (ownOk && chosen == ownOk)
        return QMessageBox::Ok;
    // clickedButton is null if the box closed without any button, and that case reports NoButton.
    return chosen ? box.standardButton(chosen) : QMessageBox::NoButton;
}
