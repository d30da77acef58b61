// The editor's Content/Search command opens the help window on the shipped
// manual: every page in the contents, in the order of the sources, the
// start page shown, the FAQ reachable, the index and its entries working.
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "../appspell/spellprobe.h"
#include "spelltestsupport.h"
#include "../helpwindow/helpwindowtestaccess.h"
#include "filequestiondialogs.h"
#include "helpmanualproject.h"
#include "modaldriver.h"
#include "readtextfile.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"
#include "writetextfile.h"

#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTreeWidgetItemIterator>
#include <QtTest>

class TestHelpManualWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contentSearchOpensTheManual();
    void opensInViewWithWholeTitles();
    void narrowWindowScrollsToWholePictures();
    void pagesThatFitShowFromTheirLeftEdge();
    void resizedPagesAreLaidOutWhole();
    void menuPicturesShowTheWholeMenuBar_data();
    void menuPicturesShowTheWholeMenuBar();
    void manualSaysWhatTheProgramSays_data();
    void manualSaysWhatTheProgramSays();

private:
    static QPointer<TessoraHelpMainWindow> openHelp(MainWindowProbe &probe);
    static QStringList programSays(const QString &what);
    static QStringList wordEntriesOfContextMenu();
    static QString savingNamedNewDocument();
    static QStringList keyboardInThePanes();
};

// Pre-rendering every page shows the busy window for a while (some seconds
// under the sanitizers); it closes by itself.
QPointer<TessoraHelpMainWindow> TestHelpManualWindow::openHelp(MainWindowProbe &probe)
{
    ModalDriver driver;
    driver.handle([](QWidget *) {});
    probe.action("actionContent_Search")->trigger();
    if (!driver.unexpected().isEmpty())
        return nullptr;
    return probe.helpWindow();
}

void TestHelpManualWindow::initTestCase()
{
    useProgramSettings();
}

void TestHelpManualWindow::contentSearchOpensTheManual()
{
    HelpManualProject project;
    QVERIFY2(project.load(HelpManualProject::shippedArchive()), qPrintable(project.errorString()));
    QStringList expectedOutline;
    for (const HelpManualSection &section : qAsConst(project.sections))
        expectedOutline.append(QString(section.path.count(QLatin1Char('/')) - 1, QLatin1Char('.')) + section.name);

    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    QVERIFY(help);
    QVERIFY(help->isVisible());
    HelpWindowTestAccess access(*help);

    QCOMPARE(access.contentsOutline(), expectedOutline);
    QVERIFY(shownText(access.ui()->helpViewer->document()).contains(QStringLiteral("Tessora Text Editor Help")));
    QVERIFY(access.ui()->actionFAQ->isVisible());
    QVERIFY(access.faqItem());
    QCOMPARE(access.faqItem()->text(0), QStringLiteral("FAQ"));

    // The index holds the manual's words as they are written ("BOM",
    // "__n__ and __N__"); one of them leads to its page.
    QTreeWidget *index = access.ui()->indexTreeWidget;
    QSet<QString> shownWords;
    for (int i = 0; i < index->topLevelItemCount(); ++i)
        shownWords.insert(index->topLevelItem(i)->text(0));
    QVERIFY(shownWords.size() > 50);
    QStringList missing;
    for (const HelpManualIndexEntry &entry : qAsConst(project.indexEntries)) {
        if (!shownWords.contains(entry.word))
            missing << entry.word;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    for (const char *word : {"BOM", "CESU-8", "CR LF", "__n__ and __N__"})
        QVERIFY2(shownWords.contains(QLatin1String(word)), word);
    const QStringList places = access.indexEntries().value(QStringLiteral("Save conflict"));
    QCOMPARE(places, QStringList{QStringLiteral("root/Contents/Encodings/Saving and Conflicts#conflict")});
    access.followAddress(places.first());
    QCOMPARE(access.current(), access.section(QStringLiteral("root/Contents/Encodings/Saving and Conflicts")));
    QVERIFY(shownText(access.ui()->helpViewer->document()).contains(QStringLiteral("A worked example")));

    help->close();
    QTRY_VERIFY(!help);
}

// The window opens in the middle of the screen, and its contents pane shows
// every title of the manual whole, however deep, once its branches open.
void TestHelpManualWindow::opensInViewWithWholeTitles()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    HelpWindowTestAccess access(*help);

    const QRect available = help->screen()->availableGeometry();
    const QRect frame = help->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(frame.x()).arg(frame.y())
                                                       .arg(frame.width()).arg(frame.height())));
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 2);
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 2);

    QTreeWidget *tree = access.ui()->contentsTreeWidget;
    tree->expandAll();
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    const auto cutTitles = [&] {
        QStringList cut;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect place = tree->visualItemRect(*it);
            const QString title = (*it)->text(0);
            const int room = tree->viewport()->width() - place.left() - 2 * margin;
            if (tree->fontMetrics().elidedText(title, Qt::ElideRight, room) != title)
                cut << title;
        }
        return cut;
    };
    // The splitter takes its place once the window runs. The titles are
    // already whole at the even split it starts from, so the wait is for
    // the page's width as well.
    QTRY_VERIFY_WITH_TIMEOUT(cutTitles().isEmpty() && access.ui()->helpViewer->width() >= 420,
                             TestBudget::milliseconds());

    help->close();
    QTRY_VERIFY_WITH_TIMEOUT(!help, TestBudget::milliseconds());
}

