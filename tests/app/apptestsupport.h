#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

#include <QCoreApplication>
#include <QSettings>

// Every main window reads and writes the settings store; the tests use the
// program's own names so the store is the one the program would use, inside
// the throw-away configuration folder the test runner provides.
inline void useProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    QSettings().clear();
}

#endif // APPTESTSUPPORT_H
