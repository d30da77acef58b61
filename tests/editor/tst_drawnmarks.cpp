#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// The editor draws the red spell-check underline of its marks itself. What
// it draws is held against what Qt draws for the same marks given to a
// bare QPlainTextEdit as extra selections, pixel for pixel; and what the
// screen shows after the marks or the text change, against a fresh drawing.
class TestDrawnMarks : public QObject
{
    Q_OBJECT

private slots:
    void drawnAsQtDrawsThem_data();
    void drawnAsQtDrawsThem();
    void screenFollowsTheMarks_data();
    void screenFollowsTheMarks();
    void underlineFollowsTheFont_data();
    void underlineFollowsTheFont();
};

namespace {

// A QPlainTextEdit whose viewport can be placed where the editor's is,
// right of its line-number margin.
class BareView : public QPlainTextEdit
{
public:
    using QPlainTextEdit::setViewportMargins;
};

QTextCharFormat misspelled()
{
    QTextCharFormat format;
    format.setUnderlineColor(QColor(QStringLiteral("red")));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    return format;
}

QTextCharFormat highlighted()
{
    QTextCharFormat format;
    format.setBackground(Qt::yellow);
    return format;
}

// "s:word" marks every occurrence of the word as misspelled, "h:word" as
// highlighted; "s:from-to" and "h:from-to" mark that range. In the order
// listed, each word's occurrences in the order of the text.
QVector<QPair<TextRange, QTextCharFormat>> marksOf(const QString &text, const QStringList &entries)
{
    QVector<QPair<TextRange, QTextCharFormat>> marks;
    const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    for (const QString &entry : entries) {
        const QTextCharFormat format = entry.startsWith(QLatin1String("h:")) ? highlighted() : misspelled();
        const QString what = entry.mid(2);
        const QRegularExpressionMatch numbers = range.match(what);
        if (numbers.hasMatch()) {
            marks.append({{numbers.captured(1).toInt(), numbers.captured(2).toInt()}, format});
            continue;
        }
        const QRegularExpression word(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(what)
                                      + QStringLiteral("(?!\\w)"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch found = it.next();
            marks.append({{int(found.capturedStart()), int(found.capturedEnd())}, format});
        }
    }
    return marks;
}

QList<QTextEdit::ExtraSelection> selectionsOf(QTextDocument *document,
                                               const QVector<QPair<TextRange, QTextCharFormat>> &marks)
{
    QList<QTextEdit::ExtraSelection> selections;
    for (const auto &mark : marks) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document);
        selection.cursor.setPosition(mark.first.from);
        selection.cursor.setPosition(mark.first.to, QTextCursor::KeepAnchor);
        selection.format = mark.second;
        selections << selection;
    }
    return selections;
}

// The first pixel where `a` and `b` differ, with its two colours; empty
// when they are the same.
QString firstDifference(const QImage &a, const QImage &b, const std::function<bool(QPoint)> &allowed = {})
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && !(allowed && allowed(QPoint(x, y)))) {
                return QStringLiteral("at %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name());
            }
        }
    }
    return QString();
}

QImage drawn(QPlainTextEdit &view)
{
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The view's viewport painted for `part` of it only, as when a part of it
// is exposed or updated.
QImage drawnPart(QPlainTextEdit &view, const QRect &part)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    view.viewport()->render(&image, part.topLeft(), QRegion(part));
    return image;
}

// How many pixels of `image` are more red than anything else.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) < 160 && qBlue(pixel) < 160;
        }
    }
    return count;
}

} // namespace

