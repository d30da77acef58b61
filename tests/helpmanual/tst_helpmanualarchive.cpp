// The committed help archive resources/Edit_Help_1.0.zip is exactly what
// resources/helpmanual/build_help_archive.py makes of the manual's sources,
// and it is the archive the program embeds.
#include "helpmanualproject.h"
#include "testregistry.h"

#include <QtTest>

// Three checks that tie the committed archive to its build script, to the embedded resource and to
// the entry layout the help loader reads.
class TestHelpManualArchive : public QObject
{
    Q_OBJECT
private slots:
    void committedArchiveMatchesScript();
    void embeddedArchiveIsTheCommittedOne();
    void entriesAreStoredAsTheLoaderExpects();

private:
    // An empty result means python3 was not found on the search path; the two script-driven tests
    // skip on that.
    QString python() const { return QStandardPaths::findExecutable(QStringLiteral("python3")); }
    QString committedPath() const
    {
        return HelpManualProject::sourceDir() + QStringLiteral("/resources/Edit_Help_1.0.zip");
    }
};

void TestHelpManualArchive::committedArchiveMatchesScript()
{
    if (python().isEmpty())
        QSKIP("python3 is not installed: cannot re-run resources/helpmanual/build_help_archive.py");
    // The rebuilt archive lives in a temporary directory, which is deleted when the test leaves
    // scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.zip"));
    QProcess script;
    // Passing --output sends the script's archive into the temporary directory so it can be
    // compared with the committed file.
    script.start(python(), {HelpManualProject::sourceDir() + QStringLiteral("/resources/helpmanual/build_help_archive.py"),
                            QStringLiteral("--output"), rebuilt});
    // A timeout or start failure makes waitForFinished return false; errorString then says which.
    QVERIFY2(script.waitForFinished(TestBudget::milliseconds()), qPrintable(script.errorString()));
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());

    QFile committed(committedPath());
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
    QFile made(rebuilt);
    QVERIFY(made.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so any difference in time stamps, compression or entry
    // order fails just as changed content does.
    QVERIFY2(committed.readAll() == made.readAll(),
             "resources/Edit_Help_1.0.zip differs from what its script makes of the manual's sources; "
             "run python3 resources/helpmanual/build_help_archive.py");
}

void TestHelpManualArchive::embeddedArchiveIsTheCommittedOne()
{
    QFile committed(committedPath());
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
    QVERIFY(HelpManualProject::shippedArchive() == committed.readAll());
}

// Python's zipfile reads the archive as an independent witness: text entries
// deflated, images stored, no zip64 records, one fixed time stamp, and the
// same names in the same order as the help reader lists them.
void TestHelpManualArchive::entriesAreStoredAsTheLoaderExpects()
{
    if (python().isEmpty())
        QSKIP("python3 is not installed");
    // Each entry prints as name|compress_type|date_time|extra length, e.g. "Contents.txt|8|(1980,
    // 1, 1, 0, 0, 0)|0".
    const char *program =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    for i in z.infolist():\n"
        "        print('%s|%d|%s|%d' % (i.filename, i.compress_type, i.date_time, len(i.extra)))\n";
    QProcess reader;
    reader.start(python(), {QStringLiteral("-c"), QString::fromLatin1(program), committedPath()});
    QVERIFY(reader.waitForFinished(TestBudget::milliseconds()));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    // SkipEmptyParts drops the empty piece after the final newline, so there is one line per
    // entry.
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    HelpManualProject project;
    QVERIFY2(project.load(HelpManualProject::shippedArchive()), qPrintable(project.errorString()));
    // Counts must match before the loop compares entries one by one, in order, against the
    // loader's list.
    QCOMPARE(lines.size(), project.entryNames.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('|'));
        QCOMPARE(fields.at(0), project.entryNames.at(i));
        // The ".txt" suffix alone decides the expected method: 8 is zipfile's deflated, 0 its
        // stored.
        const bool text = fields.at(0).endsWith(QLatin1String(".txt"));
        QVERIFY2(fields.at(1) == (text ? QLatin1String("8") : QLatin1String("0")), qPrintable(lines.at(i)));
        QCOMPARE(fields.at(2), QStringLiteral("(1980, 1, 1, 0, 0, 0)"));
        QCOMPARE(fields.at(3), QStringLiteral("0"));
    }
}

TESSORA_TEST(TestHelpManualArchive)
#include "tst_helpmanualarchive.moc"
