#include "helpwindowtestaccess.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QScrollBar>
#include <QtTest>

// Moving between pages: contents clicks, next and previous page, the
// Contents action, links and index entries, and the window history.
class TestHelpNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nextPageWalksPreOrder();
    void previousPageWalksBack();
    void previousPageAtTopDoesNothing();
    void itemWithoutSectionIgnored();
    void pageActionsFollowVisibleRows();
    void contentsAction();
    void followAddress_data();
    void followAddress();
    void linkClickReachesAnchor();
    void indexEntryShowsAnchor();
    void signalsRelayed();
    void pointerOverIndexItems();
    void historyBackAndForward();
    void historyRestoresScroll();
    void historyKeepsLast25();

private:
    // The shown section's path without "root/".
    QString pageOf(HelpWindowTestAccess &access) const;

    HelpTestArchive *archive = nullptr;
    TessoraHelpMainWindow *window = nullptr;
    HelpWindowTestAccess *access = nullptr;
};

namespace {

QString longPage(const QString &name)
{
    QString body = QStringLiteral("<p>%1 start</p>").arg(name);
    for (int i = 0; i < 80; ++i)
        body += QStringLiteral("<p>%1 line %2</p>").arg(name).arg(i);
    return body;
}

} // namespace

// The tree below Contents: A (A1, A2 (A2x)), B, C.
void TestHelpNavigation::init()
{
    archive = new HelpTestArchive;
    archive->page(QString(), QStringLiteral("<p>Contents page</p>"))
        .page(QStringLiteral("A"), longPage(QStringLiteral("A"))
                                       + QStringLiteral("<p><a id=\"deep\" wordindex=\"Deep\"></a>"
                                                        "A deep place</p>")
                                       + longPage(QStringLiteral("A tail")))
        .page(QStringLiteral("A/A1"), QStringLiteral("<p>A1 page</p>"))
        .page(QStringLiteral("A/A2"), QStringLiteral("<p>A2 page</p>"))
        .page(QStringLiteral("A/A2/A2x"),
              QStringLiteral("<p>A2x page <a href=\"root/Contents/A#deep\">to A</a> "
                             "<a href=\"Cmd::run\">command</a></p>"))
        .page(QStringLiteral("B"), QStringLiteral("<p>B page</p>"))
        .page(QStringLiteral("C"), QStringLiteral("<p>C page</p>"));
    window = new TessoraHelpMainWindow(archive->write());
    window->resize(600, 500);
    access = new HelpWindowTestAccess(*window);
}

void TestHelpNavigation::cleanup()
{
    delete access;
    delete window;
    delete archive;
}

QString TestHelpNavigation::pageOf(HelpWindowTestAccess &a) const
{
    return a.sectionPath(a.current()).mid(5);
}

void TestHelpNavigation::nextPageWalksPreOrder()
{
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        access->ui()->actionNextPage->trigger();
        visited << pageOf(*access);
        QCOMPARE(access->ui()->contentsTreeWidget->currentItem(), access->contentsItem());
    }
    // Collapsed items are entered too; after the last one the walk wraps.
    QCOMPARE(visited, QStringList({"Contents/A", "Contents/A/A1", "Contents/A/A2",
                                   "Contents/A/A2/A2x", "Contents/B", "Contents/C", "Contents",
                                   "Contents/A"}));
    QCOMPARE(access->history().size(), 9);
}

void TestHelpNavigation::previousPageWalksBack()
{
    access->clickContents(access->contentsItemFor(access->section("root/Contents/C")));
    access->ui()->stackedWidget->setCurrentIndex(1);
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        access->ui()->actionPreviousPage->trigger();
        visited << pageOf(*access);
    }
    QCOMPARE(visited, QStringList({"Contents/B", "Contents/A/A2/A2x", "Contents/A/A2",
                                   "Contents/A/A1", "Contents/A", "Contents"}));
    QCOMPARE(access->ui()->stackedWidget->currentIndex(), 0);
}

// The top item has nothing above it: the action is disabled, and a trigger
// that comes anyway leaves everything as it is.
void TestHelpNavigation::previousPageAtTopDoesNothing()
{
    QAction *previous = access->ui()->actionPreviousPage;
    QVERIFY(!previous->isEnabled());
    const int entries = access->history().size();
    QMetaObject::invokeMethod(window, "on_actionPreviousPage_triggered");
    QCOMPARE(access->current(), access->contents());
    QCOMPARE(access->history().size(), entries);
}