void TestDrawnMarks::drawnAsQtDrawsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pointSize");
    // The view scrolled down by this many lines, across by this many pixels.
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("across");
    // The user's selection, none when both are 0.
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");

    const QString lines = QStringLiteral("the qiuck brwon fox jumsp over teh lazy dgo, a gypsy jgqyp\n").repeated(6);
    const QStringList slips{"s:qiuck", "s:brwon", "s:jumsp", "s:teh", "s:dgo", "s:gypsy", "s:jgqyp"};
    QTest::newRow("words on short lines") << lines << slips << true << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("a larger font") << lines << slips << true << 500 << 24 << 0 << 0 << 0 << 0;
    QTest::newRow("a smaller font") << lines << slips << true << 500 << 7 << 0 << 0 << 0 << 0;
    const QString paragraph = QStringLiteral("a wrapped paragraph of qyuick words that jumsp from line to lien ")
                                  .repeated(8);
    QTest::newRow("wrapped lines") << paragraph << QStringList{"s:qyuick", "s:jumsp", "s:lien", "s:line"} << true
                                   << 260 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("a word broken over lines") << QStringLiteral("short ") + QString(90, QLatin1Char('g'))
                                                     + QStringLiteral(" end")
                                              << QStringList{"s:6-96", "s:short"} << true << 200 << 10 << 0
                                              << 0 << 0 << 0;
    QTest::newRow("scrolled down") << lines.repeated(10) << slips << true << 500 << 10 << 25 << 0 << 0 << 0;
    QTest::newRow("scrolled across, not wrapped") << lines << slips << false << 260 << 10 << 0 << 37 << 0 << 0;
    QTest::newRow("a selection over some marks") << lines << slips << true << 500 << 10 << 0 << 0 << 7 << 150;
    QTest::newRow("a highlight made before a mark") << lines << QStringList{"h:0-20", "s:qiuck", "h:brwon", "s:brwon"}
                                                    << true << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("a highlight made after a mark") << lines << QStringList{"s:qiuck", "s:brwon", "h:0-20"} << true
                                                   << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("accents, a tab, ligatures")
        << QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9 w\u00f6rds\tafter a tab, \ufb01nal \ufb02ow, "
                          "\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\n")
        << QStringList{"s:\u00dcn\u00efc\u00f6d\u00e9", "s:after", "s:\ufb01nal", "s:\ufb02ow",
                       "s:\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"}
        << true << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("right to left")
        << QStringLiteral("\u05e2\u05d1\u05e8\u05d9\u05ea \u05e9\u05d2\u05d9\u05d0\u05d4 and more\n")
        << QStringList{"s:\u05e9\u05d2\u05d9\u05d0\u05d4", "s:\u05e2\u05d1\u05e8\u05d9\u05ea", "s:more"}
        << true << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("right-to-left words in a left-to-right line")
        << QStringLiteral("some \u05e9\u05d2\u05d9\u05d0\u05d4 and \u0639\u0631\u0628\u064a words\n")
        << QStringList{"s:\u05e9\u05d2\u05d9\u05d0\u05d4", "s:\u0639\u0631\u0628\u064a", "s:words"} << true << 500
        << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("Han") << QStringLiteral("some \u4e2d\u6587\u5b57 text\n")
                         << QStringList{"s:\u4e2d\u6587\u5b57", "s:text"} << true << 500 << 10 << 0 << 0 << 0 << 0;
    // Marks that end or start between a letter and its accent, which are
    // drawn as one: Qt outlines a share of the pair.
    const QString accents = QStringLiteral("a cafe\u0301 and nai\u0308ve au lait\n");
    QTest::newRow("marks ending inside a letter and its accent")
        << accents << QStringList{"s:2-6", "s:12-15"} << true << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("marks starting inside a letter and its accent")
        << accents << QStringList{"s:6-11", "s:15-18"} << true << 500 << 10 << 0 << 0 << 0 << 0;
    // Lines wrap after a space, which Qt leaves out of a mark's outline; a
    // line the mark runs across is outlined as it lies, off whole pixels.
    QTest::newRow("marks across soft wraps") << paragraph << QStringList{"s:20-70", "s:100-140", "s:180-250", "s:450-520"}
                                             << true << 260 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("a mark over white space at a paragraph's end")
        << QStringLiteral("word   \nnext  \nlast") << QStringList{"s:2-7", "s:9-17"} << true << 500 << 10 << 0
        << 0 << 0 << 0;
    // A line too long to lay out is shown in pieces: the second piece starts
    // a line of its own, after a break at pieceLength.
    const int piece = QarnBasicTextEdit::pieceLength;
    QTest::newRow("a mark across the break between two pieces")
        << QString(100010, QLatin1Char('g')) << QStringList{QStringLiteral("s:%1-%2").arg(piece - 5).arg(piece + 6)}
        << false << 500 << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("a mark of no text beside a mark") << lines << QStringList{"s:4-4", "s:qiuck", "s:9-10"} << true
                                                     << 500 << 10 << 0 << 0 << 0 << 0;
}

