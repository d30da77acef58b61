#include "testregistry.h"

#include "markbatch.h"
#include "textmarks.h"
#include "wordcheck.h"

#include <QTextDocument>
#include <QtTest>

// The words an edit touched, checked again: which words a range of changed
// text reaches, read from the marks left by a verdict that rejects one
// word.
class TestWordCheck : public QObject
{
    Q_OBJECT

private slots:
    void apostropheBesideEdit_data();
    void apostropheBesideEdit();
};

void TestWordCheck::apostropheBesideEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("rejected");
    QTest::addColumn<QStringList>("marks");

    const QString typographic(QChar(0x2019));
    // The edit took the "t" of "wasn't": the apostrophe no longer joins
    // "wasn" to a letter, and "wasn" is a word of its own now.
    QTest::newRow("before the edit, typewriter") << QStringLiteral("wasn' there") << 5 << 5 << QStringLiteral("wasn")
                                                 << QStringList{QStringLiteral("0>4")};
    QTest::newRow("before the edit, typographic")
        << QStringLiteral("wasn%1 there").arg(typographic) << 5 << 5 << QStringLiteral("wasn")
        << QStringList{QStringLiteral("0>4")};
    // The edit took the "o" of "o'clock": "clock" is a word of its own now.
    QTest::newRow("after the edit, typewriter")
        << QStringLiteral("'clock here") << 0 << 0 << QStringLiteral("clock") << QStringList{QStringLiteral("1>6")};
    QTest::newRow("after the edit, typographic")
        << QStringLiteral("%1clock here").arg(typographic) << 0 << 0 << QStringLiteral("clock")
        << QStringList{QStringLiteral("1>6")};
    // Away from an apostrophe the check stays with the edit's own word.
    QTest::newRow("no apostrophe") << QStringLiteral("wasn there") << 5 << 5 << QStringLiteral("wasn")
                                   << QStringList{};
}

void TestWordCheck::apostropheBesideEdit()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, rejected);
    QFETCH(QStringList, marks);

    QTextDocument document(text);
    QTextCharFormat misspelled;
    misspelled.setFontUnderline(true);
    QStringList asked;
    const WordCheck check(&document, {misspelled},
                          [&](const WordWalk::Stop &word) -> const QTextCharFormat * {
                              asked << word.word;
                              return word.word == rejected ? &misspelled : nullptr;
                          });
    MarkBatch batch;
    check.checkTouching({{from, to}}, &batch);
    TextMarks textMarks;
    batch.applyTo(textMarks);

    QStringList found;
    for (const TextMarks::Mark &mark : textMarks.marks())
        found << QStringLiteral("%1>%2").arg(mark.anchor).arg(mark.position);
    QVERIFY2(!asked.isEmpty(), "no word was checked");
    QCOMPARE(found, marks);
}

TESSORA_TEST(TestWordCheck)
#include "tst_wordcheck.moc"
