#include "editrun.h"
#include "markdisplay.h"
#include "textchange.h"
#include "testregistry.h"
#include "textmarks.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <tuple>

using Span = QPair<int, int>;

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
        if (start < from || start >= to)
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

// Marks in chunks of the global row's size: every test runs with chunks of
// one, two and three marks, where nearly every mark is at a chunk's edge,
// of eight, and with the editor's own (0).
TextMarks rowMarks()
{
    QFETCH_GLOBAL(int, chunkSize);
    return chunkSize > 0 ? TextMarks(chunkSize) : TextMarks();
}

// Marks that follow the edits of `document` as the editor makes them.
struct FollowedMarks
{
    explicit FollowedMarks(QTextDocument *document)
        : document(document)
        , marks(rowMarks())
    {
        // A document reports its changes only once it has a layout, as an
        // editor's document always has.
        document->documentLayout();
        QObject::connect(document, &QTextDocument::contentsChange,
                         [this](int from, int removed, int added) {
                             marks.follow(EditRun({TextChange{from, removed, added}}),
                                          this->document->characterCount() - 1);
                         });
    }

    QList<QTextEdit::ExtraSelection> list() const { return MarkDisplay::selectionsOf(document, marks.marks()); }

    QTextDocument *document;
    TextMarks marks;
};

// Marks put through the same steps as a list of text cursors on the same
// text, which the document moves itself: a step of several edits is given to
// the marks at once, as the editor gives them an undo step or a Replace All.
struct CursorTwins
{
    explicit CursorTwins(const QString &text)
        : document(text)
        , marks(rowMarks())
    {
        document.documentLayout();
        QObject::connect(&document, &QTextDocument::contentsChange, [this](int from, int removed, int added) {
            changes.append(TextChange{from, removed, added});
        });
    }

    QTextCursor cursor(int anchor, int position)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        return cursor;
    }

    // Edits as [at, removed, inserted] in turn, as one step. With
    // `pastTheEnd`, a last edit that takes in the end of the text is reported
    // as one character longer on both sides, as the document may report it.
    void step(const QVector<std::tuple<int, int, QString>> &edits, bool pastTheEnd = false)
    {
        changes.clear();
        for (const auto &edit : edits) {
            const int length = document.characterCount() - 1;
            const int at = qBound(0, std::get<0>(edit), length);
            QTextCursor cursor = this->cursor(at, qMin(length, at + std::get<1>(edit)));
            cursor.insertText(std::get<2>(edit));
        }
        // Edits that neither take text out nor put any in report nothing.
        if (pastTheEnd && !changes.isEmpty()
            && changes.last().from + changes.last().added == document.characterCount() - 1) {
            ++changes.last().removed;
            ++changes.last().added;
        }
        marks.follow(EditRun(changes), document.characterCount() - 1);
        // A text cursor an edit emptied stays, though it marks nothing.
        twins.erase(std::remove_if(twins.begin(), twins.end(),
                                   [](const QTextEdit::ExtraSelection &twin) {
                                       return !twin.cursor.hasSelection()
                                              && !twin.format.boolProperty(QTextFormat::FullWidthSelection);
                                   }),
                    twins.end());
    }

    void removeStartingWithin(const QVector<TextRange> &ranges)
    {
        removeTwins([&ranges](const QTextEdit::ExtraSelection &twin) {
            const int start = twin.cursor.selectionStart();
            return std::any_of(ranges.cbegin(), ranges.cend(),
                               [start](const TextRange &s) { return start >= s.from && start < s.to; });
        });
        if (ranges.size() == 1)
            QCOMPARE(marks.removeStartingWithin(ranges.first().from, ranges.first().to), changed);
        else
            marks.removeStartingWithin(ranges);
    }

    void removeTouching(const QVector<TextRange> &ranges, const QTextCharFormat &format)
    {
        removeTwins([&ranges, &format](const QTextEdit::ExtraSelection &twin) {
            const int start = twin.cursor.selectionStart();
            const int end = twin.cursor.selectionEnd();
            return twin.format == format && std::any_of(ranges.cbegin(), ranges.cend(), [=](const TextRange &s) {
                       return (start >= s.from && start < s.to) || (start < s.from && end > s.from);
                   });
        });
        const bool removed = ranges.size() == 1
                                 ? marks.removeTouching(ranges.first().from, ranges.first().to, format)
                                 : marks.removeTouching(ranges, format);
        QCOMPARE(removed, changed);
    }

    // One mark, or several in one batch.
    void append(const QVector<TextMarks::Mark> &added)
    {
        for (const TextMarks::Mark &mark : added) {
            QTextEdit::ExtraSelection twin;
            twin.cursor = cursor(mark.anchor, mark.position);
            twin.format = mark.format;
            if (twin.cursor.hasSelection() || twin.format.boolProperty(QTextFormat::FullWidthSelection))
                twins.append(twin);
        }
        if (added.size() == 1)
            marks.append(added.first().anchor, added.first().position, added.first().format);
        else
            marks.append(added);
    }

    template<typename Predicate>
    void removeTwins(Predicate drop)
    {
        const int before = twins.size();
        twins.erase(std::remove_if(twins.begin(), twins.end(), drop), twins.end());
        changed = twins.size() != before;
    }

    QTextDocument document;
    TextMarks marks;
    QList<QTextEdit::ExtraSelection> twins;
    QVector<TextChange> changes;
    bool changed = false;
};

} // namespace

