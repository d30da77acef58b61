#include "testregistry.h"
#include "wordverdicts.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

// The answers kept on the words asked about, set against a QHash given
// the same words: each word asked about finds the answer kept for it, and
// only words kept are found, however the table grew. A search for a word
// not kept ends at a free slot: the table never fills.
class TestWordVerdicts : public QObject
{
    Q_OBJECT

private slots:
    void sameAsHash_data();
    void sameAsHash();
    void clearForgetsAll();
};

void TestWordVerdicts::sameAsHash_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("words");
    // Two letters: every short word comes again and again, and many are
    // the start of a longer one.
    QTest::newRow("few letters, many repeats") << QStringLiteral("ab") << 6 << 2000;
    // Thousands of distinct words: the table grows many times over.
    QTest::newRow("many distinct words") << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << 9 << 20000;
    // Words kept in their slot and words kept apart, and those of the
    // length between.
    QTest::newRow("short and long words") << QStringLiteral("abcdefghij") << 2 * WordVerdicts::inlineLength + 2
                                          << 20000;
    QTest::newRow("letters beyond ASCII") << QStringLiteral("\u00e9\u0436\u4e2d\U0001F600") << 4 << 3000;
}

void TestWordVerdicts::sameAsHash()
{
    QFETCH(QString, letters);
    QFETCH(int, longest);
    QFETCH(int, words);
    QRandomGenerator random(63);
    WordVerdicts verdicts;
    QHash<QString, bool> expected;
    int found = 0;
    for (int i = 0; i < words; ++i) {
        QString word;
        const int length = 1 + random.bounded(longest);
        for (int k = 0; k < length; ++k)
            word += letters.at(random.bounded(letters.size()));
        WordVerdicts::Place place;
        const std::optional<bool> known = verdicts.find(word, &place);
        QCOMPARE(known.has_value(), expected.contains(word));
        if (known) {
            QCOMPARE(*known, expected.value(word));
            ++found;
            continue;
        }
        const bool accepted = random.bounded(2) == 1;
        verdicts.insert(place, word, accepted ? WordVerdicts::Answer::Accepted : WordVerdicts::Answer::Rejected);
        expected.insert(word, accepted);
        // Checked at each word: a full table would leave the next search
        // for a new word nowhere to end.
        QVERIFY2(verdicts.capacity() >= 2 * verdicts.size(),
                 qPrintable(QStringLiteral("%1 words in %2 slots").arg(verdicts.size()).arg(verdicts.capacity())));
    }
    QCOMPARE(verdicts.size(), expected.size());
    // Both ways of finding happened: words met again, and new ones.
    QVERIFY(found > 0);
    QVERIFY(expected.size() > 1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        WordVerdicts::Place place;
        const std::optional<bool> known = verdicts.find(it.key(), &place);
        QVERIFY2(known, qPrintable(it.key()));
        QCOMPARE(*known, it.value());
        // A word one character longer or shorter is another word.
        const QString longer = it.key() + letters.at(0);
        QCOMPARE(verdicts.find(longer, &place).has_value(), expected.contains(longer));
        QCOMPARE(verdicts.find(it.key().chopped(1), &place).has_value(), expected.contains(it.key().chopped(1)));
    }
}

// Forgotten answers are asked again: none is found, and the words go in
// anew with their new answers.
void TestWordVerdicts::clearForgetsAll()
{
    WordVerdicts verdicts;
    const QStringList words = {QStringLiteral("teh"), QStringLiteral("cat"), QStringLiteral("wrold")};
    for (const QString &word : words) {
        WordVerdicts::Place place;
        QVERIFY(!verdicts.find(word, &place));
        verdicts.insert(place, word, word == QLatin1String("cat") ? WordVerdicts::Answer::Accepted : WordVerdicts::Answer::Rejected);
    }
    verdicts.clear();
    QCOMPARE(verdicts.size(), 0);
    for (const QString &word : words) {
        WordVerdicts::Place place;
        QVERIFY(!verdicts.find(word, &place));
        verdicts.insert(place, word, word != QLatin1String("cat") ? WordVerdicts::Answer::Accepted : WordVerdicts::Answer::Rejected);
    }
    for (const QString &word : words) {
        WordVerdicts::Place place;
        const std::optional<bool> known = verdicts.find(word, &place);
        QVERIFY(known);
        QCOMPARE(*known, word != QLatin1String("cat"));
    }
}

TESSORA_TEST(TestWordVerdicts)
#include "tst_wordverdicts.moc"
