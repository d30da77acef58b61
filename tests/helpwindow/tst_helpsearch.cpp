#include "busydialog.h"
#include "helpwindowtestaccess.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

// The full-text search over the rendered pages and its result tree.
class TestHelpSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hits_data();
    void hits();
    void resultTreeBySection();
    void busyDialogWhileSearching();
    void pagesStayAsTheyAre();
    void clickingHits();
    void findsWhatThePageShows_data();
    void findsWhatThePageShows();

private:
    void search(const QString &text);
    QStringList hitList() const;
    int textStart(SectionNode *section) const;

    HelpTestArchive *archive = nullptr;
    TessoraHelpMainWindow *window = nullptr;
    HelpWindowTestAccess *access = nullptr;
};

void TestHelpSearch::init()
{
    archive = new HelpTestArchive;
    archive->page(QString(), QStringLiteral("<p>aaaa</p>"))
        .page(QStringLiteral("Words"),
              QStringLiteral("<p class=\"secret\">0123456789Cat cat CAT</p>"))
        .page(QStringLiteral("Words/Deeper"), QStringLiteral("<p>a cat, &lt;b&gt;</p>"))
        .page(QStringLiteral("Other"), QStringLiteral("<p>ab</p>"));
    window = new TessoraHelpMainWindow(archive->write());
    access = new HelpWindowTestAccess(*window);
}

void TestHelpSearch::cleanup()
{
    delete access;
    delete window;
    delete archive;
}

void TestHelpSearch::search(const QString &text)
{
    access->ui()->lineEdit->setText(text);
    QTest::keyClick(access->ui()->lineEdit, Qt::Key_Return);
}

// "section:position" for every hit, in order, the position counted from
// the first character that the page shows.
QStringList TestHelpSearch::hitList() const
{
    QStringList hits;
    for (const SearchData &hit : access->searchHits()) {
        hits << QStringLiteral("%1:%2").arg(hit.section->name).arg(hit.cursorPosition
                                                                  - textStart(hit.section));
    }
    return hits;
}

int TestHelpSearch::textStart(SectionNode *section) const
{
    const QString text = access->document(section)->toPlainText();
    int start = 0;
    while (start < text.size() && text.at(start) == QChar(0x200B))
        ++start;
    return start;
}

void TestHelpSearch::hits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("aa in aaaa: one hit") << "aa" << QStringList({"Contents:2"});
    QTest::newRow("position after the match") << "Cat"
                                              << QStringList({"Words:13", "Words:17", "Words:21",
                                                              "Deeper:5"});
    QTest::newRow("capitals find the same") << "CAT"
                                            << QStringList({"Words:13", "Words:17", "Words:21",
                                                            "Deeper:5"});
    QTest::newRow("empty text finds nothing") << "" << QStringList();
    QTest::newRow("markup is not text") << "secret" << QStringList();
    QTest::newRow("entity as shown") << "<b>" << QStringList({"Deeper:10"});
    QTest::newRow("no page has it") << "zebra" << QStringList();
    QTest::newRow("blank kept") << "a " << QStringList({"Deeper:2"});
}

void TestHelpSearch::hits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    search(text);
    QCOMPARE(hitList(), expected);
    // Nothing else moves.
    QCOMPARE(access->current(), access->contents());
    QCOMPARE(access->history().size(), 1);
    QVERIFY(!access->searchViewer());
}

void TestHelpSearch::resultTreeBySection()
{
    access->ui()->actionSearch->trigger();
    search(QStringLiteral("a"));
    QTreeWidget *tree = access->ui()->searchTreeWidget;
    QStringList outline;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *section = tree->topLevelItem(i);
        QVERIFY(!section->isExpanded());
        QVERIFY(section->data(0, Qt::UserRole).isNull());
        QStringList positions;
        for (int j = 0; j < section->childCount(); ++j) {
            const SearchData hit = section->child(j)->data(0, Qt::UserRole).value<SearchData>();
            QCOMPARE(section->child(j)->text(0), QString::number(hit.cursorPosition));
            positions << QString::number(hit.cursorPosition - textStart(hit.section));
        }
        outline << section->text(0) + QLatin1Char(' ') + positions.join(QLatin1Char(','));
    }
    QCOMPARE(outline, QStringList({"Contents 1,3", "Words 12,16,20", "Deeper 1,4",
                                   "Other 1"}));
    QCOMPARE(access->ui()->stackedWidget->currentIndex(), 2);

    // A new search replaces the whole result.
    search(QStringLiteral("ab"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Other"));
    QCOMPARE(access->ui()->lineEdit->text(), QStringLiteral("ab"));
}

// The busy dialog shows while the pages are searched, with the typed text
// shown as typed, and goes with the search.
void TestHelpSearch::busyDialogWhileSearching()
{
    QStringList titles;
    QStringList labels;
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *busy = qobject_cast<BusyDialog *>(top);
            if (!busy || !busy->isVisible())
                continue;
            titles << busy->windowTitle();
            labels << busy->findChild<QLabel *>(QStringLiteral("titleLabel"))->text();
            QVERIFY(busy->isModal());
            QVERIFY(busy->windowFlags() & Qt::CustomizeWindowHint);
            QVERIFY(!(busy->windowFlags() & Qt::WindowTitleHint));
        }
    });
    probe.start();
    search(QStringLiteral("<b>&amp;"));
    probe.stop();

    QVERIFY(!titles.isEmpty());
    QCOMPARE(titles.first(), QStringLiteral("Searching the help system"));
    QCOMPARE(labels.first(),
             QStringLiteral("<p style=\"font-size:14pt;font-family:Arial;\">Searching help for:"
                            "<br />&lt;b&gt;&amp;amp;</p>"));
    QTextDocument rendered;
    rendered.setHtml(labels.first());
    QCOMPARE(rendered.toPlainText(), QStringLiteral("Searching help for:\n<b>&amp;"));
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BusyDialog *>(top));
}