// The marks of an editor kept as positions, checked against walks over a
// list of text cursors, which the document moves itself, after the text has
// changed under them.
class TestTextMarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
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
    void chunkEdges_data();
    void chunkEdges();
    void randomStepsAgreeWithCursors_data();
    void randomStepsAgreeWithCursors();
};

void TestTextMarks::initTestCase_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::newRow("one mark a chunk") << 1;
    QTest::newRow("two marks a chunk") << 2;
    QTest::newRow("three marks a chunk") << 3;
    // Small enough for chunks thinned out to be joined.
    QTest::newRow("eight marks a chunk") << 8;
    QTest::newRow("the editor's chunks") << 0;
}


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
    QTest::newRow("nothing changed") << words << 0 << 0 << QString() << 11 << 17;
    QTest::newRow("text put in front") << words << 0 << 0 << QStringLiteral("xyz ") << 15 << 21;
    QTest::newRow("text put in between") << words << 11 << 0 << QStringLiteral("more ") << 16 << 22;
    QTest::newRow("text put at a mark's end") << words << 16 << 0 << QStringLiteral("s") << 11 << 18;
    QTest::newRow("text taken from between") << words << 10 << 7 << QString() << 10 << 16;
    // Beta, gamma and delta all shrink to offset 6.
    QTest::newRow("marked words taken out") << words << 6 << 17 << QString() << 6 << 7;
    QTest::newRow("all drawn to one place") << words << 0 << 31 << QString() << 0 << 1;
    QTest::newRow("a wide range") << words << 5 << 1 << QStringLiteral("\n\n") << 0 << 41;
    QTest::newRow("backward selections") << QVector<Span>{{10, 6}, {5, 0}, {30, 23}} << 0 << 0
                                         << QStringLiteral("ab") << 8 << 10;
    QTest::newRow("two marks from one place") << QVector<Span>{{6, 10}, {6, 16}, {0, 5}} << 6 << 0
                                              << QStringLiteral("x") << 7 << 8;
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
    followed.marks.setMarks(MarkDisplay::marksOf(list));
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
    followed.marks.setMarks(MarkDisplay::marksOf({markOf(&document, 6, 10)}));
    QVERIFY(!followed.marks.add(markOf(&document, 6, 10).cursor, underline()));
    QVERIFY(!followed.marks.add(QTextCursor(), underline()));
    // The same range in another format, or made the other way round, is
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
    followed.marks.setMarks(MarkDisplay::marksOf({markOf(&document, 6, 10), markOf(&document, 10, 6, bold()),
                                                  markOf(&document, 3, 3), markOf(&document, 8, 8, line),
                                                  markOf(&document, 0, 7)}));
    QCOMPARE(described(followed.list()), (QStringList{"6>10", "10>6*", "8>8", "0>7"}));
    QVERIFY(!followed.marks.add(markOf(&document, 2, 2).cursor, underline()));
    edit(&document, 6, 4, QString());
    QCOMPARE(described(followed.list()), (QStringList{"6>6", "0>6"}));
    QCOMPARE(followed.marks.size(), 2);
}

// A mark that runs forwards into the range from before it is cut short;
// others stay as they are.
void TestTextMarks::removeTouching_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("removed");
    // The range is from 10 up to before 20.
    QTest::newRow("ends before it") << 5 << 9 << false;
    QTest::newRow("ends at its start") << 5 << 10 << false;
    QTest::newRow("ends at its start, made backwards") << 10 << 5 << false;
    QTest::newRow("runs into it") << 5 << 11 << true;
    QTest::newRow("runs into it, made backwards") << 11 << 5 << true;
    QTest::newRow("runs over it") << 5 << 25 << true;
    QTest::newRow("starts at its start") << 10 << 12 << true;
    // Only a mark of a whole line is kept empty.
    QTest::newRow("empty, at its start") << 10 << 10 << true;
    QTest::newRow("empty, before its last character") << 19 << 19 << true;
    QTest::newRow("starts at its last character") << 19 << 24 << true;
    QTest::newRow("empty, at its end") << 20 << 20 << false;
    QTest::newRow("starts at its end") << 20 << 24 << false;
}

