/*
 * Runs the probe as a child process with the given arguments and working directory, and compares
 * the single line it prints with the path that should be picked. Going through a real process lets
 * QApplication strip its own options, as it does at program start.
 */
#include "platform.h"
#include "testregistry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the probe with a real command line, so Qt's own option
// handling is part of what is checked.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void firstArgumentOnly_data();
    void firstArgumentOnly();
    void backslashFileOpens();

private:
    static QString probe(const QStringList &arguments, const QString &workingDirectory = QString());
};

// COMMANDLINE_PROBE holds the probe's path. An empty workingDirectory leaves the child in this
// process's current folder.
QString TestCommandLine::probe(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(COMMANDLINE_PROBE), arguments);
    // If the probe does not finish within the budget, a marker string is returned that matches no
    // expected path, so the comparison fails with a readable value.
    if (!process.waitForFinished(TestBudget::milliseconds()))
        return QStringLiteral("<probe did not finish>");
    // trimmed drops the newline the probe writes after the path.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The rows show that only the first file argument is used, that "-style fusion" is removed before
// choosing, and that no file argument gives an empty result.
void TestCommandLine::firstArgumentOnly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("absolute") << QStringList{QStringLiteral("/tmp/a.txt")} << QStringLiteral("/tmp/a.txt");
    QTest::newRow("two arguments") << QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}
                                   << QStringLiteral("/tmp/a.txt");
    QTest::newRow("style option first")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("/tmp/a.txt")}
        << QStringLiteral("/tmp/a.txt");
    QTest::newRow("only Qt options") << QStringList{QStringLiteral("-style"), QStringLiteral("fusion")}
                                          << QString();
    // Run from /tmp, "notes/a.txt" becomes "/tmp/notes/a.txt". The file does not have to exist.
    QTest::newRow("relative made absolute") << QStringList{QStringLiteral("notes/a.txt")}
                                            << QStringLiteral("/tmp/notes/a.txt");
}

void TestCommandLine::firstArgumentOnly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(probe(arguments, QStringLiteral("/tmp")), expected);
}

void TestCommandLine::backslashFileOpens()
{
    // On Linux a backslash is an ordinary file-name character.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The backslash is part of a real file name inside the temporary folder. The probe must print
    // that path unchanged, and the path must point at the file.
    const QString path = dir.filePath(QStringLiteral("odd\\name.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString opened = probe({path});
    QCOMPARE(opened, path);
    QVERIFY(QFileInfo::exists(opened));
}

TESSORA_TEST(TestCommandLine)
#include "tst_commandline.moc"
