// The committed row file tables/htmlentityrows.h is what
// tables/generate_entity_rows.py makes.
#include "htmlentityrows.h"
#include "testregistry.h"

#include <QtTest>

// Guards the generated row table: its names must be in strict order, and the committed header must
// match what the generator prints now, line for line.
class TestEntityRowFile : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreSorted();
    void committedFileMatchesGenerator();
};

void TestEntityRowFile::rowsAreSorted()
{
    // The count is pinned at 2111, the same figure the table tests expect of
    // htmlEntityCodePoints().
    QCOMPARE(htmlEntityRowCount, std::size_t(2111));
    // qstrcmp compares bytes, so capitals sort first ("AMP" before "Aacute"), and the strict <
    // also rejects a repeated name; the message names the later row.
    for (std::size_t i = 1; i < htmlEntityRowCount; ++i)
        QVERIFY2(qstrcmp(htmlEntityRows[i - 1].name, htmlEntityRows[i].name) < 0, htmlEntityRows[i].name);
}

void TestEntityRowFile::committedFileMatchesGenerator()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A skip here would let a stale generated file pass; the test packages
    // (scripts/install-deps.sh test) include python3.
    QVERIFY2(!python.isEmpty(), "python3 is not installed: cannot re-run tables/generate_entity_rows.py");

    // The environment variable wins, so the test can check a source tree other than the one it was
    // built from.
    QString sourceDir = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    if (sourceDir.isEmpty())
        sourceDir = QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT);
    const QString script = sourceDir + QStringLiteral("/tables/generate_entity_rows.py");
    QFile committed(sourceDir + QStringLiteral("/tables/htmlentityrows.h"));
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));

    QProcess generator;
    // The generator's output is read from its standard output; the test itself only reads the
    // committed file.
    generator.start(python, {script, QStringLiteral("--stdout")});
    // Waits at most the test budget; on a timeout the message is the process's error string.
    QVERIFY2(generator.waitForFinished(TestBudget::milliseconds()), qPrintable(generator.errorString()));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    // A nonzero exit fails with whatever the generator wrote to standard error.
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());

    // Both sides are split the same way, so a final newline gives an empty last element in each.
    // Comparing line by line lets the message name the first differing line, counted from 1.
    const QList<QByteArray> expected = generator.readAllStandardOutput().split('\n');
    const QList<QByteArray> actual = committed.readAll().split('\n');
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i) {
        if (expected.at(i) != actual.at(i)) {
            const QByteArray message = "tables/htmlentityrows.h differs from the generator's output at line "
                + QByteArray::number(i + 1) + ": committed \"" + actual.at(i) + "\", generated \""
                + expected.at(i) + "\"; run python3 tables/generate_entity_rows.py";
            QFAIL(message.constData());
        }
    }
    // Once the shared lines match, this catches one file that is only a shortened or lengthened
    // copy of the other.
    QCOMPARE(actual.size(), expected.size());
}

TESSORA_TEST(TestEntityRowFile)
#include "tst_entityrowfile.moc"