// A mark in the format given goes when it overlaps the range or starts
// within it; one that only meets it at either end stays, as do marks in another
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
    TextMarks marks(rowMarks());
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
    followed.marks.setMarks(MarkDisplay::marksOf({markOf(&document, 0, 16), markOf(&document, 12, 0),
                                                  markOf(&document, 0, 5), markOf(&document, 11, 16),
                                                  markOf(&document, 2, 16), markOf(&document, 1, 11),
                                                  markOf(&document, 1, 13)}));
    QVERIFY(!followed.marks.endBefore(-2, -1));
    edit(&document, 0, 0, QStringLiteral("an "));
    QVERIFY(followed.marks.endBefore(14, 19));
    // Those that run into the range now end before its end; one that ends
    // where it starts does not grow over it.
    QCOMPARE(described(followed.list()),
             (QStringList{"3>18", "15>3", "3>8", "14>19", "5>18", "4>14", "4>18"}));
    QVERIFY(!followed.marks.endBefore(14, 19));
    QVERIFY(!followed.marks.endBefore(3, 5));
    // The cut marks are found where they start, as before.
    QVERIFY(followed.marks.removeStartingWithin(5, 6));
    QCOMPARE(described(followed.list()), (QStringList{"3>18", "15>3", "3>8", "14>19", "4>14", "4>18"}));
}

// Marks from a check of a range that lies before the marks already there
// (Check Spelling of a selection): the later marks are still found by where
// they start, and drawn where they are.
void TestTextMarks::batchBeforeExistingMarks()
{
    QTextDocument document(QStringLiteral("alpha beta gamma delta epsilon"));
    TextMarks marks(rowMarks());
    marks.append({{17, 22, underline()}, {23, 30, underline()}});
    marks.append({{0, 5, bold()}, {6, 10, bold()}});
    QCOMPARE(described(MarkDisplay::selectionsOf(&document, marks.marksTouching(17, 22))), QStringList{"17>22"});
    QCOMPARE(described(MarkDisplay::selectionsOf(&document, marks.marksTouching(0, 30))),
             (QStringList{"17>22", "23>30", "0>5*", "6>10*"}));
    QVERIFY(marks.removeStartingWithin(23, 24));
    QVERIFY(marks.removeStartingWithin(17, 18));
    QCOMPARE(described(MarkDisplay::selectionsOf(&document, marks.marks())), (QStringList{"0>5*", "6>10*"}));
}

// The view's cursors are taken for the marks they cover exactly: not one of
// another document, one a character short, or one made the other way round.
void TestTextMarks::shownCursorsTakenOnlyWhereTheyFit()
{
    QTextDocument document(QStringLiteral("alpha beta gamma delta"));
    QTextDocument other(document.toPlainText());
    TextMarks marks(rowMarks());
    marks.setMarks(MarkDisplay::marksOf({markOf(&document, 0, 5), markOf(&document, 6, 10, bold()),
                                         markOf(&document, 11, 16), markOf(&document, 22, 17)}));
    const QList<QTextEdit::ExtraSelection> shown = {
        markOf(&document, 0, 5, bold()), markOf(&document, 6, 9), markOf(&other, 11, 16),
        markOf(&document, 17, 22)};
    const QList<QTextEdit::ExtraSelection> selections
        = MarkDisplay::selectionsOf(&document, marks.marksTouching(0, 22), shown);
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
    followed.marks.setMarks(MarkDisplay::marksOf(list));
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

namespace {

QTextCharFormat wholeLine()
{
    QTextCharFormat format = bold();
    format.setProperty(QTextFormat::FullWidthSelection, true);
    return format;
}

// The marks as "anchor>position" in list order, each with its format's
// letter.
QStringList tagged(const QList<QTextEdit::ExtraSelection> &marks)
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : marks) {
        const QString format = mark.format == wholeLine() ? QStringLiteral("l")
                               : mark.format == bold()    ? QStringLiteral("b")
                                                          : QStringLiteral("u");
        list << QStringLiteral("%1>%2%3").arg(mark.cursor.anchor()).arg(mark.cursor.position()).arg(format);
    }
    return list;
}

