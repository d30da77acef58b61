#include "messagebox.h"

#include <QMessageBox>
#include <QPixmap>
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
    return QPixmap();
}

QString messageParagraph(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">") + text;
}

void setUpMessageBox(QMessageBox &box, MessageIcon icon, const QString &text)
{
    box.setIconPixmap(messageIcon(icon));
    box.setText(text);
}