void TestHelpNavigation::itemWithoutSectionIgnored()
{
    QTreeWidget *tree = access->ui()->contentsTreeWidget;
    auto *stray = new QTreeWidgetItem(tree->topLevelItem(0), QStringList(QStringLiteral("stray")));
    const int entries = access->history().size();
    access->clickContents(stray);
    access->clickContents(nullptr);
    QCOMPARE(access->current(), access->contents());
    QCOMPARE(access->history().size(), entries);
    // Next Page onto it changes nothing either.
    access->clickContents(access->contentsItemFor(access->section("root/Contents/C")));
    access->ui()->actionNextPage->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/C"));
}

void TestHelpNavigation::pageActionsFollowVisibleRows()
{
    // C is the last visible row: Next Page is disabled there.
    access->clickContents(access->contentsItemFor(access->section("root/Contents/C")));
    QVERIFY(!access->ui()->actionNextPage->isEnabled());
    QVERIFY(access->ui()->actionPreviousPage->isEnabled());
    // A is collapsed; its child comes next but the row below is B.
    access->clickContents(access->contentsItemFor(access->section("root/Contents/A")));
    QVERIFY(access->ui()->actionNextPage->isEnabled());
}

void TestHelpNavigation::contentsAction()
{
    access->clickContents(access->contentsItemFor(access->section("root/Contents/B")));
    access->ui()->actionIndex->trigger();
    const int entries = access->history().size();
    access->ui()->actionContents->trigger();
    QCOMPARE(access->ui()->stackedWidget->currentIndex(), 0);
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/B"));
    QCOMPARE(access->ui()->contentsTreeWidget->currentItem(),
             access->contentsItemFor(access->section("root/Contents/B")));
    QCOMPARE(access->history().size(), entries + 1);
}

void TestHelpNavigation::followAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<bool>("anchorNull");

    QTest::newRow("full path and anchor") << "root/Contents/A#deep" << "Contents/A" << "deep"
                                          << false;
    QTest::newRow("without root") << "Contents/A/A1" << "Contents/A/A1" << "" << true;
    QTest::newRow("ending in #") << "root/Contents/B#" << "Contents/B" << "" << false;
    QTest::newRow("two #") << "root/Contents/A#deep#more" << "Contents/A" << "deep" << false;
    QTest::newRow("anchor only") << "#deep" << "Contents" << "deep" << false;
    QTest::newRow("partly wrong path") << "root/Contents/A/Nowhere#x" << "Contents/A" << "x"
                                       << false;
}

void TestHelpNavigation::followAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    QFETCH(bool, anchorNull);

    access->clickContents(access->contentsItemFor(access->section("root/Contents/C")));
    access->ui()->actionIndex->trigger();
    access->followAddress(address);
    QCOMPARE(pageOf(*access), page);
    const SearchData entry = access->history().last();
    QCOMPARE(entry.section, access->current());
    QCOMPARE(entry.anchor, anchor);
    QCOMPARE(entry.anchor.isNull(), anchorNull);
    QCOMPARE(entry.cursorPosition, access->ui()->helpViewer->textCursor().position());
    // The stack keeps its page; the contents tree follows the section.
    QCOMPARE(access->ui()->stackedWidget->currentIndex(), 1);
    QCOMPARE(access->ui()->contentsTreeWidget->currentItem(),
             access->contentsItemFor(access->current()));
}

// A link with a full path and an anchor, clicked in the viewer, shows the
// anchored place of the other page.
void TestHelpNavigation::linkClickReachesAnchor()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    access->clickContents(access->contentsItemFor(access->section("root/Contents/A/A2/A2x")));
    TessoraHelpViewer *viewer = access->ui()->helpViewer;
    QTextCursor link = viewer->document()->find(QStringLiteral("to A"));
    QVERIFY(!link.isNull());
    link.setPosition(link.selectionStart() + 1);
    const QPoint at = viewer->cursorRect(link).center();
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    QTRY_COMPARE(pageOf(*access), QStringLiteral("Contents/A"));
    QCOMPARE(access->history().last().anchor, QStringLiteral("deep"));
    // The anchored place is in view, the page's start is not.
    const QRect place = viewer->cursorRect(viewer->document()->find(QStringLiteral("A deep place")));
    QVERIFY(viewer->viewport()->rect().intersects(place));
    QVERIFY(viewer->verticalScrollBar()->value() > 0);
}

void TestHelpNavigation::indexEntryShowsAnchor()
{
    QTreeWidget *index = access->ui()->indexTreeWidget;
    QCOMPARE(index->topLevelItemCount(), 1);
    QTreeWidgetItem *word = index->topLevelItem(0);
    QCOMPARE(word->text(0), QStringLiteral("Deep"));
    const int entries = access->history().size();
    access->clickIndex(word);
    QVERIFY(word->isExpanded());
    QCOMPARE(access->history().size(), entries);
    QCOMPARE(access->current(), access->contents());

    access->clickIndex(word->child(0));
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/A"));
    QCOMPARE(access->history().last().anchor, QStringLiteral("deep"));
    access->clickIndex(word);
    QVERIFY(!word->isExpanded());
}

