// Qt's own documentation pages, made well-formed with tidy and built with
// the manual's style sheet, show the words python's own HTML parser reads
// from them, in the same order. The pages are a fixed list in
// qtdoc-word-pages.txt.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("TESSORA_SOURCE_DIR"));
}

// The words the document shows, in order: blocks, line breaks and
// pictures end a word; list markers and the invisible marks are left out.
QStringList shownWords(TessoraHelpViewer &viewer)
{
    QString text = HelpRenderTest::readerBlocks(viewer).join(QLatin1Char(' '));
    text.remove(QChar(0x200B));
    text.remove(QChar(0x2060));
    text.replace(QChar(QChar::ObjectReplacementCharacter), QLatin1Char(' '));
    QStringList words;
    QString word;
    for (const QChar c : qAsConst(text)) {
        if (!c.isSpace()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace

class TestHelpRenderQtDocWords : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
};

void TestHelpRenderQtDocWords::words_data()
{
    QTest::addColumn<QString>("page");
    QFile list(sourceDir() + QStringLiteral("/tests/helprender/qtdoc-word-pages.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!list.atEnd()) {
        const QString name = QString::fromUtf8(list.readLine()).trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        QTest::newRow(qPrintable(name)) << QStringLiteral("/usr/share/qt5/doc/") + name;
    }
}

void TestHelpRenderQtDocWords::words()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    const QString xhtml = dir.filePath(QStringLiteral("page.xhtml"));
    const QString tidied = tidyPage(page, xhtml);
    QVERIFY2(tidied.isEmpty(), qPrintable(tidied));

    QProcess oracle;
    oracle.start(QStringLiteral("python3"),
                 {sourceDir() + QStringLiteral("/tests/helprender/page_words.py"), xhtml});
    QVERIFY(oracle.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(oracle.exitCode(), 0);
    const QStringList expected =
        QString::fromUtf8(oracle.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!expected.isEmpty());

    QFile sheet(sourceDir() + QStringLiteral("/resources/helpmanual/StyleSheet.txt"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QFile file(xhtml);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TessoraHelpViewer viewer;
    render(viewer, QString::fromUtf8(file.readAll()), QString::fromUtf8(sheet.readAll()));
    const QStringList shown = shownWords(viewer);
    if (shown != expected) {
        int at = 0;
        while (at < shown.size() && at < expected.size() && shown.at(at) == expected.at(at))
            ++at;
        const int from = qMax(0, at - 8);
        QFAIL(qPrintable(QStringLiteral("word %1 differs; shown: %2 | python: %3")
                             .arg(at)
                             .arg(shown.mid(from, 16).join(QLatin1Char(' ')),
                                  expected.mid(from, 16).join(QLatin1Char(' ')))));
    }
}

TESSORA_TEST(TestHelpRenderQtDocWords)
#include "tst_helprenderqtdocwords.moc"
