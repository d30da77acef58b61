#include "editrun.h"
#include "testregistry.h"
#include "textmarks.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

#include <functional>

namespace {

QTextCharFormat underline()
{
    QTextCharFormat format;
    format.setFontUnderline(true);
    return format;
}

QTextCharFormat bold()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

QTextEdit::ExtraSelection markOf(QTextDocument *document, int anchor, int position,
                                 const QTextCharFormat &format = underline())
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document);
    mark.cursor.setPosition(anchor);
    mark.cursor.setPosition(position, QTextCursor::KeepAnchor);
    mark.format = format;
    return mark;
}

// The marks as "anchor>position" in list order, "*" after one in bold.
QStringList described(const QList<QTextEdit::ExtraSelection> &marks)
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : marks) {
        list << QStringLiteral("%1>%2%3")
                    .arg(mark.cursor.anchor())
                    .arg(mark.cursor.position())
                    .arg(mark.format == bold() ? QStringLiteral("*") : QString());
    }
    return list;
}

// What a walk over the whole list leaves: the marks that start outside
// [from, to], in their order.
QList<QTextEdit::ExtraSelection> withoutStartsWithin(const QList<QTextEdit::ExtraSelection> &marks,
                                                     int from, int to)
{
    QList<QTextEdit::ExtraSelection> kept;
    for (const QTextEdit::ExtraSelection &mark : marks) {
        const int start = mark.cursor.selectionStart();
        if (start < from || start > to)
            kept << mark;
    }
    return kept;
}

void edit(QTextDocument *document, int at, int removed, const QString &inserted)
{
    QTextCursor cursor(document);
    cursor.setPosition(at);
    cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
}

// Marks that follow the edits of `document` as the editor makes them.
struct FollowedMarks
{
    explicit FollowedMarks(QTextDocument *document)
        : document(document)
    {
        // A document tells of its changes once it has a layout, as an
        // editor's always has.
        document->documentLayout();
        QObject::connect(document, &QTextDocument::contentsChange,
                         [this](int from, int removed, int added) {
                             marks.follow(EditRun({TextChange{from, removed, added}}),
                                          this->document->characterCount() - 1);
                         });
    }

    QList<QTextEdit::ExtraSelection> list() const { return marks.selections(document); }

    QTextDocument *document;
    TextMarks marks;
};

} // namespace

// The marks of an editor kept as positions, checked against walks over a
// list of text cursors, which the document moves itself, after the text has
// changed under them.
class TestTextMarks : public QObject
{
    Q_OBJECT

private slots:
    void removalAfterAnEdit_data();
    void removalAfterAnEdit();
    void addSkipsTheSameMark();
    void emptiedMarksGo();
    void endBefore();
    void removeTouching_data();
    void removeTouching();
    void batchBeforeExistingMarks();
    void shownCursorsTakenOnlyWhereTheyFit();
    void randomEditsAgreeWithTheList();
};

using Span = QPair<int, int>;

void TestTextMarks::removalAfterAnEdit_data()
{
    QTest::addColumn<QVector<Span>>("marks");
    QTest::addColumn<int>("editAt");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // "alpha beta gamma delta epsilon": alpha 0-5, beta 6-10, gamma 11-16,
    // delta 17-22, epsilon 23-30. Marks are listed out of text order.
    const QVector<Span> words{{17, 22}, {0, 5}, {23, 30}, {11, 16}, {6, 10}};
    QTest::newRow("nothing changed") << words << 0 << 0 << QString() << 11 << 16;
    QTest::newRow("text put in front") << words << 0 << 0 << QStringLiteral("xyz ") << 15 << 20;
    QTest::newRow("text put in between") << words << 11 << 0 << QStringLiteral("more ") << 16 << 21;
    QTest::newRow("text put at a mark's end") << words << 16 << 0 << QStringLiteral("s") << 11 << 17;
    QTest::newRow("text taken from between") << words << 10 << 7 << QString() << 10 << 15;
    // Beta, gamma and delta draw together at 6.
    QTest::newRow("marked words taken out") << words << 6 << 17 << QString() << 6 << 6;
    QTest::newRow("all drawn to one place") << words << 0 << 31 << QString() << 0 << 0;
    QTest::newRow("a wide stretch") << words << 5 << 1 << QStringLiteral("\n\n") << 0 << 40;
    QTest::newRow("backward selections") << QVector<Span>{{10, 6}, {5, 0}, {30, 23}} << 0 << 0
                                         << QStringLiteral("ab") << 8 << 9;
    QTest::newRow("two marks from one place") << QVector<Span>{{6, 10}, {6, 16}, {0, 5}} << 6 << 0
                                              << QStringLiteral("x") << 7 << 7;
}

