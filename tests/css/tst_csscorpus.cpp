#include "tessorastylesheetparse.h"
#include "systempaths.h"
#include "testregistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

// Real style sheets that nobody here wrote, from Debian packages, and the
// inputs that once broke the parser (tests/css/corpus). Each must parse
// without a crash or a sanitizer report, and quickly. Most real sheets are
// refused at their first unsupported property, so every rule and every
// declaration is also parsed on its own, to reach the value conversion with
// real values.
class TestCssCorpus : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();

private:
    static void addFile(const QString &path);
    static void parsePieces(const QString &sheet);
};

void TestCssCorpus::addFile(const QString &path)
{
    QTest::newRow(qPrintable(path)) << path;
}

void TestCssCorpus::sheets_data()
{
    QTest::addColumn<QString>("path");

    // Named one by one, so that a package missing on the machine fails the
    // test instead of shrinking it. Packages: docutils-common,
    // node-normalize.css, qtbase5-doc-html.
    for (const char *path : {
             "docutils/writers/html4css1/html4css1.css",
             "docutils/writers/html5_polyglot/math.css",
             "docutils/writers/html5_polyglot/minimal.css",
             "docutils/writers/html5_polyglot/plain.css",
             "docutils/writers/html5_polyglot/responsive.css",
             "docutils/writers/html5_polyglot/tuftig.css",
             "javascript/normalize.css/normalize.css",
             "javascript/normalize.css/normalize.min.css",
         }) {
        addFile(SystemPaths::share(QString::fromLatin1(path)));
    }
    for (const char *path : {"qtcore/style/offline.css", "qtcore/style/offline-simple.css"})
        addFile(SystemPaths::qtDocs(QString::fromLatin1(path)));

    // The slide themes of the same package, whatever their number.
    QDirIterator themes(SystemPaths::share(QStringLiteral("docutils/writers/s5_html/themes")),
                        {QStringLiteral("*.css")}, QDir::Files, QDirIterator::Subdirectories);
    while (themes.hasNext())
        addFile(themes.next());

    const QDir regressions(qEnvironmentVariable("TESSORA_SOURCE_DIR") + QStringLiteral("/tests/css/corpus"));
    QVERIFY2(regressions.exists(), "TESSORA_SOURCE_DIR does not lead to tests/css/corpus");
    const QStringList names = regressions.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names)
        addFile(regressions.filePath(name));
}

void TestCssCorpus::parsePieces(const QString &sheet)
{
    const QStringList ruleTexts = sheet.split(QLatin1Char('}'));
    for (const QString &ruleText : ruleTexts) {
        const TessoraStyleSheetParse rule(ruleText + QLatin1Char('}'));
        const int open = ruleText.indexOf(QLatin1Char('{'));
        const QStringList declarationTexts = ruleText.mid(open + 1).split(QLatin1Char(';'));
        for (const QString &declaration : declarationTexts) {
            const TessoraStyleSheetParse single(QStringLiteral("p{") + declaration + QLatin1Char('}'));
            Q_UNUSED(single)
        }
    }
}

void TestCssCorpus::sheets()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(": ") + file.errorString()));
    const QString sheet = QString::fromUtf8(file.readAll());

    const TessoraStyleSheetParse whole(sheet);
    // Parsing the same text twice gives the same verdict.
    const TessoraStyleSheetParse again(sheet);
    QCOMPARE(again.valid, whole.valid);
    QCOMPARE(again.errorMessage, whole.errorMessage);
    QCOMPARE(again.rules.size(), whole.rules.size());
    // A parse that turns quadratic or loops on a sheet of a few dozen
    // kilobytes runs past the test's time limit.
    parsePieces(sheet);
}

TESSORA_TEST(TestCssCorpus)
#include "tst_csscorpus.moc"