// A search lets events through while it runs (the busy window's animation),
// makes no copy of a page, leaves the pages as they were, and the scratch
// viewer goes with the search.
void TestHelpSearch::pagesStayAsTheyAre()
{
    int sections = 0;
    int copiesAlive = 0;
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&] {
        TessoraHelpViewer *scratch = access->searchViewer();
        if (!scratch)
            return;
        ++sections;
        copiesAlive = qMax(copiesAlive,
                           scratch->findChildren<QTextDocument *>(QString(),
                                                                  Qt::FindDirectChildrenOnly)
                               .size());
    });
    QPointer<QTextDocument> shown = access->ui()->helpViewer->document();
    const int documents = window->findChildren<QTextDocument *>(QString(),
                                                                Qt::FindDirectChildrenOnly)
                              .size();
    probe.start();
    search(QStringLiteral("cat"));
    probe.stop();

    QVERIFY(sections >= 1);
    QCOMPARE(copiesAlive, 0);
    QVERIFY(!access->searchViewer());
    QCOMPARE(window->findChildren<TessoraHelpViewer *>().size(), 1);
    // The pre-rendered pages are untouched.
    QCOMPARE(window->findChildren<QTextDocument *>(QString(), Qt::FindDirectChildrenOnly).size(),
             documents);
    QCOMPARE(access->ui()->helpViewer->document(), shown.data());
    QCOMPARE(shownText(access->document(access->section(QStringLiteral("root/Contents/Words")))),
             QStringLiteral("0123456789Cat cat CAT"));
}

void TestHelpSearch::clickingHits()
{
    access->ui()->actionSearch->trigger();
    search(QStringLiteral("cat"));
    QTreeWidget *tree = access->ui()->searchTreeWidget;
    QTreeWidgetItem *words = tree->topLevelItem(0);
    QTreeWidgetItem *contentsSelection = access->ui()->contentsTreeWidget->currentItem();

    access->clickSearch(words);
    QVERIFY(words->isExpanded());
    QCOMPARE(access->history().size(), 1);

    SectionNode *wordsPage = access->section(QStringLiteral("root/Contents/Words"));
    const int second = 17 + textStart(wordsPage);
    access->clickSearch(words->child(1));
    QCOMPARE(access->current(), wordsPage);
    QTextCursor cursor = access->ui()->helpViewer->textCursor();
    QCOMPARE(cursor.position(), second);
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(access->history().size(), 2);
    QCOMPARE(access->history().last().cursorPosition, second);
    QVERIFY(access->history().last().anchor.isNull());
    // The contents tree, the stack and the page actions stay.
    QCOMPARE(access->ui()->contentsTreeWidget->currentItem(), contentsSelection);
    QCOMPARE(access->contentsItem(), contentsSelection);
    QCOMPARE(access->ui()->stackedWidget->currentIndex(), 2);

    // A hit of the page shown: the cursor moves, another entry.
    access->clickSearch(words->child(0));
    QCOMPARE(access->ui()->helpViewer->textCursor().position(), 13 + textStart(wordsPage));
    QCOMPARE(access->history().size(), 3);

    // Back returns to the entry before, the cursor at that hit.
    access->ui()->actionPreviousWindow->trigger();
    QCOMPARE(access->ui()->helpViewer->textCursor().position(), second);
    QVERIFY(!access->ui()->helpViewer->textCursor().hasSelection());
}

// The search finds what a page shows, as often as it shows it: a character
// past U+FFFF written as a reference, once for each reference, and the words
// of a page the parser refused that follow a script written as an empty
// element.
void TestHelpSearch::findsWhatThePageShows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hits");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("two references to one emoji")
        << "<p>&#x1F600;&#128512;</p>" << emoji + emoji << emoji + emoji << 1;
    QTest::newRow("the emoji apart") << "<p>&#x1F600; and &#128512;</p>" << emoji + " and " + emoji
                                     << emoji << 2;
    QTest::newRow("words after an empty script element, page unreadable")
        << "<p>raw & ampersand</p><script src=\"a.js\"/><p>after the script</p>"
        << "raw & ampersand\nafter the script" << "after the script" << 1;
}

void TestHelpSearch::findsWhatThePageShows()
{
    QFETCH(QString, body);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(int, hits);
    HelpTestArchive pages;
    pages.page(QString(), QStringLiteral("<p>start</p>")).page(QStringLiteral("Page"), body);
    TessoraHelpMainWindow pageWindow(pages.write());
    HelpWindowTestAccess pageAccess(pageWindow);
    const QString pageText = shownText(pageAccess.document(pageAccess.section(QStringLiteral("root/Contents/Page"))));
    QVERIFY2(pageText.endsWith(shown), qPrintable(pageText));

    pageAccess.ui()->lineEdit->setText(text);
    QTest::keyClick(pageAccess.ui()->lineEdit, Qt::Key_Return);
    QCOMPARE(pageAccess.searchHits().size(), hits);
}

TESSORA_TEST(TestHelpSearch)
#include "tst_helpsearch.moc"
