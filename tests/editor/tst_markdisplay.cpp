#include "markdisplay.h"
#include "paintedregion.h"
#include "testregistry.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>

// The marks a bare QPlainTextEdit is given to draw, against the marks of the
// range the test says is on screen: shown, held back, shown again.
class TestMarkDisplay : public QObject
{
    Q_OBJECT

private slots:
    void marksOfTheRangeShown_data();
    void marksOfTheRangeShown();
    void heldBackWhileHeld();
    void rangeChangedByAPaint();
    void emptiedMarksTakenAway();
    void scrollShowsTheMarksComingIntoView();
    void underlinesComingIntoTheRangeDrawn_data();
    void underlinesComingIntoTheRangeDrawn();
};

namespace {

QTextCharFormat underline()
{
    QTextCharFormat format;
    format.setFontUnderline(true);
    return format;
}

// The view's selections, or the marks, as "anchor>position" in order.
QStringList described(const QList<QTextEdit::ExtraSelection> &selections)
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &selection : selections)
        list << QStringLiteral("%1>%2").arg(selection.cursor.anchor()).arg(selection.cursor.position());
    return list;
}

// Those of `marks` ("anchor>position") that reach into [from, to].
QStringList reaching(const QStringList &marks, int from, int to)
{
    QStringList list;
    for (const QString &mark : marks) {
        const int anchor = mark.section(QLatin1Char('>'), 0, 0).toInt();
        const int position = mark.section(QLatin1Char('>'), 1).toInt();
        if (qMin(anchor, position) <= to && qMax(anchor, position) >= from)
            list << mark;
    }
    return list;
}

void addMarks(MarkDisplay &display, const QStringList &marks)
{
    for (const QString &mark : marks)
        display.marks().append(mark.section(QLatin1Char('>'), 0, 0).toInt(), mark.section(QLatin1Char('>'), 1).toInt(),
                               underline());
}

} // namespace

void TestMarkDisplay::marksOfTheRangeShown_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("a range in the middle") << 20 << 40;
    QTest::newRow("from the start") << 0 << 12;
    QTest::newRow("to the end") << 44 << 59;
    QTest::newRow("the whole text") << 0 << 59;
    QTest::newRow("a range no mark reaches") << 51 << 53;
    QTest::newRow("nothing on screen") << 0 << -1;
}

// Marks before the range, after it, ending at its start, starting at its
// end, over all of it, made forwards and backwards: those that reach into it
// are drawn, in the order made.
void TestMarkDisplay::marksOfTheRangeShown()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QPlainTextEdit view;
    view.setPlainText(QStringLiteral("some words on a line\n").repeated(3).left(59));
    TextRange range{from, to};
    MarkDisplay display(&view, [&range] { return range; });
    const QStringList marks{"30>35", "0>4", "9>5", "12>20", "40>44", "44>50", "15>45", "58>54", "21>25", "50>51"};
    addMarks(display, marks);
    QVERIFY(view.extraSelections().isEmpty());
    display.show();
    QCOMPARE(described(view.extraSelections()), reaching(marks, from, to));
    QCOMPARE(described(display.selections()), marks);
    for (const QTextEdit::ExtraSelection &selection : view.extraSelections())
        QCOMPARE(selection.format, underline());
}