// Marks found by position after the edit are those a walk over the list
// finds, and the rest keep their order.
void TestTextMarks::removalAfterAnEdit()
{
    QFETCH(QVector<Span>, marks);
    QFETCH(int, editAt);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, from);
    QFETCH(int, to);
    QTextDocument document(QStringLiteral("alpha beta gamma delta epsilon"));
    QList<QTextEdit::ExtraSelection> list;
    for (const Span &span : marks)
        list << markOf(&document, span.first, span.second);
    FollowedMarks followed(&document);
    followed.marks.setSelections(list);
    QVERIFY(!followed.marks.removeStartingWithin(-2, -1));
    edit(&document, editAt, removed, inserted);

    const QList<QTextEdit::ExtraSelection> expected = withoutStartsWithin(list, from, to);
    QCOMPARE(followed.marks.removeStartingWithin(from, to), expected.size() != list.size());
    QCOMPARE(described(followed.list()), described(expected));
}

void TestTextMarks::addSkipsTheSameMark()
{
    QTextDocument document(QStringLiteral("alpha beta gamma"));
    FollowedMarks followed(&document);
    followed.marks.setSelections({markOf(&document, 6, 10)});
    QVERIFY(!followed.marks.add(markOf(&document, 6, 10).cursor, underline()));
    QVERIFY(!followed.marks.add(QTextCursor(), underline()));
    // The same stretch in another format, or the other way round, is
    // another mark.
    QVERIFY(followed.marks.add(markOf(&document, 6, 10).cursor, bold()));
    QVERIFY(followed.marks.add(markOf(&document, 10, 6).cursor, underline()));
    edit(&document, 0, 0, QStringLiteral("an "));
    QVERIFY(!followed.marks.add(markOf(&document, 9, 13).cursor, underline()));
    QVERIFY(!followed.marks.add(markOf(&document, 9, 13).cursor, bold()));
    QVERIFY(followed.marks.add(markOf(&document, 0, 2).cursor, underline()));
    QCOMPARE(described(followed.list()), (QStringList{"9>13", "9>13*", "13>9", "0>2"}));
}

// A mark left covering nothing by an edit (or made so) is not kept, as its
// text cursor would select nothing again whatever came after; a mark of a
// whole line is.
void TestTextMarks::emptiedMarksGo()
{
    QTextDocument document(QStringLiteral("alpha beta gamma"));
    FollowedMarks followed(&document);
    QTextCharFormat line = underline();
    line.setProperty(QTextFormat::FullWidthSelection, true);
    followed.marks.setSelections({markOf(&document, 6, 10), markOf(&document, 10, 6, bold()),
                                  markOf(&document, 3, 3), markOf(&document, 8, 8, line),
                                  markOf(&document, 0, 7)});
    QCOMPARE(described(followed.list()), (QStringList{"6>10", "10>6*", "8>8", "0>7"}));
    QVERIFY(!followed.marks.add(markOf(&document, 2, 2).cursor, underline()));
    edit(&document, 6, 4, QString());
    QCOMPARE(described(followed.list()), (QStringList{"6>6", "0>6"}));
    QCOMPARE(followed.marks.size(), 2);
}

// A mark that runs forwards into the stretch from before it is cut short;
// others stay as they are.
void TestTextMarks::removeTouching_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("removed");
    // The stretch is [10, 20].
    QTest::newRow("ends before it") << 5 << 9 << false;
    QTest::newRow("ends at its start") << 5 << 10 << false;
    QTest::newRow("ends at its start, made backwards") << 10 << 5 << false;
    QTest::newRow("runs into it") << 5 << 11 << true;
    QTest::newRow("runs into it, made backwards") << 11 << 5 << true;
    QTest::newRow("runs over it") << 5 << 25 << true;
    QTest::newRow("starts at its start") << 10 << 12 << true;
    // Only a mark of a whole line is kept empty.
    QTest::newRow("empty, at its start") << 10 << 10 << true;
    QTest::newRow("empty, at its end") << 20 << 20 << true;
    QTest::newRow("starts at its end") << 20 << 24 << true;
    QTest::newRow("starts after it") << 21 << 24 << false;
}

// A mark in the format given goes when it overlaps the stretch or starts
// within it; one that only meets its start stays, as do marks in another
// format.
void TestTextMarks::removeTouching()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, removed);
    QTextCharFormat underlined = underline();
    QTextCharFormat emboldened = bold();
    if (anchor == position) {
        underlined.setProperty(QTextFormat::FullWidthSelection, true);
        emboldened.setProperty(QTextFormat::FullWidthSelection, true);
    }
    TextMarks marks;
    marks.append(anchor, position, underlined);
    marks.append(anchor, position, emboldened);
    QCOMPARE(marks.removeTouching(10, 20, underlined), removed);
    QCOMPARE(marks.size(), removed ? 1 : 2);
    QCOMPARE(TextMarks::touches(anchor, position, 10, 20), removed);
}

