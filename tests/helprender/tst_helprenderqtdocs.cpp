// Qt's own documentation pages, made well-formed with tidy, render without
// crash or hang, and the document shows exactly the text of their body as
// an independent reading of the same page gives it.
#include "helprendertestsupport.h"
#include "systempaths.h"
#include "testregistry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

namespace {


// A fixed set, the same on every machine: pages of the documentation
// packages the test command installs (qtbase5-doc-html, and qt5-doc-html for
// the qtdoc pages), chosen for what they hold: class references with code
// examples and long member tables, module overviews, a tutorial, and the
// largest page, the all-functions index whose words sit in links separated
// only by spaces.
const char *const pageNames[] = {
    "qtcore/qobject.html",
    "qtcore/qtcore-module.html",
    "qtcore/containers.html",
    "qtgui/qtextdocument.html",
    "qtwidgets/qtextedit.html",
    "qtwidgets/qtwidgets-tutorials-notepad-example.html",
    "qtnetwork/qtnetwork-index.html",
    "qtsql/qsqlquery.html",
    "qtdoc/functions.html",
};

// The text of the document as the reader sees it: blocks joined without
// separators, list markers and the invisible marks left out.
QString shownText(TessoraHelpViewer &viewer)
{
    QString text = HelpRenderTest::readerBlocks(viewer).join(QString());
    for (const QChar c : {QChar(0x200B), QChar(0x2060), QChar(QChar::ObjectReplacementCharacter),
                          QChar(QChar::LineSeparator)})
        text.remove(c);
    return text;
}

} // namespace

class TestHelpRenderQtDocs : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
};

void TestHelpRenderQtDocs::pages_data()
{
    QTest::addColumn<QString>("page");
    for (const char *name : pageNames)
        QTest::newRow(name) << SystemPaths::qtDocs(QLatin1String(name));
}

void TestHelpRenderQtDocs::pages()
{
    QFETCH(QString, page);
    // A missing page is a machine without the test packages, and says so.
    if (!QFileInfo::exists(page))
        QFAIL(qPrintable(page + QStringLiteral(" is not installed (scripts/install-deps.sh test)")));
    QTemporaryDir dir;
    const QString xhtml = dir.filePath(QStringLiteral("page.xhtml"));
    QProcess tidy;
    tidy.setStandardOutputFile(xhtml);
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-asxhtml"),
                                       QStringLiteral("-numeric"), QStringLiteral("-utf8"), page});
    QVERIFY2(tidy.waitForFinished(TestBudget::milliseconds()), "tidy is not installed or hung");
    QVERIFY(tidy.exitCode() < 2);

    QProcess oracle;
    oracle.start(QStringLiteral("python3"),
                 {QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR"))
                      + QStringLiteral("/tests/helprender/visible_text.py"),
                  xhtml});
    QVERIFY(oracle.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(oracle.exitCode(), 0);
    const QString expected = QString::fromUtf8(oracle.readAllStandardOutput());
    QVERIFY(!expected.isEmpty());

    QFile file(xhtml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    TessoraHelpViewer viewer;
    viewer.setHtmlPage(source);
    const QString shown = shownText(viewer);
    if (shown != expected) {
        int at = 0;
        while (at < shown.size() && at < expected.size() && shown.at(at) == expected.at(at))
            ++at;
        qWarning() << "first difference at" << at << "shown:" << shown.mid(at - 40, 120)
                   << "expected:" << expected.mid(at - 40, 120);
    }
    QCOMPARE(shown.size(), expected.size());
    QVERIFY(shown == expected);
}

TESSORA_TEST(TestHelpRenderQtDocs)
#include "tst_helprenderqtdocs.moc"
