#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

#include "helpwindowholder.h"
#include "modaldriver.h"
#include "tessorahelpmainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>

// Every main window reads and writes the settings store; the tests use the
// program's own names so the store is the one the program would use, inside
// the throw-away configuration folder the test runner provides.
inline void useProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    QSettings().clear();
}

// The bytes on disk, or a marker that cannot be mistaken for any content.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes a fixture file; a fixture that cannot be written ends the run.
inline QString writeFixture(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Every window the test expected was shown and answered, and no other.
inline void expectAnswered(const ModalDriver &driver)
{
    QVERIFY2(driver.unanswered().isEmpty(), qPrintable(driver.unanswered().join(", ")));
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
}

// Help windows alive as top-level widgets.
inline int helpWindowCount()
{
    int count = 0;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<TessoraHelpMainWindow *>(top))
            ++count;
    }
    return count;
}

// Points the help command at a project that opens at once (one
// that does not exist), for tests of the command rather than of the help:
// building every page of the shipped manual takes seconds under the
// sanitizers. tests/helpmanual opens the manual itself.
inline void useQuickHelpProject(HelpWindowHolder *help)
{
    help->setProjectPath(QStringLiteral(":/no-such-help-project.zip"));
}

#endif // APPTESTSUPPORT_H
