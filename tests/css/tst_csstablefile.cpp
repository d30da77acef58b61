// The committed css/csstables.cpp and css/csssyntaxtables.cpp are what
// css/generate_css_tables.py makes from css/csstables.tsv.
#include "testregistry.h"

#include <QtTest>

// Type-level note: the generator is re-run into a temporary directory and both generated table
// files are compared line by line with the committed copies. Any difference fails with the first
// differing line and the command that regenerates the files.
class TestCssTableFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void committedFileMatchesGenerator_data();
    void committedFileMatchesGenerator();

private:
    QString sourceDir;
    // Receives the generator's output for the whole test case; QTemporaryDir removes the directory
    // when the test object is destroyed.
    QTemporaryDir output;
};

void TestCssTableFile::initTestCase()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A skip here would let a stale generated file pass; the test packages
    // (scripts/install-deps.sh test) include python3.
    QVERIFY2(!python.isEmpty(), "python3 is not installed: cannot re-run css/generate_css_tables.py");
    // The environment variable lets the test check a different checkout; when it is unset or
    // empty, the compiled-in default path is used.
    sourceDir = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    if (sourceDir.isEmpty())
        sourceDir = QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT);
    QVERIFY(output.isValid());

    QProcess generator;
    // The output directory is passed as the script's argument, so the committed files under css/
    // are read but never overwritten.
    generator.start(python, {sourceDir + QStringLiteral("/css/generate_css_tables.py"), output.path()});
    // A timeout or start failure ends the test case here, reporting QProcess's own error text.
    QVERIFY2(generator.waitForFinished(TestBudget::milliseconds()), qPrintable(generator.errorString()));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit, the script's standard error becomes the failure message.
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
}

void TestCssTableFile::committedFileMatchesGenerator_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csstables.cpp") << "csstables.cpp";
    QTest::newRow("csssyntaxtables.cpp") << "csssyntaxtables.cpp";
}

void TestCssTableFile::committedFileMatchesGenerator()
{
    QFETCH(QString, file);
    QFile committed(sourceDir + QStringLiteral("/css/") + file);
    QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
    QFile generated(output.filePath(file));
    QVERIFY2(generated.open(QIODevice::ReadOnly), qPrintable(generated.fileName()));

    // Both files are split on '\n', so a trailing newline gives a final empty element on each side
    // and does not count as a difference.
    const QList<QByteArray> expected = generated.readAll().split('\n');
    const QList<QByteArray> actual = committed.readAll().split('\n');
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i) {
        if (expected.at(i) != actual.at(i)) {
            const QByteArray message = "css/" + file.toUtf8()
                + " differs from the generator's output at line " + QByteArray::number(i + 1)
                + ": committed \"" + actual.at(i) + "\", generated \"" + expected.at(i)
                + "\"; run python3 css/generate_css_tables.py";
            QFAIL(message.constData());
        }
    }
    // Once the shared prefix matches, this catches a file that is only longer or shorter, for
    // example 100 committed lines against 101 generated.
    QCOMPARE(actual.size(), expected.size());
}

TESSORA_TEST(TestCssTableFile)
#include "tst_csstablefile.moc"
