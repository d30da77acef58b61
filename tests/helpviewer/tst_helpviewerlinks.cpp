// Links, the pointer over them and the caret corrections after a click.
#include "helpviewertestaccess.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Catches what the viewer hands to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to open() is appended in arrival order, and nothing removes entries except
    // an explicit clear(), so clicks() empties the list before every row.
    QList<QUrl> opened;
public slots:
    // setUrlHandler names this slot by the string "open", so it must stay a slot taking one const
    // QUrl reference, or QDesktopServices cannot find it and no URL is recorded.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// QtTest runs the private slots as test functions, with the _data slots feeding the matching rows,
// and one UrlRecorder member serves every test in the class.
class TestHelpViewerLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clicks_data();
    void clicks();
    void pressStateIsCleared_data();
    void pressStateIsCleared();
    void linkCutOffAtBottomEdge();
    void pointerShape();
    void failureBoxShowsTheTargetAsText();
    void caretAboveClickStopsAtStart();
    void caretAboveClickInGap();
    void ruleLoopsStopAtTheEnds_data();
    void ruleLoopsStopAtTheEnds();
    void otherKeysDoNothing();
    void markerCellIsLeft();

private:
    static QPoint pointOf(TessoraHelpViewer &viewer, int position);
    static void showPage(TessoraHelpViewer &viewer, const QString &html);

    // One instance for the whole test object, registered in initTestCase and unregistered in
    // cleanupTestCase, so its list carries over between tests unless cleared.
    UrlRecorder recorder;
};

// QtTest calls this before any test, so every http, https and file URL the viewer opens lands in
// recorder.opened and no real browser starts; the "browser:" rows in clicks depend on it.
void TestHelpViewerLinks::initTestCase()
{
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
}

// The handlers point at a member of this object, so they are removed for the same three schemes
// before the object and its recorder go away.
void TestHelpViewerLinks::cleanupTestCase()
{
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// The middle of the character that starts at position, in viewport pixels.
QPoint TestHelpViewerLinks::pointOf(TessoraHelpViewer &viewer, int position)
{
    // x is the midpoint of the caret rectangles before and after the character, so the point falls
    // inside the glyph and not on its edge: caret lefts 40 and 48 give x 44; y is the line's
    // vertical centre.
    QTextCursor cursor(viewer.document());
    cursor.setPosition(position);
    const QRect left = viewer.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = viewer.cursorRect(cursor);
    return QPoint((left.left() + right.left()) / 2, left.center().y());
}

void TestHelpViewerLinks::showPage(TessoraHelpViewer &viewer, const QString &html)
{
    // The fixed 500 by 300 size keeps layouts, and pixel points such as the (480, 280) in
    // pointerShape, the same from run to run.
    viewer.setHtml(html);
    viewer.resize(500, 300);
    viewer.show();
    // QVERIFY returns only from this helper, so on failure the caller still runs and then fails on
    // its own checks.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
}

void TestHelpViewerLinks::clicks_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<int>("pressButton");
    // Added to 4, the pressed position, to get the release position.
    QTest::addColumn<int>("releaseOffset"); // characters from the pressed one
    QTest::addColumn<QString>("expected");  // browser:, external:, bookmark: or nothing
    // Empty means the link keeps its href; otherwise the link's nine characters are given this
    // href after the press.
    QTest::addColumn<QString>("relinkTo");  // the pressed link's new href before the release

    const int left = Qt::LeftButton;
    // Web, capitalised web and file schemes go to the recorder; QUrl::toString writes the scheme
    // in lower case, which is why the capitalised rows expect lower-case text.
    QTest::newRow("web") << "http://example.invalid/a" << left << 0
                         << "browser:http://example.invalid/a" << "";
    QTest::newRow("web capitals") << "HTTPS://example.invalid/b" << left << 0
                                  << "browser:https://example.invalid/b" << "";
    QTest::newRow("file") << "FILE:///tmp/x.txt" << left << 0 << "browser:file:///tmp/x.txt" << "";
    // A "name::rest" target goes to externalSignal; the rows show that a name with inner digits
    // qualifies, while one starting with a digit or holding a slash falls through to gotoBookmark.
    QTest::newRow("command") << "cmd::x" << left << 0 << "external:cmd::x" << "";
    QTest::newRow("command with digits") << "go2page::intro" << left << 0
                                         << "external:go2page::intro" << "";
    QTest::newRow("command after digit") << "2go::x" << left << 0 << "bookmark:2go::x" << "";
    QTest::newRow("command not at start") << "a/b::x" << left << 0 << "bookmark:a/b::x" << "";
    // Resource links, as "qrc:" or ":/", produce no signal and no browser call, but the upper-case
    // "QRC:" row goes to gotoBookmark, so this prefix is matched only in lower case.
    QTest::newRow("resource") << "qrc:/help/a.png" << left << 0 << "" << "";
    QTest::newRow("colon resource") << ":/help/a.png" << left << 0 << "" << "";
    QTest::newRow("resource capitals") << "QRC:/a" << left << 0 << "bookmark:QRC:/a" << "";
    QTest::newRow("anchor") << "#top" << left << 0 << "bookmark:#top" << "";
    QTest::newRow("section anchor") << "root/Contents/Intro#top" << left << 0
                                    << "bookmark:root/Contents/Intro#top" << "";
    // Release on position 6, still inside the link, yet nothing fires: the release must land on
    // the same character as the press.
    QTest::newRow("drag within link") << "#top" << left << 2 << "" << "";
    // The right button opens nothing, while the middle button follows a bookmark link like the
    // left one.
    QTest::newRow("right button") << "#top" << int(Qt::RightButton) << 0 << "" << "";
    QTest::newRow("middle button") << "#top" << int(Qt::MiddleButton) << 0 << "bookmark:#top" << "";
    // The href under the release differs from the pressed one, so the click is dropped.
    QTest::newRow("another link under the release") << "#top" << left << 0 << "" << "#other";
}