void TestTextMarks::endBefore()
{
    QTextDocument document(QStringLiteral("alpha beta gamma"));
    FollowedMarks followed(&document);
    followed.marks.setSelections({markOf(&document, 0, 16), markOf(&document, 12, 0), markOf(&document, 0, 5),
                 markOf(&document, 11, 16), markOf(&document, 2, 16), markOf(&document, 1, 11), markOf(&document, 1, 13)});
    QVERIFY(!followed.marks.endBefore(-2, -1));
    edit(&document, 0, 0, QStringLiteral("an "));
    QVERIFY(followed.marks.endBefore(14, 19));
    // Those that run into the stretch end before its end; one that ends
    // where it starts does not grow over it.
    QCOMPARE(described(followed.list()),
             (QStringList{"3>18", "15>3", "3>8", "14>19", "5>18", "4>14", "4>18"}));
    QVERIFY(!followed.marks.endBefore(14, 19));
    QVERIFY(!followed.marks.endBefore(3, 5));
    // The cut marks are found where they start, as before.
    QVERIFY(followed.marks.removeStartingWithin(5, 5));
    QCOMPARE(described(followed.list()), (QStringList{"3>18", "15>3", "3>8", "14>19", "4>14", "4>18"}));
}

// Marks of a check of a stretch before the marks there are (Check Spelling
// of a selection): the later marks are still found by where they start,
// and drawn where they are.
void TestTextMarks::batchBeforeExistingMarks()
{
    QTextDocument document(QStringLiteral("alpha beta gamma delta epsilon"));
    TextMarks marks;
    marks.append({{17, 22, underline()}, {23, 30, underline()}});
    marks.append({{0, 5, bold()}, {6, 10, bold()}});
    QCOMPARE(described(marks.selectionsTouching(&document, 17, 22)), QStringList{"17>22"});
    QCOMPARE(described(marks.selectionsTouching(&document, 0, 30)),
             (QStringList{"17>22", "23>30", "0>5*", "6>10*"}));
    QVERIFY(marks.removeStartingWithin(23, 23));
    QVERIFY(marks.removeStartingWithin(17, 17));
    QCOMPARE(described(marks.selections(&document)), (QStringList{"0>5*", "6>10*"}));
}

// The view's cursors are taken for the marks they cover exactly: not one of
// another document, one a character short, or one made the other way round.
void TestTextMarks::shownCursorsTakenOnlyWhereTheyFit()
{
    QTextDocument document(QStringLiteral("alpha beta gamma delta"));
    QTextDocument other(document.toPlainText());
    TextMarks marks;
    marks.setSelections({markOf(&document, 0, 5), markOf(&document, 6, 10, bold()),
                         markOf(&document, 11, 16), markOf(&document, 22, 17)});
    const QList<QTextEdit::ExtraSelection> shown = {
        markOf(&document, 0, 5, bold()), markOf(&document, 6, 9), markOf(&other, 11, 16),
        markOf(&document, 17, 22)};
    const QList<QTextEdit::ExtraSelection> selections = marks.selectionsTouching(&document, 0, 22, shown);
    QCOMPARE(described(selections), (QStringList{"0>5", "6>10*", "11>16", "22>17"}));
    for (const QTextEdit::ExtraSelection &selection : selections)
        QCOMPARE(selection.cursor.document(), &document);
}

// A run of edits, removals and additions in a text of many marks, the
// marks against the same done to a plain list by walking it whole.
void TestTextMarks::randomEditsAgreeWithTheList()
{
    QTextDocument document(QStringLiteral("word ").repeated(400));
    QRandomGenerator random(7);
    QList<QTextEdit::ExtraSelection> list;
    for (int i = 0; i < 300; ++i) {
        const int start = random.bounded(1990);
        const int end = start + random.bounded(1, 10);
        list << (random.bounded(2) ? markOf(&document, start, end) : markOf(&document, end, start));
    }
    FollowedMarks followed(&document);
    followed.marks.setSelections(list);
    for (int step = 0; step < 500; ++step) {
        const int length = document.characterCount() - 1;
        const int at = random.bounded(length + 1);
        const int removed = random.bounded(qMin(20, length - at) + 1);
        edit(&document, at, removed, QStringLiteral("ab\ncd ").left(random.bounded(7)));
        // A mark the edit emptied is gone.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const QTextEdit::ExtraSelection &mark) { return !mark.cursor.hasSelection(); }),
                   list.end());
        const int from = random.bounded(document.characterCount());
        const int to = from + random.bounded(12);
        const QList<QTextEdit::ExtraSelection> kept = withoutStartsWithin(list, from, to);
        QCOMPARE(followed.marks.removeStartingWithin(from, to), kept.size() != list.size());
        list = kept;
        const int start = random.bounded(document.characterCount());
        const QTextEdit::ExtraSelection added
            = markOf(&document, start, qMin(start + 3, document.characterCount() - 1));
        bool present = false;
        for (const QTextEdit::ExtraSelection &mark : qAsConst(list)) {
            present = present
                      || (mark.cursor.anchor() == added.cursor.anchor()
                          && mark.cursor.position() == added.cursor.position() && mark.format == added.format);
        }
        const bool keeps = !present && added.cursor.hasSelection();
        QCOMPARE(followed.marks.add(added.cursor, added.format), keeps);
        if (keeps)
            list << added;
        QCOMPARE(described(followed.list()), described(list));
    }
}

TESSORA_TEST(TestTextMarks)
#include "tst_textmarks.moc"
