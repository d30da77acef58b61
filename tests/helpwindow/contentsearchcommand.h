#ifndef CONTENTSEARCHCOMMAND_H
#define CONTENTSEARCHCOMMAND_H

#include "helpwindowholder.h"

#include <QAction>

// The Content/Search command wired as the main window wires it: a checkable
// action whose trigger opens or closes the help window, and the help
// window's own close handed back to its holder.
class ContentSearchCommand
{
public:
    explicit ContentSearchCommand(const QString &projectPath)
        : holder(projectPath, &action, nullptr)
    {
        action.setCheckable(true);
        QObject::connect(&action, &QAction::triggered, &holder, &HelpWindowHolder::contentSearchTriggered);
        QObject::connect(&holder, &HelpWindowHolder::windowClosed, &holder,
                         &HelpWindowHolder::releaseClosedWindow);
    }

    // The action first: the holder goes before it, as in the main window.
    QAction action;
    HelpWindowHolder holder;
};

#endif // CONTENTSEARCHCOMMAND_H