void TestHelpViewerLinks::clicks()
{
    QFETCH(QString, href);
    QFETCH(int, pressButton);
    QFETCH(int, releaseOffset);
    QFETCH(QString, expected);
    QFETCH(QString, relinkTo);
    // The recorder is shared, so URLs from an earlier row would otherwise be counted here.
    recorder.opened.clear();

    TessoraHelpViewer viewer;
    // "Go " covers positions 0 to 2, so the link text "somewhere" spans 3 to 11 and position 4 is
    // its second letter; the href is HTML-escaped so quotes in a row cannot break the markup.
    showPage(viewer, QStringLiteral("<p>Go <a href=\"%1\">somewhere</a> now</p>").arg(href.toHtmlEscaped()));
    QSignalSpy external(&viewer, &TessoraHelpViewer::externalSignal);
    QSignalSpy bookmark(&viewer, &TessoraHelpViewer::gotoBookmark);

    const auto button = Qt::MouseButton(pressButton);
    QTest::mousePress(viewer.viewport(), button, Qt::NoModifier, pointOf(viewer, 4));
    if (!relinkTo.isEmpty()) {
        // Positions 3 to 12 select exactly the nine link characters; mergeCharFormat keeps their
        // other formatting and replaces only the anchor href.
        QTextCursor link(viewer.document());
        link.setPosition(3);
        link.setPosition(12, QTextCursor::KeepAnchor);
        QTextCharFormat other;
        other.setAnchor(true);
        other.setAnchorHref(relinkTo);
        link.mergeCharFormat(other);
    }
    QTest::mouseRelease(viewer.viewport(), button, Qt::NoModifier,
                        pointOf(viewer, 4 + releaseOffset));

    // All three channels go into one list, so comparing it with a one-item list proves exactly one
    // thing happened, once, and an empty expected value proves nothing happened at all.
    QStringList happened;
    for (const QUrl &url : qAsConst(recorder.opened))
        happened << QStringLiteral("browser:") + url.toString();
    for (const QList<QVariant> &arguments : qAsConst(external))
        happened << QStringLiteral("external:") + arguments.at(0).toString();
    for (const QList<QVariant> &arguments : qAsConst(bookmark))
        happened << QStringLiteral("bookmark:") + arguments.at(0).toString();
    QCOMPARE(happened, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// After any release the press is used up, command links included.
void TestHelpViewerLinks::pressStateIsCleared_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("command") << "cmd::x";
    QTest::newRow("bookmark") << "#top";
    QTest::newRow("web") << "http://example.invalid/";
}

void TestHelpViewerLinks::pressStateIsCleared()
{
    QFETCH(QString, href);
    TessoraHelpViewer viewer;
    // HelpViewerTestAccess reads the press state the viewer keeps between press and release.
    HelpViewerTestAccess access(viewer);
    showPage(viewer, QStringLiteral("<p>Go <a href=\"%1\">somewhere</a> now</p>").arg(href));
    QTest::mousePress(viewer.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(viewer, 4));
    // A press on a link records its href and the character position pressed.
    QCOMPARE(access.pressedAnchor(), href);
    QCOMPARE(access.pressedPosition(), 4);
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(viewer, 4));
    QVERIFY(access.pressedAnchor().isEmpty());
    // -1 is how the test observes that no press is pending.
    QCOMPARE(access.pressedPosition(), -1);
}