// Held, the view draws no marks, whatever is asked of it; let go, the marks
// as they are by then, once the events queued are handled.
void TestMarkDisplay::heldBackWhileHeld()
{
    QPlainTextEdit view;
    view.setPlainText(QStringLiteral("a line of some words\n").repeated(4));
    TextRange range{0, 80};
    MarkDisplay display(&view, [&range] { return range; });
    addMarks(display, {"2>6", "30>34"});
    display.show();
    QCOMPARE(described(view.extraSelections()), (QStringList{"2>6", "30>34"}));

    display.hold(true);
    QVERIFY(view.extraSelections().isEmpty());
    addMarks(display, {"50>55"});
    display.show();
    display.showSoon();
    QVERIFY(display.beforePaint());
    QCoreApplication::processEvents();
    QVERIFY(view.extraSelections().isEmpty());

    display.hold(false);
    QVERIFY(view.extraSelections().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(described(view.extraSelections()), (QStringList{"2>6", "30>34", "50>55"}));
}

// A paint that finds another range on screen than the marks were shown for
// has them shown anew; one that finds the same leaves them.
void TestMarkDisplay::rangeChangedByAPaint()
{
    QPlainTextEdit view;
    view.setPlainText(QStringLiteral("a line of some words\n").repeated(4));
    TextRange range{0, 20};
    int asked = 0;
    MarkDisplay display(&view, [&range, &asked] {
        ++asked;
        return range;
    });
    QVERIFY(!display.beforePaint());
    QCOMPARE(asked, 0);
    addMarks(display, {"2>6", "30>34", "60>64"});
    QVERIFY(display.beforePaint());
    QCOMPARE(described(view.extraSelections()), QStringList{"2>6"});
    display.afterPaint();
    QCoreApplication::processEvents();
    QCOMPARE(described(view.extraSelections()), QStringList{"2>6"});

    range = {21, 41};
    display.afterPaint();
    QCOMPARE(described(view.extraSelections()), QStringList{"2>6"});
    QCoreApplication::processEvents();
    QCOMPARE(described(view.extraSelections()), QStringList{"30>34"});
}

// Marks taken out, or all replaced by none, leave the view nothing to draw.
void TestMarkDisplay::emptiedMarksTakenAway()
{
    QPlainTextEdit view;
    view.setPlainText(QStringLiteral("a line of some words\n").repeated(4));
    MarkDisplay display(&view, [] { return TextRange{0, 80}; });
    addMarks(display, {"2>6", "30>34"});
    display.show();
    QCOMPARE(view.extraSelections().size(), 2);
    QVERIFY(display.marks().removeStartingWithin(0, 10));
    display.showSoon();
    QCoreApplication::processEvents();
    QCOMPARE(described(view.extraSelections()), QStringList{"30>34"});
    display.setSelections({});
    QVERIFY(view.extraSelections().isEmpty());
    QVERIFY(display.beforePaint() == false);
}

// A scroll of the view brings the marks of the lines it shows.
void TestMarkDisplay::scrollShowsTheMarksComingIntoView()
{
    QPlainTextEdit view;
    view.resize(300, 200);
    view.setPlainText(QStringLiteral("line\n").repeated(400));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The paragraphs from the first on screen to the last, as the editor
    // works them out.
    const auto onScreen = [&view] {
        const int from = view.cursorForPosition(QPoint(0, 0)).block().position();
        const QTextBlock last = view.cursorForPosition(QPoint(0, view.viewport()->height() - 1)).block();
        return TextRange{from, last.position() + last.length()};
    };
    MarkDisplay display(&view, onScreen);
    QStringList marks;
    for (int line = 0; line < 400; line += 3)
        marks << QStringLiteral("%1>%2").arg(line * 5).arg(line * 5 + 4);
    addMarks(display, marks);
    display.show();
    QCOMPARE(described(view.extraSelections()), reaching(marks, onScreen().from, onScreen().to));
    QVERIFY(view.extraSelections().size() < 40);

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QVERIFY(onScreen().from > 500);
    QTRY_COMPARE(described(view.extraSelections()), reaching(marks, onScreen().from, onScreen().to));
}

void TestMarkDisplay::underlinesComingIntoTheRangeDrawn_data()
{
    // The range on screen first, then after: each line is 21 characters.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("nextFrom");
    QTest::addColumn<int>("nextTo");
    // The line of the mark that comes into the range.
    QTest::addColumn<int>("line");
    QTest::newRow("its end moved on") << 0 << 20 << 0 << 62 << 2;
    QTest::newRow("its start moved back") << 42 << 62 << 0 << 62 << 0;
    QTest::newRow("both ends moved") << 0 << 20 << 21 << 62 << 2;
}

// Where the range on screen changes other than by a paint about to draw it,
// the lines of the underlines that come into it are painted again, those of
// a range that grows at one end too.
void TestMarkDisplay::underlinesComingIntoTheRangeDrawn()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, nextFrom);
    QFETCH(int, nextTo);
    QFETCH(int, line);
    QPlainTextEdit view;
    view.resize(300, 200);
    view.setPlainText(QStringLiteral("a line of some words\n").repeated(4));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    TextRange range{from, to};
    MarkDisplay display(&view, [&range] { return range; });
    QTextCharFormat misspelled;
    misspelled.setUnderlineColor(Qt::red);
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    for (const int start : {2, 44})
        display.marks().append(start, start + 4, misspelled);
    display.show();
    QCOMPARE(display.underlined().size(), 1);
    QCoreApplication::processEvents();

    QRegion painted;
    const PaintedRegion recorder(view.viewport(), &painted);
    range = {nextFrom, nextTo};
    display.show();
    QVERIFY(std::any_of(display.underlined().cbegin(), display.underlined().cend(),
                        [line](const TextMarks::Mark &mark) { return mark.anchor == line * 21 + 2; }));
    QCoreApplication::processEvents();
    QTextCursor cursor(view.document());
    cursor.setPosition(line * 21 + 3);
    QVERIFY(painted.contains(view.cursorRect(cursor)));
}

TESSORA_TEST(TestMarkDisplay)
#include "tst_markdisplay.moc"