// Every pixel the same, with the text drawn in no colour so that only the
// marks show, and with the text drawn: where a mark and the text meet (a
// descender in the underline), the text is drawn over the underline, as Qt
// draws it; elsewhere Qt's own extra selections only leave out bits of
// glyphs that reach left of their line, which the editor draws.
void TestDrawnMarks::drawnAsQtDrawsThem()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    QFETCH(bool, wrapped);
    QFETCH(int, width);
    QFETCH(int, pointSize);
    QFETCH(int, down);
    QFETCH(int, across);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);

    QarnBasicTextEdit editor;
    BareView bare;
    QFont font = editor.font();
    font.setPointSize(pointSize);
    const auto marked = marksOf(text, marks);
    for (QPlainTextEdit *view : {static_cast<QPlainTextEdit *>(&editor), static_cast<QPlainTextEdit *>(&bare)}) {
        view->setFont(font);
        view->resize(width, 260);
        view->setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        view->setCursorWidth(0);
    }
    editor.setDocumentText(text);
    // In the same paragraphs: a line too long is shown in pieces.
    bare.setPlainText(editor.document()->toPlainText());
    bare.setViewportMargins(editor.lineReferenceAreaWidth(), 0, 0, 0);
    editor.setMarkSelections(selectionsOf(editor.document(), marked));
    const QList<QTextEdit::ExtraSelection> selections = selectionsOf(bare.document(), marked);
    bare.setExtraSelections(selections);
    for (QPlainTextEdit *view : {static_cast<QPlainTextEdit *>(&editor), static_cast<QPlainTextEdit *>(&bare)}) {
        if (selectFrom != selectTo) {
            QTextCursor selection(view->document());
            selection.setPosition(selectFrom);
            selection.setPosition(selectTo, QTextCursor::KeepAnchor);
            view->setTextCursor(selection);
        }
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->verticalScrollBar()->setValue(down);
        view->horizontalScrollBar()->setValue(across);
    }
    QCoreApplication::processEvents();
    QCOMPARE(editor.blockCount(), bare.blockCount());
    QCOMPARE(editor.viewport()->size(), bare.viewport()->size());
    QCOMPARE(editor.verticalScrollBar()->value(), down);
    QCOMPARE(editor.horizontalScrollBar()->value(), across);
    QCOMPARE(bare.horizontalScrollBar()->value(), across);
    // The editor's paint drew the underlines, not Qt.
    QVERIFY(editor.QPlainTextEdit::extraSelections().size() < marked.size());

    const auto showText = [&](bool shown) {
        for (QPlainTextEdit *view : {static_cast<QPlainTextEdit *>(&editor), static_cast<QPlainTextEdit *>(&bare)}) {
            QPalette palette;
            if (!shown) {
                palette.setColor(QPalette::Text, Qt::transparent);
                palette.setColor(QPalette::HighlightedText, Qt::transparent);
            }
            view->setPalette(palette);
        }
    };
    const QImage withText = drawn(editor);
    const QImage qtWithText = drawn(bare);
    showText(false);
    const QImage marksOnly = drawn(editor);
    const QImage qtMarksOnly = drawn(bare);
    QVERIFY(redPixels(qtMarksOnly) > 0);
    QCOMPARE(firstDifference(marksOnly, qtMarksOnly), QString());
    // A paint of a band of the view, from the middle of a line to the top
    // of the next, and one of a corner: the underlines of the lines it
    // reaches, as Qt draws them there.
    const int lineHeight = editor.fontMetrics().height();
    QVector<QRect> parts{QRect(10, 5 * lineHeight / 2, marksOnly.width() / 2, 3 * lineHeight)};
    for (int line = 0; line < 8; ++line)
        parts << QRect(0, line * lineHeight + lineHeight / 2, marksOnly.width(), lineHeight / 2 + 2);
    for (const QRect &part : qAsConst(parts))
        QCOMPARE(firstDifference(drawnPart(editor, part), drawnPart(bare, part)), QString());

    bare.setExtraSelections({});
    const QImage qtNoMarks = drawn(bare);
    showText(true);
    const QImage qtUnmarked = drawn(bare);
    const auto leftOutByQt = [&](QPoint at) {
        return qtMarksOnly.pixel(at) == qtNoMarks.pixel(at) && withText.pixel(at) == qtUnmarked.pixel(at);
    };
    QCOMPARE(firstDifference(withText, qtWithText, leftOutByQt), QString());
}

