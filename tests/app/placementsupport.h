#ifndef PLACEMENTSUPPORT_H
#define PLACEMENTSUPPORT_H

#include "apptestsupport.h"
#include "mainwindowprobe.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// For the tests of where dialogs open.

// Shows a dialog that is none of the program's forms (any still to come), a
// message box or a dialog of a few words and a button, over `owner`, and
// waits until it is answered.
inline void execPlainDialog(QWidget *owner, bool messageBox)
{
    if (messageBox) {
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("A few words of warning."), QMessageBox::Ok,
                        owner);
        box.exec();
        return;
    }
    QDialog dialog(owner);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A few words.")));
    layout->addWidget(new QPushButton(QStringLiteral("Close")));
    dialog.exec();
}

// Where a dialog stands, and where it should, for a test's failure.
inline QString placementText(const QString &title, const QRect &shown, const QPoint &wanted, const QRect &over)
{
    return QStringLiteral("%1 at %2,%3 (%4x%5), not at %6,%7 over the window at %8,%9 (%10x%11)")
        .arg(title)
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(wanted.x())
        .arg(wanted.y())
        .arg(over.x())
        .arg(over.y())
        .arg(over.width())
        .arg(over.height());
}

// Readies the window for a command: a little text in the editor, and the
// encoding reminder shown only for the setup "". "modified" types into the
// text; "byte order mark" and "folder" make the Open dialog offer a UTF-16
// file with its mark, or the test's folder (which is refused). Other setups
// are the test's own.
inline void prepareCommand(MainWindow &window, const QTemporaryDir &folder, const QString &setup)
{
    MainWindowProbe probe(window);
    probe.editor()->setPlainText(QStringLiteral("some text\nmore"));
    probe.showEncodingReminder() = setup.isEmpty();
    QString file;
    if (setup == QLatin1String("modified"))
        QTest::keyClicks(probe.editor(), QStringLiteral("typed"));
    else if (setup == QLatin1String("byte order mark"))
        file = writeFixture(folder.filePath(QStringLiteral("bom.txt")), QByteArray("\xff\xfet\0e\0x\0t\0", 10));
    else if (setup == QLatin1String("folder"))
        file = folder.path();
    if (!file.isEmpty())
        probe.openFileNameChooser() = [file](QWidget *, const QString &, const QString &, const QString &) {
            return file;
        };
}

#endif // PLACEMENTSUPPORT_H