QVector<Span> spans(const QStringList &numbers)
{
    QVector<Span> list;
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        list << Span(numbers.at(i).toInt(), numbers.at(i + 1).toInt());
    return list;
}

QVector<TextRange> ranges(const QStringList &numbers)
{
    QVector<TextRange> list;
    for (const Span &span : spans(numbers))
        list.append({span.first, span.second});
    return list;
}

// Does one step of a row to the marks and their twins: "e at removed text"
// an edit, "E ..." the same reported one character longer where it takes
// in the end of the text; "m at,removed,text;..." several edits as one
// step; "r from to [from to...]" takes out the marks that start within;
// "t from to [...]" those underlined that touch; "a anchor position [...]"
// adds underlined marks, more than one at once.
void doStep(CursorTwins &twins, const QString &step)
{
    QStringList words = step.split(QLatin1Char(' '));
    const QString kind = words.takeFirst();
    if (kind == QLatin1String("e") || kind == QLatin1String("E") || kind == QLatin1String("m")) {
        const QStringList edits = kind != QLatin1String("m")
                                      ? QStringList{words.join(QLatin1Char(','))}
                                      : words.join(QLatin1Char(' ')).split(QLatin1Char(';'));
        QVector<std::tuple<int, int, QString>> list;
        for (const QString &edit : edits) {
            const QStringList parts = edit.split(QLatin1Char(','));
            list.append(std::make_tuple(parts.at(0).toInt(), parts.at(1).toInt(), parts.value(2)));
        }
        twins.step(list, kind == QLatin1String("E"));
    } else if (kind == QLatin1String("r")) {
        twins.removeStartingWithin(ranges(words));
    } else if (kind == QLatin1String("t")) {
        twins.removeTouching(ranges(words), underline());
    } else if (kind == QLatin1String("a")) {
        QVector<TextMarks::Mark> added;
        for (const Span &span : spans(words))
            added.append({span.first, span.second, underline()});
        twins.append(added);
    }
}

} // namespace

void TestTextMarks::chunkEdges_data()
{
    QTest::addColumn<QStringList>("steps");
    // "a b c d e f g h i j": each letter marked (a at 0, b at 2, ...), and
    // a mark from 13 back to 5 that starts between c and d and reaches h. In
    // chunks of two: [a b] [c 5] [d e] [f g] [h i] [j].
    QTest::newRow("text put in at a chunk's first mark") << QStringList{"e 6 0 xx", "e 4 0 y"};
    QTest::newRow("an edit in a chunk's last mark") << QStringList{"e 8 0 xyz", "e 9 1 Q"};
    QTest::newRow("a chunk's marks emptied by an edit") << QStringList{"e 6 4", "e 0 1 A"};
    QTest::newRow("a chunk's marks taken out") << QStringList{"r 6 9", "e 0 0 zz", "r 2 7"};
    QTest::newRow("every mark taken out, then added again")
        << QStringList{"r 0 31", "e 0 0 x", "a 1 2", "a 3 4 5 6 0 1", "e 2 0 yy"};
    QTest::newRow("marks added into a full chunk") << QStringList{"a 7 8", "a 6 7", "a 9 8", "a 6 9", "e 7 0 w"};
    // A batch in order, after the marks that start before the anchor of its
    // first mark but not before where that mark starts.
    QTest::newRow("a batch whose first mark is made backwards")
        << QStringList{"a 18 15 18 19", "e 16 0 xx", "r 15 16"};
    QTest::newRow("a batch among the marks, out of order")
        << QStringList{"a 17 18 1 2 9 10 3 4 19 18", "e 10 1", "a 0 1 0 1"};
    QTest::newRow("the mark that reaches into later chunks")
        << QStringList{"e 12 1 QQ", "t 11 12", "e 5 0 s"};
    QTest::newRow("only the long mark touches") << QStringList{"t 7 8 9 10"};
    QTest::newRow("a step of edits forwards") << QStringList{"m 2,1,X;6,2,YY;14,0,ZZZ", "r 7 8 15 17"};
    QTest::newRow("a step of edits backwards") << QStringList{"m 14,1,ZZ;6,3;2,0,X", "e 3 1"};
    QTest::newRow("edits out of order in one step") << QStringList{"m 10,1,PP;2,4;16,2,R", "a 1 3"};
    QTest::newRow("the end of the text taken out") << QStringList{"e 15 40", "a 14 15", "e 12 99 end"};
    QTest::newRow("the whole text replaced") << QStringList{"e 0 99 new", "e 0 0 old"};
    QTest::newRow("the end told one character longer") << QStringList{"E 9 99 xy", "t 11 12", "E 5 99", "E 0 0 abc", "E 4 0 d"};
}