void TestHelpNavigation::signalsRelayed()
{
    QSignalSpy relayed(window, &TessoraHelpMainWindow::externalSignal);
    emit access->ui()->helpViewer->externalSignal(QStringLiteral("Cmd::run"));
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(relayed.first().first().toString(), QStringLiteral("Cmd::run"));

    // The window's positionBookmark reaches the viewer.
    access->clickContents(access->contentsItemFor(access->section("root/Contents/A")));
    QCOMPARE(access->ui()->helpViewer->textCursor().position(), 0);
    emit window->positionBookmark(QStringLiteral("deep"));
    QVERIFY(access->ui()->helpViewer->textCursor().position() > 0);
}

// A pointing hand over the entries that lead to a page, an arrow elsewhere.
void TestHelpNavigation::pointerOverIndexItems()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    access->ui()->actionIndex->trigger();
    QTreeWidget *index = access->ui()->indexTreeWidget;
    QTreeWidgetItem *word = index->topLevelItem(0);
    word->setExpanded(true);
    const auto moveTo = [&](const QPoint &pos) {
        QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(index->viewport(), &move);
        return index->cursor().shape();
    };
    QCOMPARE(moveTo(index->visualItemRect(word->child(0)).center()), Qt::PointingHandCursor);
    QCOMPARE(moveTo(index->visualItemRect(word).center()), Qt::ArrowCursor);
    QCOMPARE(moveTo(index->visualItemRect(word->child(0)).center()), Qt::PointingHandCursor);
    QCOMPARE(moveTo(QPoint(5, index->viewport()->height() - 2)), Qt::ArrowCursor);
}

void TestHelpNavigation::historyBackAndForward()
{
    QAction *back = access->ui()->actionPreviousWindow;
    QAction *forward = access->ui()->actionNextWindow;
    access->clickContents(access->contentsItemFor(access->section("root/Contents/B")));
    access->followAddress(QStringLiteral("root/Contents/A#deep"));
    access->clickContents(access->contentsItemFor(access->section("root/Contents/C")));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    back->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/A"));
    // The anchor is placed again, the cursor at the recorded position.
    QCOMPARE(access->ui()->helpViewer->textCursor().position(),
             access->history().at(2).cursorPosition);
    QCOMPARE(access->ui()->contentsTreeWidget->currentItem(),
             access->contentsItemFor(access->current()));
    back->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/B"));
    back->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents"));
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    back->trigger();
    QCOMPARE(access->historyIndex(), 0);

    forward->trigger();
    forward->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/A"));
    QVERIFY(back->isEnabled() && forward->isEnabled());

    // A new move drops the forward entries.
    access->clickContents(access->contentsItemFor(access->section("root/Contents/A/A1")));
    QVERIFY(!forward->isEnabled());
    QCOMPARE(access->history().size(), 4);
    QCOMPARE(access->historyIndex(), 3);
}

// Following a link from a page scrolled down saves that scroll position;
// going back shows the page scrolled there, the cursor at its start.
void TestHelpNavigation::historyRestoresScroll()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    access->clickContents(access->contentsItemFor(access->section("root/Contents/A")));
    QScrollBar *bar = access->ui()->helpViewer->verticalScrollBar();
    QVERIFY(bar->maximum() > 100);
    bar->setValue(100);
    access->followAddress(QStringLiteral("root/Contents/B"));
    QCOMPARE(access->history().at(1).verticalScroll, 100);

    access->ui()->actionPreviousWindow->trigger();
    QCOMPARE(pageOf(*access), QStringLiteral("Contents/A"));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(access->ui()->helpViewer->textCursor().position(), 0);
}

void TestHelpNavigation::historyKeepsLast25()
{
    for (int i = 0; i < 25; ++i)
        access->ui()->actionNextPage->trigger();
    QCOMPARE(access->history().size(), TessoraHelpMainWindow::historyLimit);
    QCOMPARE(access->historyIndex(), 24);
    // The first page's entry is gone: the oldest left is the first Next Page.
    QCOMPARE(access->history().first().section, access->section("root/Contents/A"));
    int backs = 0;
    while (access->ui()->actionPreviousWindow->isEnabled()) {
        access->ui()->actionPreviousWindow->trigger();
        ++backs;
    }
    QCOMPARE(backs, 24);
}

TESSORA_TEST(TestHelpNavigation)
#include "tst_helpnavigation.moc"