// A link whose line is cut off by the bottom edge of the view: the release
// puts the caret in view, which scrolls the page under the pointer, and the
// hit test made after it found another character.
void TestHelpViewerLinks::linkCutOffAtBottomEdge()
{
    TessoraHelpViewer viewer;
    // Forty paragraphs before and after put the link far from both ends of the page, so it can be
    // scrolled to the bottom edge.
    showPage(viewer, QStringLiteral("<p>line</p>").repeated(40)
                         + QStringLiteral("<p>Go <a href=\"#far\">to a place that is described by a link "
                                          "text long enough to wrap over several lines of the "
                                          "view</a> now</p>")
                         + QStringLiteral("<p>line</p>").repeated(40));
    QSignalSpy bookmark(&viewer, &TessoraHelpViewer::gotoBookmark);
    // find selects "to a place"; adding 1 puts the position on its second letter, inside the link.
    const int link = viewer.document()->find(QStringLiteral("to a place")).selectionStart() + 1;
    // Scroll so that only the upper half of the link's first line shows.
    QTextCursor at(viewer.document());
    at.setPosition(link);
    const QRect line = viewer.cursorRect(at);
    QScrollBar *bar = viewer.verticalScrollBar();
    // The new line top becomes viewport height minus half a line: line top 900, viewport 300, line
    // height 20 add 610 to the scroll value, leaving the top at 290 and the bottom 10 pixels out
    // of view.
    bar->setValue(bar->value() + line.top() - viewer.viewport()->height() + line.height() / 2);
    // The rectangle is read again because scrolling moved it.
    const QRect cut = viewer.cursorRect(at);
    // A quarter of the way down the line lies inside the visible half.
    const QPoint point(pointOf(viewer, link).x(), cut.top() + cut.height() / 4);
    // These two checks make sure the setup really produced a line cut by the bottom edge before
    // the click is judged.
    QVERIFY(point.y() < viewer.viewport()->height());
    QVERIFY(cut.bottom() > viewer.viewport()->height());

    QTest::mousePress(viewer.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // Exactly one bookmark, with the link's own href, despite any scroll the release causes.
    QCOMPARE(bookmark.count(), 1);
    QCOMPARE(bookmark.at(0).at(0).toString(), QStringLiteral("#far"));
}

void TestHelpViewerLinks::pointerShape()
{
    TessoraHelpViewer viewer;
    showPage(viewer, QStringLiteral("<p>Go <a href=\"#x\">somewhere</a> now</p>"));
    // Position 5 lies inside "somewhere" and gets the pointing hand; position 1, in "Go", gets the
    // I-beam.
    QTest::mouseMove(viewer.viewport(), pointOf(viewer, 5));
    QCOMPARE(viewer.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewer.viewport(), pointOf(viewer, 1));
    QCOMPARE(viewer.viewport()->cursor().shape(), Qt::IBeamCursor);
    // Empty space to the right of and below the single paragraph must also show the I-beam.
    QTest::mouseMove(viewer.viewport(), QPoint(480, 280));
    QCOMPARE(viewer.viewport()->cursor().shape(), Qt::IBeamCursor);
}

// The href comes from the page: markup in it must show as text.
void TestHelpViewerLinks::failureBoxShowsTheTargetAsText()
{
    TessoraHelpViewer viewer;
    // ModalDriver passes each modal window it finds to the handler; this one must be a
    // QMessageBox, whose text is saved before the box is accepted so the call can return.
    ModalDriver driver;
    QString shown;
    driver.handle([&shown](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        QVERIFY(box);
        shown = box->text();
        box->accept();
    });
    // The target holds both a tag and an entity, so the check can tell whether either is read as
    // markup.
    HelpViewerTestAccess(viewer).showOpenFailure(
        QStringLiteral("http://x/<img src=\"y\">&amp;"));
    // An empty unanswered list shows the handler dealt with every modal window that appeared.
    QVERIFY(driver.unanswered().isEmpty());
    // The ampersand of "&amp;" is escaped again, so the entity shows as literal text instead of
    // being decoded.
    QVERIFY(shown.contains(QStringLiteral("http://x/&lt;img src=&quot;y&quot;&gt;&amp;amp;")));
    QVERIFY(!shown.contains(QStringLiteral("<img")));
    // The message's own wording around the target is still markup.
    QVERIFY(shown.contains(QStringLiteral(" was unsuccessful.</p>")));
}

// A release above the first line, in the document margin, used to loop for
// ever: moving left from position 0 changes nothing.
void TestHelpViewerLinks::caretAboveClickStopsAtStart()
{
    TessoraHelpViewer viewer;
    showPage(viewer, QStringLiteral("<p>first</p><p>second</p>"));
    viewer.moveCursor(QTextCursor::Start);
    // y -20 lies above the viewport, in the margin above the first line; the event is built by
    // hand and passed straight to moveCaretAboveClick.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, -20), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    viewer.moveCaretAboveClick(&release);
    // The caret must stay at 0, and the call must return at all.
    QCOMPARE(viewer.textCursor().position(), 0);
}

void TestHelpViewerLinks::caretAboveClickInGap()
{
    TessoraHelpViewer viewer;
    // The 40 pixel bottom margin leaves an empty gap between the two paragraphs.
    showPage(viewer, QStringLiteral("<p style='margin-bottom:40px'>first</p><p>second</p>"));
    QTextCursor second(viewer.document());
    // "first" occupies 0 to 4 and the block boundary is 5, so 6 is the first character of
    // "second".
    second.setPosition(6);
    viewer.setTextCursor(second);
    // 20 pixels above the second line lands inside the 40 pixel gap.
    const int gapY = viewer.cursorRect().top() - 20;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, gapY), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    viewer.moveCaretAboveClick(&release);
    // A release in the gap puts the caret at 5, the end of "first".
    QCOMPARE(viewer.textCursor().position(), 5);
}