// In a window narrower than a page's pictures the page is laid out as wide
// as they are and the view scrolls to them: no line of any page sticks out
// past the page's right edge.
void TestHelpManualWindow::narrowWindowScrollsToWholePictures()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    QVERIFY(help);
    help->resize(600, 500);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    HelpWindowTestAccess access(*help);
    TessoraHelpViewer *view = access.ui()->helpViewer;
    bool scrolled = false;
    for (QTreeWidgetItemIterator it(access.ui()->contentsTreeWidget); *it; ++it) {
        access.clickContents(*it);
        QCoreApplication::processEvents();
        const QTextDocument *page = view->document();
        QVERIFY(view->viewport()->width() < 420);
        for (QTextBlock block = page->firstBlock(); block.isValid(); block = block.next()) {
            const qreal left = page->documentLayout()->blockBoundingRect(block).left();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                QVERIFY2(left + line.x() + line.naturalTextWidth() <= page->textWidth() + 1,
                         qPrintable((*it)->text(0) + QStringLiteral(": ") + block.text().left(40)));
            }
        }
        scrolled = scrolled || view->horizontalScrollBar()->maximum() > 0;
    }
    QVERIFY(scrolled);
    help->close();
    QTRY_VERIFY_WITH_TIMEOUT(!help, TestBudget::milliseconds());
}

namespace {

// Whether the page fits a view of `width` pixels, as Qt lays a copy of it
// out at that width on its own: nothing reaches past its right edge.
bool fitsWidth(const QTextDocument *page, int width)
{
    QScopedPointer<QTextDocument> copy(page->clone());
    copy->setTextWidth(width);
    return copy->documentLayout()->documentSize().width() <= width + 0.5;
}

} // namespace

// A page whose content fits the view is shown from its left edge with no
// horizontal scroll bar, at an ordinary window size, and again after the
// window was made narrower than its pictures and wide again.
void TestHelpManualWindow::pagesThatFitShowFromTheirLeftEdge()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    QVERIFY(help);
    help->resize(1100, 750);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    HelpWindowTestAccess access(*help);
    TessoraHelpViewer *view = access.ui()->helpViewer;
    QTRY_VERIFY_WITH_TIMEOUT(view->viewport()->width() >= 600, TestBudget::milliseconds());
    const auto shownWhole = [view] {
        return view->horizontalScrollBar()->maximum() == 0 && view->horizontalScrollBar()->value() == 0;
    };
    const auto settle = [] {
        // The view fits a page once the events of its showing are done.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    int fitting = 0;
    QStringList scrolled;
    for (QTreeWidgetItemIterator it(access.ui()->contentsTreeWidget); *it; ++it) {
        access.clickContents(*it);
        settle();
        if (!fitsWidth(view->document(), view->viewport()->width()))
            continue;
        ++fitting;
        if (!shownWhole())
            scrolled << QStringLiteral("%1 (%2 wide in a view of %3)")
                            .arg((*it)->text(0))
                            .arg(view->horizontalScrollBar()->maximum() + view->viewport()->width())
                            .arg(view->viewport()->width());
    }
    QVERIFY2(scrolled.isEmpty(), qPrintable(scrolled.join(QStringLiteral(", "))));
    QVERIFY(fitting > 10);

    QTreeWidgetItem *start = access.contentsOutline().isEmpty() ? nullptr
                                 : access.ui()->contentsTreeWidget->topLevelItem(0)->child(0);
    QVERIFY(start);
    QCOMPARE(start->text(0), QStringLiteral("Getting Started"));
    access.clickContents(start);
    QCoreApplication::processEvents();
    QVERIFY(fitsWidth(view->document(), view->viewport()->width()));
    help->resize(600, 500);
    QTRY_VERIFY_WITH_TIMEOUT(view->horizontalScrollBar()->maximum() > 0, TestBudget::milliseconds());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    help->resize(1100, 750);
    QTRY_VERIFY_WITH_TIMEOUT(view->viewport()->width() >= 600, TestBudget::milliseconds());
    settle();
    QVERIFY(fitsWidth(view->document(), view->viewport()->width()));
    QVERIFY2(shownWhole(), qPrintable(QStringLiteral("scrolled by %1 of %2")
                                          .arg(view->horizontalScrollBar()->value())
                                          .arg(view->horizontalScrollBar()->maximum())));
    help->close();
    QTRY_VERIFY_WITH_TIMEOUT(!help, TestBudget::milliseconds());
}

