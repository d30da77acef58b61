#include "blockbreakcharacters.h"
#include "testregistry.h"

#include <QtTest>

// The characters the editor's document would turn into line breaks: where
// the first one stands, and how the questions name them.
class TestBlockBreakCharacters : public QObject
{
    Q_OBJECT

private slots:
    void found_data();
    void found();
};

void TestBlockBreakCharacters::found_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    // What the open's question names, from "holds " to the end of the
    // sentence; empty where nothing is found.
    QTest::addColumn<QString>("named");

    const QString one = QStringLiteral(", which the editor can only show as a line break.");
    const QString several = QStringLiteral(", which the editor can only show as line breaks.");
    QTest::newRow("empty") << QString() << -1 << QString();
    QTest::newRow("line feeds only") << QStringLiteral("a\n\nb\n") << -1 << QString();
    // Neighbours of the codes that break a block, which must not be taken
    // for them.
    QTest::newRow("U+2028, U+FDCF, U+FDD2, U+FFFE")
        << QStringLiteral("a\u2028b\uFDCFc\uFDD2d\uFFFE") << -1 << QString();
    QTest::newRow("U+2029") << QStringLiteral("ab\u2029c") << 2
                            << QStringLiteral("the character U+2029 (paragraph separator) on line 1") + one;
    QTest::newRow("U+FDD0") << QStringLiteral("\uFDD0") << 0
                            << QStringLiteral("the character U+FDD0 (a noncharacter) on line 1") + one;
    QTest::newRow("U+FDD1 on line 3") << QStringLiteral("a\nb\nc\uFDD1") << 5
                                      << QStringLiteral("the character U+FDD1 (a noncharacter) on line 3") + one;
    QTest::newRow("two kinds, each at its first place")
        << QStringLiteral("a\nb\uFDD1\n\u2029\uFDD1") << 3
        << QStringLiteral("the character U+FDD1 (a noncharacter) on line 2 and the character U+2029"
                          " (paragraph separator) on line 3")
            + several;
    QTest::newRow("three kinds")
        << QStringLiteral("\uFDD0\n\u2029\n\uFDD1") << 0
        << QStringLiteral("the character U+FDD0 (a noncharacter) on line 1, the character U+2029"
                          " (paragraph separator) on line 2 and the character U+FDD1 (a noncharacter) on line 3")
            + several;

    // The scan goes by chunks of 256: a text of 600 has two whole chunks and
    // a tail.
    for (const int at : {255, 256, 511, 512, 599}) {
        QString text(600, QLatin1Char('x'));
        text[at] = QChar(0x2029);
        text[at / 2] = QLatin1Char('\n');
        QTest::addRow("U+2029 at %d of 600", at)
            << text << at << QStringLiteral("the character U+2029 (paragraph separator) on line 2") + one;
    }
}

void TestBlockBreakCharacters::found()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(QString, named);
    QCOMPARE(BlockBreakCharacters::first(text), first);
    if (first < 0)
        return;

    const QString opening = BlockBreakCharacters::openQuestion(text, first);
    QVERIFY2(opening.startsWith(QStringLiteral("<p style=\"font-size:12pt;\">This file holds ") + named
                                + QStringLiteral(" Opening the file turns")),
             qPrintable(opening));
    QVERIFY2(opening.endsWith(QStringLiteral("Do you want to open the file?</p>")), qPrintable(opening));

    // An inserted text is named without its lines.
    QString withoutLines = named;
    withoutLines.remove(QRegularExpression(QStringLiteral(" on line \\d+")));
    const QString inserting = BlockBreakCharacters::insertQuestion(text, first);
    QVERIFY2(inserting.startsWith(QStringLiteral("<p style=\"font-size:12pt;\">The text to be put in holds ")
                                  + withoutLines + QStringLiteral(" Putting it in turns")),
             qPrintable(inserting));
    QVERIFY2(inserting.endsWith(QStringLiteral("Do you want to put the text in?</p>")), qPrintable(inserting));
}

TESSORA_TEST(TestBlockBreakCharacters)
#include "tst_blockbreakcharacters.moc"