// A page that begins or ends with a rule: the loops end at the document's
// ends.
void TestHelpViewerLinks::ruleLoopsStopAtTheEnds_data()
{
    QTest::addColumn<bool>("ruleFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selection");
    // Without a selection, Left and Up must end at position 0 and Right and Down at the last
    // position; with a selection, both rows expect the whole document selected whatever the key.
    QTest::newRow("first, left") << true << int(Qt::Key_Left) << false;
    QTest::newRow("first, up") << true << int(Qt::Key_Up) << false;
    QTest::newRow("last, right") << false << int(Qt::Key_Right) << false;
    QTest::newRow("last, down") << false << int(Qt::Key_Down) << false;
    QTest::newRow("first, selection") << true << int(Qt::Key_Left) << true;
    QTest::newRow("last, selection") << false << int(Qt::Key_Left) << true;
}

void TestHelpViewerLinks::ruleLoopsStopAtTheEnds()
{
    QFETCH(bool, ruleFirst);
    QFETCH(int, key);
    QFETCH(bool, selection);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    TessoraRTFTagData rule;
    // Only the tag name "hr" is set on the data the viewer looks up for this frame.
    rule.tagName = QStringLiteral("hr");
    // A rule frame that fills the whole root frame, so both document ends
    // lie in it.
    QTextFrameFormat format;
    // The key joins the frame data map to a frame format; merging format into the root frame's
    // format makes the root frame the rule, so both document ends lie inside it.
    const int key0 = viewer.newFrameDataKey(format);
    access.frameElementData().insert(key0, rule);
    QTextFrameFormat rootFormat = access.rootFrame()->frameFormat();
    viewer.mergeFormat(rootFormat, format);
    access.rootFrame()->setFrameFormat(rootFormat);
    QTextCursor cursor(viewer.document());
    cursor.insertText(QStringLiteral("ruled text"));

    // characterCount includes the final paragraph separator: "ruled text" has 10 characters, the
    // count is 11, and last is 10, the final caret position.
    const int last = viewer.document()->characterCount() - 1;
    // One character inside from the end being tested: 1, or last - 1 which is 9.
    cursor.setPosition(ruleFirst ? 1 : last - 1);
    if (selection)
        cursor.setPosition(ruleFirst ? 3 : last - 3, QTextCursor::KeepAnchor);
    viewer.setTextCursor(cursor);
    // Called directly with the key, as after a key press, to apply the correction.
    viewer.keepCaretOutOfRules(key);
    const QTextCursor after = viewer.textCursor();
    if (selection) {
        // The selection must be widened to run from 0 to last, in either direction.
        QCOMPARE(qMin(after.anchor(), after.position()), 0);
        QCOMPARE(qMax(after.anchor(), after.position()), last);
    } else {
        QCOMPARE(after.position(), (key == Qt::Key_Left || key == Qt::Key_Up) ? 0 : last);
    }
}