// Pages with lists in list items, shown and then laid out at other widths
// as the window is resized: every line of the page is laid out, down to its
// end, and the page is as high as a copy Qt lays out anew at that width.
void TestHelpManualWindow::resizedPagesAreLaidOutWhole()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    QVERIFY(help);
    help->resize(1100, 750);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    HelpWindowTestAccess access(*help);
    TessoraHelpViewer *view = access.ui()->helpViewer;
    const QStringList titles = {QStringLiteral("Insert Menu"), QStringLiteral("Printing")};
    int shown = 0;
    for (QTreeWidgetItemIterator it(access.ui()->contentsTreeWidget); *it; ++it) {
        if (!titles.contains((*it)->text(0)))
            continue;
        ++shown;
        access.clickContents(*it);
        for (const int width : {900, 760, 600}) {
            help->resize(width, 750);
            QTRY_VERIFY_WITH_TIMEOUT(view->viewport()->width() < width - 200, TestBudget::milliseconds());
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QTextDocument *page = view->document();
            page->pageCount();
            const QString where = QStringLiteral("%1 at %2: ").arg((*it)->text(0)).arg(width);
            for (QTextBlock block = page->firstBlock(); block.isValid(); block = block.next())
                QVERIFY2(block.text().isEmpty() || block.layout()->lineCount() > 0,
                         qPrintable(where + QStringLiteral("not laid out: ") + block.text().left(40)));
            QScopedPointer<QTextDocument> copy(page->clone());
            copy->setTextWidth(page->textWidth());
            QVERIFY2(qAbs(page->size().height() - copy->size().height()) < 1,
                     qPrintable(where + QStringLiteral("%1 high, the copy %2").arg(page->size().height())
                                            .arg(copy->size().height())));
        }
    }
    QCOMPARE(shown, titles.size());
    help->close();
    QTRY_VERIFY_WITH_TIMEOUT(!help, TestBudget::milliseconds());
}

void TestHelpManualWindow::menuPicturesShowTheWholeMenuBar_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("menu");
    // Pictures taken from the window's left edge at full size.
    QTest::newRow("File") << "file-menu.png" << "menuFile";
    QTest::newRow("Options") << "options-menu.png" << "menuOptions";
}

// A picture of a menu shows the whole menu bar, Help included.
void TestHelpManualWindow::menuPicturesShowTheWholeMenuBar()
{
    QFETCH(QString, picture);
    QFETCH(QString, menu);
    HelpManualProject project;
    QVERIFY2(project.load(HelpManualProject::shippedArchive()), qPrintable(project.errorString()));
    QImage image;
    QVERIFY(image.loadFromData(project.images.value(picture).data));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenuBar *bar = window.menuBar();
    int titlesEnd = 0;
    for (QAction *action : bar->actions()) {
        if (action->isVisible())
            titlesEnd = qMax(titlesEnd, bar->actionGeometry(action).right() + 1);
    }
    QVERIFY(window.findChild<QMenu *>(menu));
    // The offscreen menu bar comes out a few pixels wider than on the X
    // screen the pictures are taken on: a picture as wide shows Help whole.
    QVERIFY2(image.width() >= titlesEnd,
             qPrintable(QStringLiteral("%1 is %2 pixels wide, the titles end at %3")
                            .arg(picture).arg(image.width()).arg(titlesEnd)));
}

namespace {

// Rich text as a reader sees it: the words, white space collapsed.
QString plainText(const QString &richText)
{
    return QTextDocumentFragment::fromHtml(richText).toPlainText().simplified();
}

} // namespace

