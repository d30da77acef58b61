// Every code point written through each codec of the menus and read back:
// a character the codec writes as the bytes of another one, or leaves out,
// without counting it must still be found unwritable before a save.
#include "codecnames.h"
#include "testregistry.h"
#include "textconversion.h"
#include "textiotestutil.h"

#include <QTextCodec>
#include <QtTest>

class TestCodecReadBack : public QObject
{
    Q_OBJECT

private slots:
    void everyCodePoint_data();
    void everyCodePoint();

private:
    static void check(const QTextCodec *codec, uint first, uint last, QStringList *missed);
};

void TestCodecReadBack::everyCodePoint_data()
{
    QTest::addColumn<QByteArray>("codec");
    const QList<QByteArray> names = availableCodecNames();
    for (const QByteArray &name : names)
        QTest::newRow(name.constData()) << name;
}

// A codec without state writes a run of characters as their bytes one after
// another, so a run that reads back whole, or whose every character the
// encoder counts as unwritable, needs no closer look: only the other runs are
// split, down to single characters. That keeps a plane to a few thousand
// conversions even for the large tables.
void TestCodecReadBack::check(const QTextCodec *codec, uint first, uint last, QStringList *missed)
{
    int count = 0;
    const QString run = TextioTest::codePointRun(first, last, &count);
    if (count == 0)
        return;
    int unencodable = 0;
    const QByteArray bytes = encodeText(codec, run.constData(), run.size(), &unencodable);
    if (unencodable >= count)
        return;
    QString back;
    if (unencodable == 0 && decodeText(codec, bytes, &back) && back == run)
        return;
    if (count > 1) {
        const uint middle = first + (last - first) / 2;
        check(codec, first, middle, missed);
        check(codec, middle, last, missed);
        return;
    }
    if (unencodable > 0)
        return;
    // Written without a word, and read back as something else: the save
    // must find it, alone and amid other text.
    const QString amid = QStringLiteral("a") + run + QStringLiteral("b\n");
    int unencodableAmid = 0;
    const QByteArray amidBytes = encodeText(codec, amid.constData(), amid.size(), &unencodableAmid);
    if (readsBack(codec, run, bytes) || (unencodableAmid == 0 && readsBack(codec, amid, amidBytes)))
        *missed << QStringLiteral("U+%1 (written as %2)")
                       .arg(QStringLiteral("%1").arg(first, 4, 16, QLatin1Char('0')).toUpper(),
                            QString::fromLatin1(bytes.toHex(' ')));
}

void TestCodecReadBack::everyCodePoint()
{
    QFETCH(QByteArray, codec);
    const QTextCodec *textCodec = QTextCodec::codecForName(codec);
    QVERIFY(textCodec);
    QStringList missed;
    // A plane at a time: most codecs write nothing beyond the first, which
    // then costs one conversion each.
    for (uint plane = 0; plane <= 0x10; ++plane)
        check(textCodec, plane << 16, (plane + 1) << 16, &missed);
    QVERIFY2(missed.isEmpty(), qPrintable(QString::number(missed.size()) + QStringLiteral(" characters, first ")
                                          + QStringList(missed.mid(0, 5)).join(QStringLiteral(", "))));
}

TESSORA_TEST(TestCodecReadBack)
#include "tst_codecreadback.moc"