void TestHelpViewerLinks::otherKeysDoNothing()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    TessoraRTFTagData rule;
    rule.tagName = QStringLiteral("hr");
    QTextFrameFormat rootFormat = access.rootFrame()->frameFormat();
    // The key is written straight into the root frame's format here, without a separate format and
    // merge.
    access.frameElementData().insert(viewer.newFrameDataKey(rootFormat), rule);
    access.rootFrame()->setFrameFormat(rootFormat);
    QTextCursor cursor(viewer.document());
    cursor.insertText(QStringLiteral("ruled"));
    cursor.setPosition(2);
    viewer.setTextCursor(cursor);
    // Home is handled by neither correction, so the caret stays at 2.
    viewer.keepCaretOutOfRules(Qt::Key_Home);
    viewer.keepCaretOutOfMarkers(Qt::Key_Home);
    QCOMPARE(viewer.textCursor().position(), 2);
}

// A click on a list marker leaves the caret at the end of the text before.
void TestHelpViewerLinks::markerCellIsLeft()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // A reference to the cursor held by the access object, so insertions here also move that
    // cursor.
    QTextCursor &cursor = access.buildCursor();
    // "before" fills positions 0 to 5, so 6 is the caret position at its end.
    cursor.insertText(QStringLiteral("before"));
    QTextTableFormat listFormat;
    TessoraRTFTagData list;
    list.tagName = QStringLiteral("ul");
    // The key goes into listFormat before insertTable, so the new table's frame maps to the "ul"
    // data.
    access.frameElementData().insert(viewer.newFrameDataKey(listFormat), list);
    QTextTable *table = cursor.insertTable(1, 2, listFormat);
    // The first cell holds the marker and the second the item text.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("*"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("item"));

    QTextCursor marker = table->cellAt(0, 0).firstCursorPosition();
    // Places the caret after the marker character, inside the marker cell.
    marker.movePosition(QTextCursor::NextCharacter);
    viewer.setTextCursor(marker);
    // Leaving to the left goes to 6, the end of "before".
    viewer.keepCaretOutOfMarkers(Qt::Key_Left);
    QCOMPARE(viewer.textCursor().position(), 6);

    viewer.setTextCursor(marker);
    viewer.keepCaretOutOfMarkers(Qt::Key_Right);
    // Leaving to the right goes to the first position of the item cell.
    QCOMPARE(viewer.textCursor().position(), table->cellAt(0, 1).firstPosition());
}

TESSORA_TEST(TestHelpViewerLinks)
#include "tst_helpviewerlinks.moc"