// The entries the editor's context menu adds for a word no dictionary
// accepts, in its order (a submenu by its title).
QStringList TestHelpManualWindow::wordEntriesOfContextMenu()
{
    if (!linkEnglishDictionary())
        return {};
    MainWindow window;
    SpellProbe probe(window);
    if (!QTest::qWaitFor([&probe] { return probe.settingsLoaded(); }, TestBudget::milliseconds()))
        return {};
    probe.editor()->setPlainText(QStringLiteral("teh cat"));
    QTextCursor word(probe.editor()->document());
    word.setPosition(1);
    QStringList entries;
    ModalDriver driver;
    driver.handle([&entries](QWidget *menu) {
        // The word's own entries follow the last separator.
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                entries.clear();
            else
                entries << (action->menu() ? action->menu()->title() : action->text());
        }
        menu->close();
    });
    probe.showContextMenu(probe.editor()->cursorRect(word).center());
    return entries;
}

// What Save does with a document made with New once Save As gave it a name:
// whether each of two saves popped up the To Encoding menu first.
QString TestHelpManualWindow::savingNamedNewDocument()
{
    static QTemporaryDir folder;
    MainWindow window;
    MainWindowProbe probe(window);
    const QString path = folder.filePath(QStringLiteral("new.txt"));
    probe.documentSaver().fileNameChooser() = [&path](QWidget *, const QString &, const QString &, const QString &) {
        return path;
    };
    // An encoding that asks nothing about a byte order mark.
    probe.codecMenus()->setWriteCodec("ISO-8859-1");
    probe.editor()->setPlainText(QStringLiteral("new text"));
    {
        ModalDriver driver;
        driver.handle([](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->setChecked(true);
            ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
        });
        probe.action("actionSave_as")->trigger();
    }
    if (probe.currentFileName() != path)
        return QString();
    int popUps = 0;
    for (int save = 0; save < 2; ++save) {
        ModalDriver driver;
        driver.handle([&](QWidget *window) {
            popUps += window == probe.codecMenus()->convertToMenu();
            window->close();
        });
        probe.action("actionSave")->trigger();
    }
    return popUps == 2 ? QStringLiteral("Once it has a name, Save pops up the To Encoding menu before each write")
                       : QStringLiteral("Once it has a name, Save writes it at once");
}

// What the keyboard does in the help window's panes: where the focus goes
// when a title is clicked, and whether Return shows the title selected.
QStringList TestHelpManualWindow::keyboardInThePanes()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QPointer<TessoraHelpMainWindow> help = openHelp(probe);
    if (!help)
        return {};
    help->show();
    help->activateWindow();
    if (!QTest::qWaitForWindowActive(help))
        return {};
    HelpWindowTestAccess access(*help);
    QTreeWidget *tree = access.ui()->contentsTreeWidget;
    QTreeWidgetItem *first = tree->topLevelItem(0);
    QTreeWidgetItem *second = first ? first->child(1) : nullptr;
    if (!second)
        return {};
    tree->expandAll();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(second).center());
    QStringList says;
    if (access.contentsItemFor(access.current()) != second)
        return {};
    says << (access.ui()->helpViewer->hasFocus() ? QStringLiteral("the page then has the keyboard focus")
                                                 : QStringLiteral("the pane keeps the keyboard focus"));
    SectionNode *shown = access.current();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    if (tree->currentItem() == second)
        return {};
    says << (access.current() == shown ? QStringLiteral("Return does not show the selected title")
                                       : QStringLiteral("Return shows the selected title"));
    help->close();
    return says;
}