void TestDrawnMarks::screenFollowsTheMarks_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a mark added") << "add";
    QTest::newRow("a mark taken out") << "remove";
    QTest::newRow("every mark taken out") << "clear";
    QTest::newRow("held back and let go") << "hold";
    QTest::newRow("a key typed before the marks") << "type";
    QTest::newRow("a line taken out above the marks") << "join";
    QTest::newRow("scrolled down and back") << "scroll";
    QTest::newRow("the font made larger") << "font";
    QTest::newRow("the view made narrower") << "narrower";
    QTest::newRow("the marks given another colour") << "colour";
}

// After each change, once the events it queued are handled, the screen
// shows what the view draws afresh: no underline left where its mark went,
// none missing where one came.
void TestDrawnMarks::screenFollowsTheMarks()
{
    QFETCH(QString, change);
    QarnBasicTextEdit editor;
    editor.resize(500, 300);
    editor.setCursorWidth(0);
    const QString text = QStringLiteral("the qiuck brwon fox jumsp over teh lazy dgo\n").repeated(40);
    editor.setDocumentText(text);
    editor.setMarkSelections(selectionsOf(editor.document(), marksOf(text, {"s:qiuck", "s:teh"})));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCoreApplication::processEvents();
    const auto screen = [&editor] {
        QWidget *viewport = editor.viewport();
        const QPoint at = viewport->mapTo(&editor, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(editor.winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const int before = redPixels(screen());
    QVERIFY(before > 0);

    if (change == QLatin1String("add")) {
        editor.marks().append(16, 19, misspelled());
        editor.showMarksSoon();
    } else if (change == QLatin1String("remove")) {
        editor.marks().removeStartingWithin(44, 50);
        editor.showMarksSoon();
    } else if (change == QLatin1String("clear")) {
        editor.setMarkSelections({});
    } else if (change == QLatin1String("hold")) {
        editor.holdMarksOffScreen(true);
        QCoreApplication::processEvents();
        QCOMPARE(firstDifference(screen(), drawn(editor)), QString());
        QCOMPARE(redPixels(screen()), 0);
        editor.holdMarksOffScreen(false);
    } else if (change == QLatin1String("type")) {
        QTextCursor cursor(editor.document());
        editor.replaceSelection(cursor, QStringLiteral("xyz "));
    } else if (change == QLatin1String("join")) {
        QTextCursor cursor(editor.document());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        editor.replaceSelection(cursor, QString());
    } else if (change == QLatin1String("scroll")) {
        editor.verticalScrollBar()->setValue(20);
        QCoreApplication::processEvents();
        QCOMPARE(firstDifference(screen(), drawn(editor)), QString());
        editor.verticalScrollBar()->setValue(1);
    } else if (change == QLatin1String("font")) {
        QFont font = editor.font();
        font.setPointSize(font.pointSize() + 6);
        editor.setFont(font);
    } else if (change == QLatin1String("narrower")) {
        editor.resize(200, 300);
    } else if (change == QLatin1String("colour")) {
        auto darker = marksOf(text, {"s:qiuck", "s:teh"});
        for (auto &mark : darker)
            mark.second.setUnderlineColor(QColor(255, 90, 40));
        editor.setMarkSelections(selectionsOf(editor.document(), darker));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage shown = screen();
    QCOMPARE(firstDifference(shown, drawn(editor)), QString());
    // And what a view given the same text and marks afresh draws.
    QarnBasicTextEdit fresh;
    fresh.resize(editor.size());
    fresh.setCursorWidth(0);
    fresh.setFont(editor.font());
    fresh.setDocumentText(editor.joinedText());
    fresh.marks().append(editor.marks().marksTouching(0, editor.document()->characterCount()));
    fresh.showMarksSoon();
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.verticalScrollBar()->setValue(editor.verticalScrollBar()->value());
    QCoreApplication::processEvents();
    QCOMPARE(firstDifference(shown, drawn(fresh)), QString());
    const int after = redPixels(shown);
    if (change == QLatin1String("add"))
        QVERIFY(after > before);
    else if (change == QLatin1String("remove"))
        QVERIFY(after > 0 && after < before);
    else if (change == QLatin1String("clear"))
        QCOMPARE(after, 0);
    else
        QVERIFY(after > 0);
}

void TestDrawnMarks::underlineFollowsTheFont_data()
{
    QTest::addColumn<int>("lines");
    // The point size of the font the marks are first drawn in, then of the
    // one they are drawn in after: Qt's underline is thicker and deeper in
    // a large font.
    QTest::addColumn<int>("firstSize");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("larger, the text wholly on screen") << 1 << 10 << 36;
    QTest::newRow("smaller, the text wholly on screen") << 1 << 36 << 10;
    QTest::newRow("larger, the text past the screen") << 40 << 10 << 36;
}

// The marks drawn once, then the font changed: the underline is the new
// font's, as Qt draws it, also where the same lines stay on screen.
void TestDrawnMarks::underlineFollowsTheFont()
{
    QFETCH(int, lines);
    QFETCH(int, firstSize);
    QFETCH(int, pointSize);
    QarnBasicTextEdit editor;
    BareView bare;
    const QString text = QStringLiteral("the qiuck brwon fox jumsp over teh lazy dgo\n").repeated(lines);
    const auto marked = marksOf(text, {"s:qiuck", "s:teh"});
    editor.setDocumentText(text);
    bare.setPlainText(text);
    editor.setMarkSelections(selectionsOf(editor.document(), marked));
    bare.setExtraSelections(selectionsOf(bare.document(), marked));
    QPalette marksOnly;
    marksOnly.setColor(QPalette::Text, Qt::transparent);
    QFont font = editor.font();
    for (int size : {firstSize, pointSize}) {
        font.setPointSize(size);
        for (QPlainTextEdit *view : {static_cast<QPlainTextEdit *>(&editor), static_cast<QPlainTextEdit *>(&bare)}) {
            view->setFont(font);
            if (view->isVisible())
                continue;
            view->resize(500, 400);
            view->setCursorWidth(0);
            view->setPalette(marksOnly);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        bare.setViewportMargins(editor.lineReferenceAreaWidth(), 0, 0, 0);
        QCoreApplication::processEvents();
        const QImage qt = drawn(bare);
        QVERIFY(redPixels(qt) > 0);
        QCOMPARE(firstDifference(drawn(editor), qt), QString());
    }
}

TESSORA_TEST(TestDrawnMarks)
#include "tst_drawnmarks.moc"
