// Qt's own documentation pages, made well-formed with tidy, render without
// crash or hang, and the document shows exactly the text of their body.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

const char docRoot[] = "/usr/share/qt5/doc";

// The largest page and an even spread of the others.
QStringList samplePages()
{
    QStringList pages;
    QDirIterator it(QLatin1String(docRoot), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    if (pages.isEmpty())
        return pages;
    QString largest = pages.first();
    for (const QString &page : qAsConst(pages)) {
        if (QFileInfo(page).size() > QFileInfo(largest).size())
            largest = page;
    }
    QStringList sample{largest};
    const int step = qMax(1, pages.size() / 16);
    for (int i = step / 2; i < pages.size(); i += step)
        sample << pages.at(i);
    return sample;
}

// The text of the document as the reader sees it: blocks joined without
// separators, list markers and the invisible marks left out.
QString shownText(TessoraHelpViewer &viewer)
{
    HelpViewerTestAccess access(viewer);
    QString text;
    for (QTextBlock block = viewer.document()->firstBlock(); block.isValid(); block = block.next()) {
        QTextTable *table = QTextCursor(block).currentTable();
        if (table && access.listData().contains(viewer.listDataKey(table->format()))
            && table->cellAt(block.position()).column() == 0)
            continue;
        text += block.text();
    }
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
    const QStringList pages = samplePages();
    if (pages.isEmpty())
        QSKIP("qtbase5-doc-html is not installed");
    for (const QString &page : pages)
        QTest::newRow(qPrintable(QDir(QLatin1String(docRoot)).relativeFilePath(page))) << page;
}

void TestHelpRenderQtDocs::pages()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    const QString xhtml = dir.filePath(QStringLiteral("page.xhtml"));
    QProcess tidy;
    tidy.setStandardOutputFile(xhtml);
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-asxhtml"),
                                       QStringLiteral("-numeric"), QStringLiteral("-utf8"), page});
    QVERIFY2(tidy.waitForFinished(60000), "tidy is not installed or hung");
    QVERIFY(tidy.exitCode() < 2);

    QProcess oracle;
    oracle.start(QStringLiteral("python3"),
                 {QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR"))
                      + QStringLiteral("/tests/helprender/visible_text.py"),
                  xhtml});
    QVERIFY(oracle.waitForFinished(60000));
    QCOMPARE(oracle.exitCode(), 0);
    const QString expected = QString::fromUtf8(oracle.readAllStandardOutput());
    QVERIFY(!expected.isEmpty());

    QFile file(xhtml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    TessoraHelpViewer viewer;
    QElapsedTimer timer;
    timer.start();
    viewer.setHtmlPage(source);
    QVERIFY2(timer.elapsed() < 120000, "the page build hung");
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