// What the running program shows for each thing the manual quotes or names,
// in the order the program shows them.
QStringList TestHelpManualWindow::programSays(const QString &what)
{
    if (what == QLatin1String("word entries of the context menu"))
        return wordEntriesOfContextMenu();
    if (what == QLatin1String("save of a named new document"))
        return {savingNamedNewDocument()};
    if (what == QLatin1String("keyboard in the panes"))
        return keyboardInThePanes();
    static QTemporaryDir folder;
    // The program's own dialogs, as the main window puts them.
    FileQuestionDialogs dialogs;
    if (what == QLatin1String("unrepresentable warning")) {
        WriteTextFile writer;
        writer.fileName = folder.filePath(QStringLiteral("euro.txt"));
        writer.text = QStringLiteral("one\ntwo\nprice 5 \u20AC\n");
        writer.codec = "ISO-8859-1";
        ModalDriver driver;
        QString warning;
        driver.handle([&warning](QWidget *window) {
            if (auto *box = qobject_cast<QMessageBox *>(window))
                warning = box->text();
            ModalDriver::clickButtonIn(window, QStringLiteral("Cancel"));
        });
        writer.write(dialogs);
        return {plainText(warning)};
    }
    if (what == QLatin1String("read refusal")) {
        const QString path = folder.filePath(QStringLiteral("gruesse.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("Gr\xfc\xdf" "e aus K\xf6ln\n") < 0)
            return {};
        file.close();
        ModalDriver driver;
        QString refusal;
        driver.handle([&refusal](QWidget *window) {
            refusal = ModalDriver::textsOf(window);
            ModalDriver::clickButtonIn(window, QStringLiteral("OK"));
        });
        ReadTextFile reader(path, "UTF-8");
        if (reader.read(dialogs))
            return {};
        return {plainText(refusal.replace(QLatin1Char('\n'), QLatin1Char(' ')))};
    }
    MainWindow window;
    MainWindowProbe probe(window);
    if (what == QLatin1String("exit keys")) {
        // A sequence of several strokes is pressed one stroke after the
        // other.
        const QKeySequence keys = probe.action("actionExit")->shortcut();
        QStringList strokes;
        for (int i = 0; i < keys.count(); ++i)
            strokes << QKeySequence(keys[i]).toString(QKeySequence::NativeText);
        return {strokes.join(QStringLiteral(" then "))};
    }
    if (what == QLatin1String("default encoding entry")) {
        QMenu *menu = probe.menu("menuRead_File_Encoding");
        emit menu->aboutToShow();
        for (QAction *entry : menu->actions()) {
            if (entry->text().endsWith(QLatin1String(" (default)")))
                return {entry->text()};
        }
        return {};
    }
    if (what == QLatin1String("print line numbers at start")) {
        ModalDriver driver;
        bool ticked = false;
        driver.handle([&ticked](QWidget *dialog) {
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
                if (box->text() == QLatin1String("Print line numbers"))
                    ticked = box->isChecked();
            }
            ModalDriver::clickButtonIn(dialog, QStringLiteral("Cancel"));
        });
        probe.action("actionHeader_Footer")->trigger();
        return {ticked ? QStringLiteral("Print line numbers is ticked when the editor starts")
                       : QStringLiteral("Tick Print line numbers")};
    }
    return {};
}

void TestHelpManualWindow::manualSaysWhatTheProgramSays_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("what");

    QTest::newRow("the warning before a lossy save")
        << "root/Contents/Encodings/Unrepresentable Characters" << "unrepresentable warning";
    QTest::newRow("the refusal of a file not valid in the read encoding")
        << "root/Contents/Encodings/Reading Files" << "read refusal";
    QTest::newRow("the encoding every run starts with")
        << "root/Contents/Getting Started" << "default encoding entry";
    QTest::newRow("the same in the terms of the Encodings chapter")
        << "root/Contents/Encodings" << "default encoding entry";
    QTest::newRow("line numbers in print") << "root/Contents/Printing" << "print line numbers at start";
    QTest::newRow("the context menu on a misspelt word")
        << "root/Contents/Spell Checking" << "word entries of the context menu";
    QTest::newRow("Save of a new document with a name")
        << "root/Contents/Encodings/Saving and Conflicts" << "save of a named new document";
    QTest::newRow("the keys of Exit") << "root/Contents/File Menu" << "exit keys";
    QTest::newRow("the keys of Exit in the table of keys") << "root/Contents/Keyboard Shortcuts" << "exit keys";
    QTest::newRow("the keyboard in the panes") << "root/Contents/Using Help" << "keyboard in the panes";
}

// The manual quotes the program's messages and names its menu entries as
// the running program shows them (under the tests' UTF-8 locale), several
// in the program's order.
void TestHelpManualWindow::manualSaysWhatTheProgramSays()
{
    QFETCH(QString, page);
    QFETCH(QString, what);
    HelpManualProject project;
    QVERIFY2(project.load(HelpManualProject::shippedArchive()), qPrintable(project.errorString()));
    const HelpManualSection *section = project.section(page);
    QVERIFY(section);

    const QStringList said = programSays(what);
    QVERIFY(!said.isEmpty() && !said.contains(QString()));
    const QString written = plainText(section->source);
    int from = 0;
    for (const QString &text : said) {
        from = written.indexOf(text, from);
        QVERIFY2(from >= 0, qPrintable(QStringLiteral("The program says, in this order:\n%1\nThe page says:\n%2")
                                           .arg(said.join(QLatin1Char('\n')), written)));
        from += text.size();
    }
}

TESSORA_TEST(TestHelpManualWindow)
#include "tst_helpmanualwindow.moc"