// Steps at the edges of chunks leave the marks where their twin cursors
// are, in their order, and a change to them counts.
void TestTextMarks::chunkEdges()
{
    QFETCH(QStringList, steps);
    CursorTwins twins(QStringLiteral("a b c d e f g h i j"));
    QVector<TextMarks::Mark> marks;
    for (int i = 0; i < 20; i += 2) {
        marks.append({i, i + 1, underline()});
        if (i == 4)
            marks.append({13, 5, bold()});
    }
    twins.append(marks);
    QCOMPARE(tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marks())), tagged(twins.twins));
    for (const QString &step : qAsConst(steps)) {
        const QStringList before = tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marks()));
        const quint64 revision = twins.marks.revision();
        doStep(twins, step);
        const QStringList after = tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marks()));
        QCOMPARE(after, tagged(twins.twins));
        QCOMPARE(twins.marks.size(), twins.twins.size());
        QVERIFY2(after == before || twins.marks.revision() != revision, qPrintable(step));
    }
}

void TestTextMarks::randomStepsAgreeWithCursors_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("editsPerStep");
    QTest::newRow("one edit a step") << 11 << 1;
    QTest::newRow("up to five edits a step") << 12 << 5;
}

// Random edits, removals and additions in a text of many marks, long ones
// among them, against the list of text cursors; the marks shown for a
// range are those of the list that reach it.
void TestTextMarks::randomStepsAgreeWithCursors()
{
    QFETCH(int, seed);
    QFETCH(int, editsPerStep);
    CursorTwins twins(QStringLiteral("some words\n").repeated(60));
    QRandomGenerator random{quint32(seed)};
    const QTextCharFormat formats[] = {underline(), bold(), wholeLine()};
    const auto randomMarks = [&](int count) {
        QVector<TextMarks::Mark> marks;
        const int length = twins.document.characterCount() - 1;
        for (int i = 0; i < count; ++i) {
            const int start = random.bounded(length + 1);
            const int end = qMin(length, start + random.bounded(random.bounded(8) ? 8 : 40));
            const bool backwards = random.bounded(2);
            marks.append({backwards ? end : start, backwards ? start : end, formats[random.bounded(3)]});
        }
        return marks;
    };
    const auto randomRanges = [&]() {
        QVector<TextRange> list;
        int at = random.bounded(twins.document.characterCount());
        for (int i = random.bounded(1, 6); i > 0; --i) {
            const int to = at + random.bounded(40);
            list.append({at, to});
            at = to + 1 + random.bounded(60);
        }
        return list;
    };
    twins.append(randomMarks(150));
    QStringList before = tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marks()));
    for (int round = 0; round < 150; ++round) {
        const quint64 revision = twins.marks.revision();
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            QVector<std::tuple<int, int, QString>> edits;
            for (int i = random.bounded(1, editsPerStep + 1); i > 0; --i) {
                const int length = twins.document.characterCount() - 1;
                edits.append(std::make_tuple(random.bounded(length + 1), random.bounded(random.bounded(4) ? 6 : 60),
                                             QStringLiteral("xy\nzw ").left(random.bounded(7))));
            }
            twins.step(edits, random.bounded(2));
            break;
        }
        case 2:
            twins.removeStartingWithin(randomRanges());
            break;
        case 3:
            twins.removeTouching(randomRanges(), underline());
            break;
        case 4:
            twins.append(randomMarks(random.bounded(1, 3)));
            break;
        default:
            twins.append(randomMarks(random.bounded(5, 30)));
            break;
        }
        const QStringList after = tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marks()));
        QCOMPARE(after, tagged(twins.twins));
        QCOMPARE(twins.marks.size(), twins.twins.size());
        QVERIFY(after == before || twins.marks.revision() != revision);
        before = after;
        const int from = random.bounded(twins.document.characterCount());
        const int to = from + random.bounded(40);
        QList<QTextEdit::ExtraSelection> reaching;
        for (const QTextEdit::ExtraSelection &twin : qAsConst(twins.twins)) {
            if (twin.cursor.selectionStart() <= to && twin.cursor.selectionEnd() >= from
                && (twin.cursor.hasSelection() || twin.format == wholeLine()))
                reaching << twin;
        }
        QCOMPARE(tagged(MarkDisplay::selectionsOf(&twins.document, twins.marks.marksTouching(from, to))),
                 tagged(reaching));
    }
}

TESSORA_TEST(TestTextMarks)
#include "tst_textmarks.moc"
