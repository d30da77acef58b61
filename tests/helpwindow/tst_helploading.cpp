/*
 * Exercises the help window's loading of a project archive. Each test writes an archive with
 * HelpTestArchive, python or zip, and constructs a TessoraHelpMainWindow on its path. It then
 * reads private state through HelpWindowTestAccess: the section tree and contents outline, style
 * sheets, the FAQ entry, the index tree, the pre-rendered page documents, and the page shown for
 * an unreadable project. The image and anchor tables of TessoraHelpData outlive each window, so
 * tests that check them seed or clear expectations with that in mind. Loading finishes inside the
 * constructor, so each check follows it directly.
 */
#include "busydialog.h"
#include "helpwindowtestaccess.h"
#include "tessorahelpdata.h"
#include "tessorahelpviewer.h"
#include "tessoraunzip.h"
#include "testregistry.h"
#include "ziptestarchive.h"

#include <QBuffer>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

// Reading the help project archive into the section tree, the tables, the
// pre-rendered pages, the contents tree and the word index.
class TestHelpLoading : public QObject
{
    Q_OBJECT

private slots:
    void contentsTreeInArchiveOrder();
    void contentsEntries_data();
    void contentsEntries();
    void sectionStyleSheets();
    void faqItem_data();
    void faqItem();
    void imagesGroupedByFolder();
    void imageReachesRenderedPage();
    void animatedPictureMovesOnShownPage();
    void indexFromArchiveAndPages();
    void indexTree();
    void textUpToZeroByte();
    void pythonWrittenArchive();
    void unreadableProject_data();
    void unreadableProject();
    void projectWithoutPages();
    void firstState();
    void everyToolBarButtonShows_data();
    void everyToolBarButtonShows();
    void busyDialogWhileLoading();
    void pageAsWideAsItsTables();
};

namespace {

// The text the window's viewer shows now, without the zero-width spaces that mark empty blocks.
QString viewerText(HelpWindowTestAccess &access)
{
    return shownText(access.ui()->helpViewer->document());
}

} // namespace

void TestHelpLoading::contentsTreeInArchiveOrder()
{
    HelpTestArchive archive;
    // Folders are added out of alphabetical order. Alpha's own page comes after its subfolders,
    // and Zeta's subfolder comes between Alpha's.
    archive.page(QString(), QStringLiteral("<p>Top</p>"))
        .page(QStringLiteral("Zeta"), QStringLiteral("<p>z</p>"))
        .page(QStringLiteral("Alpha/Two"), QStringLiteral("<p>a2</p>"))
        .page(QStringLiteral("Zeta/Inner"), QStringLiteral("<p>zi</p>"))
        .page(QStringLiteral("Alpha/One"), QStringLiteral("<p>a1</p>"))
        .page(QStringLiteral("Alpha"), QStringLiteral("<p>a</p>"))
        .page(QStringLiteral("Middle"), QStringLiteral("<p>m</p>"));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    // The tree follows the order in which each folder first appears in the archive. Zeta comes
    // before Alpha, and Two comes before One. Alpha's later page does not move Alpha.
    QCOMPARE(access.contentsOutline(),
             QStringList({"Contents", ".Zeta", "..Inner", ".Alpha", "..Two", "..One", ".Middle"}));
    // Every section has its own rendered page, and the tree is expanded one
    // level only.
    QCOMPARE(access.documentCount(), 7);
    QTreeWidgetItem *top = access.ui()->contentsTreeWidget->topLevelItem(0);
    QVERIFY(top->isExpanded());
    QVERIFY(!top->child(0)->isExpanded());
    QVERIFY(access.ui()->contentsTreeWidget->header()->isHidden());
    QCOMPARE(shownText(access.document(access.section(QStringLiteral("root/Contents/Alpha/One")))),
             QStringLiteral("a1"));
}

// Which sections an entry creates and what it fills.
void TestHelpLoading::contentsEntries_data()
{
    // Each row adds one entry after the top page. outline is the contents tree that results.
    // filledPath and field name the section and the field (source or styleSheet) that receive the
    // entry's text, or "" when nothing is filled.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("outline");
    QTest::addColumn<QString>("filledPath");
    QTest::addColumn<QString>("field");

    const QString contents = QStringLiteral("Contents");
    QTest::newRow("deep page") << "Contents/A/B/source.txt"
                               << QStringList({contents, ".A", "..B"}) << "root/Contents/A/B"
                               << "source";
    // A bare folder entry still creates its section.
    QTest::newRow("folder entry") << "Contents/A/" << QStringList({contents, ".A"}) << ""
                                  << "";
    QTest::newRow("file directly in Contents") << "Contents/picture.png"
                                               << QStringList({contents}) << "" << "";
    // A file other than source.txt or stylesheet.txt creates its folder's section but fills
    // nothing.
    QTest::newRow("file in a folder") << "Contents/A/picture.png"
                                      << QStringList({contents, ".A"}) << "" << "";
    QTest::newRow("own sheet") << "Contents/A/stylesheet.txt" << QStringList({contents, ".A"})
                               << "root/Contents/A" << "styleSheet";
    // File names are compared with case: "StyleSheet.txt" inside a section is not its sheet. Under
    // "Project Style Sheet" the lower-case name is ignored, and "contents" is not Contents.
    QTest::newRow("capital sheet name is no sheet")
        << "Contents/A/StyleSheet.txt" << QStringList({contents, ".A"}) << "" << "";
    QTest::newRow("lower-case project sheet ignored")
        << "Project Style Sheet/stylesheet.txt" << QStringList({contents}) << "" << "";
    QTest::newRow("other first part") << "Project Meta Data/A/source.txt"
                                      << QStringList({contents}) << "" << "";
    QTest::newRow("case of the first part") << "contents/A/source.txt"
                                            << QStringList({contents}) << "" << "";
}

void TestHelpLoading::contentsEntries()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, outline);
    QFETCH(QString, filledPath);
    QFETCH(QString, field);

    const QByteArray text = HelpTestArchive::xhtml(QStringLiteral("<p>filled</p>")).toUtf8();
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>top</p>")).add(entry, text);
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    QCOMPARE(access.contentsOutline(), outline);
    // A fresh SectionNode's source is the value that unfilled sections keep.
    const QString defaultSource = SectionNode(nullptr).source;
    // Walks each child of Contents down its first-child chain. That is enough, since each row
    // creates at most one chain, such as A and then B.
    for (SectionNode *child : access.contents()->children) {
        for (SectionNode *node = child; node;
             node = node->children.isEmpty() ? nullptr : node->children.first()) {
            const bool filled = access.sectionPath(node) == filledPath;
            QCOMPARE(node->source, filled && field == "source" ? QString::fromUtf8(text)
                                                               : defaultSource);
            QCOMPARE(node->styleSheet, filled && field == "styleSheet" ? QString::fromUtf8(text)
                                                                       : QString());
        }
    }
    // No row writes the project sheet, which is read only from "Project Style
    // Sheet/StyleSheet.txt".
    QCOMPARE(access.projectStyleSheet(), QString());
}

void TestHelpLoading::sectionStyleSheets()
{
    HelpTestArchive archive;
    // The project sheet comes before any page, and the Contents page has an empty body.
    archive.add(QStringLiteral("Project Style Sheet/StyleSheet.txt"), "p{color:#ff0000}")
        .page(QString(), QString())
        .add(QStringLiteral("Contents/A/stylesheet.txt"), "h1{color:blue}")
        .add(QStringLiteral("Contents/A/B/stylesheet.txt"), "h2{color:green}")
        .page(QStringLiteral("A/B"), QStringLiteral("<p>b</p>"));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    QCOMPARE(access.projectStyleSheet(), QStringLiteral("p{color:#ff0000}"));
    // The project sheet is also kept on the root's "Project Style Sheet" child.
    QCOMPARE(access.root()->childByName(QStringLiteral("Project Style Sheet"))->styleSheet,
             QStringLiteral("p{color:#ff0000}"));
    // Project sheet, then the sheets from the outermost section down,
    // nothing between them.
    QCOMPARE(access.sectionStyleSheet(access.section(QStringLiteral("root/Contents/A/B"))),
             QStringLiteral("p{color:#ff0000}h1{color:blue}h2{color:green}"));
    // Contents has no sheet of its own, so it gets only the project sheet.
    QCOMPARE(access.sectionStyleSheet(access.contents()), QStringLiteral("p{color:#ff0000}"));
    // The sheet reaches the rendered page.
    QTextDocument *page = access.document(access.section(QStringLiteral("root/Contents/A/B")));
    const QTextCursor text = page->find(QStringLiteral("b"));
    QVERIFY(!text.isNull());
    // The project rule colouring p red reaches the "b" paragraph of the rendered A/B page.
    QCOMPARE(text.charFormat().foreground().color(), QColor(Qt::red));
}

void TestHelpLoading::faqItem_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("faqPath");

    // A section counts as the FAQ when its name starts with "faq" in any case. "Questions faq"
    // only ends with it, so it does not count.
    QTest::newRow("none") << QStringList({"A", "A/B"}) << "";
    QTest::newRow("top level") << QStringList({"FAQ", "B"}) << "root/Contents/FAQ";
    QTest::newRow("deep, any case") << QStringList({"A", "A/B/faq"}) << "root/Contents/A/B/faq";
    // Pre-order is Contents, Faq list, A, fAq two, so "fAq two" is the last match and becomes the
    // FAQ.
    QTest::newRow("last in pre-order wins")
        << QStringList({"Faq list", "A", "A/fAq two"}) << "root/Contents/A/fAq two";
    QTest::newRow("prefix only") << QStringList({"Questions faq"}) << "";
}

void TestHelpLoading::faqItem()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, faqPath);

    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>top</p>"));
    for (const QString &folder : folders)
        archive.page(folder, QStringLiteral("<p>%1</p>").arg(folder));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    QAction *faq = access.ui()->actionFAQ;
    // With no FAQ section, the action is hidden and no item is kept.
    if (faqPath.isEmpty()) {
        QVERIFY(!faq->isVisible());
        QVERIFY(!access.faqItem());
        return;
    }
    QVERIFY(faq->isVisible());
    QCOMPARE(access.faqItem(), access.contentsItemFor(access.section(faqPath)));

    // The action moves to the FAQ section and selects its tree item. That adds one history entry
    // to the starting one, giving 2.
    faq->trigger();
    QCOMPARE(access.current(), access.section(faqPath));
    QCOMPARE(access.ui()->contentsTreeWidget->currentItem(), access.faqItem());
    QCOMPARE(access.history().size(), 2);
    // Again on the FAQ page: nothing more is recorded.
    faq->trigger();
    QCOMPARE(access.history().size(), 2);
}

void TestHelpLoading::imagesGroupedByFolder()
{
    // A stale image is put into the program-wide table first. The size of 2 checked below shows
    // that loading replaced the whole table.
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("stale.png"))].imageData = "old";
    HelpTestArchive archive;
    // Each folder directly under Project Images is one image. url.txt gives its key, imagePath.txt
    // gives its path, and the other file gives its bytes, whatever their order in the folder.
    // Files directly under Project Images, or two folders deep, are ignored.
    archive.page(QString(), QStringLiteral("<p>top</p>"))
        .add(QStringLiteral("Project Images/F/x.png"), QByteArray("PNG\0bytes", 9))
        .add(QStringLiteral("Project Images/G/url.txt"), "images/g.png")
        .add(QStringLiteral("Project Images/F/imagePath.txt"), "C:/pictures/x.png")
        .add(QStringLiteral("Project Images/F/url.txt"), "images/x.png")
        .add(QStringLiteral("Project Images/G/g.gif"), "GIF")
        .add(QStringLiteral("Project Images/loose.png"), "ignored")
        .add(QStringLiteral("Project Images/H/I/deep.png"), "ignored");
    TessoraHelpMainWindow window(archive.write());

    const auto &images = TessoraHelpData::projectImages();
    QCOMPARE(images.size(), 2);
    const TessoraHelpData::ProjectImage x = images.value(QUrl(QStringLiteral("images/x.png")));
    // The image bytes contain a zero byte, and all 9 bytes are kept, unlike text files, which stop
    // at a zero byte.
    QCOMPARE(x.imageData, QByteArray("PNG\0bytes", 9));
    QCOMPARE(x.imagePath, QStringLiteral("C:/pictures/x.png"));
    QCOMPARE(images.value(QUrl(QStringLiteral("images/g.png"))).imageData, QByteArray("GIF"));
}

// A page's image is found under its file name in the image table, which an
// image folder's url.txt names; the pre-rendered document holds the picture.
// The pages are shown from copies made when they were built; an animated
// picture on the page shown still moves.
void TestHelpLoading::animatedPictureMovesOnShownPage()
{
    // An animated GIF from the test resources, stored in the archive as the image with key
    // "anim.gif".
    QFile gif(QStringLiteral(":/helpviewertest/data/animated.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>Look <img src=\"images/anim.gif\" /> here</p>"))
        .add(QStringLiteral("Project Images/1/url.txt"), "anim.gif")
        .add(QStringLiteral("Project Images/1/anim.gif"), gif.readAll());
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);
    QTextDocument *page = access.document(access.contents());
    QVERIFY(page);
    QSet<QRgb> seen;
    // The resource on the stored page is polled until pixel (3, 3) has shown at least three
    // different colours, which can only happen if the picture moves.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QPixmap frame = page->resource(QTextDocument::ImageResource,
                                                                      QUrl(QStringLiteral("anim.gif")))
                                                           .value<QPixmap>();
                                 if (!frame.isNull())
                                     seen.insert(frame.toImage().pixel(3, 3));
                                 return seen.size() >= 3;
                             }()),
                             TestBudget::milliseconds());
}

void TestHelpLoading::imageReachesRenderedPage()
{
    // A 12 by 8 blue picture encoded as PNG in memory.
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));

    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>See <img src=\"images/blue.png\" /> here</p>"))
        .add(QStringLiteral("Project Images/1/url.txt"), "blue.png")
        .add(QStringLiteral("Project Images/1/blue.png"), png);
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    QTextDocument *page = access.document(access.contents());
    // The page holds the resource under "blue.png", the key from url.txt, not under the img src
    // path.
    const QVariant shown = page->resource(QTextDocument::ImageResource,
                                          QUrl(QStringLiteral("blue.png")));
    QVERIFY(shown.isValid());
    // The resource may be held as a QImage or as a QPixmap, so both are accepted.
    const QImage image = shown.value<QImage>().isNull() ? shown.value<QPixmap>().toImage()
                                                        : shown.value<QImage>();
    QCOMPARE(image.size(), QSize(12, 8));
    QCOMPARE(QColor(image.pixel(3, 3)), QColor(Qt::blue));
}

// Index entries of the archive stay only under paths whose page is not
// rebuilt; a rendered page files its own anchors.
void TestHelpLoading::indexFromArchiveAndPages()
{
    HelpTestArchive archive;
    // Entry 1 points at Usage, whose page is rebuilt, so "stale" is dropped. Entries 2 and 3 point
    // at Gone, which has no page, so they are kept. "3/extra/word.txt" lies one folder too deep
    // and is ignored.
    archive.page(QString(), QStringLiteral("<p>top</p>"))
        .page(QStringLiteral("Usage"),
              QStringLiteral("<p><a id=\"enc\" wordindex=\"Encoding, codec\"></a>Text</p>"))
        .add(QStringLiteral("Project Index/1/word.txt"), "stale")
        .add(QStringLiteral("Project Index/1/basepath.txt"), "root/Contents/Usage")
        .add(QStringLiteral("Project Index/1/anchorName.txt"), "old")
        .add(QStringLiteral("Project Index/2/word.txt"), "Orphan")
        .add(QStringLiteral("Project Index/2/anchorName.txt"), "o")
        .add(QStringLiteral("Project Index/2/contentName.txt"), "Gone")
        .add(QStringLiteral("Project Index/2/basepath.txt"), "root/Contents/Gone")
        .add(QStringLiteral("Project Index/3/basepath.txt"), "root/Contents/Gone")
        .add(QStringLiteral("Project Index/3/word.txt"), "orphan")
        .add(QStringLiteral("Project Index/3/anchorName.txt"), "p")
        .add(QStringLiteral("Project Index/3/extra/word.txt"), "ignored");
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    const auto &anchors = TessoraHelpData::anchorIndex();
    const QList<TessoraHelpData::IndexedAnchors> usage =
        anchors.value(QStringLiteral("root/Contents/Usage"));
    // "Encoding, codec" is split at the comma into two anchors, with the space before "codec"
    // removed. contentName is the section's name.
    QCOMPARE(usage.size(), 2);
    QCOMPARE(usage.at(0).word, QStringLiteral("Encoding"));
    QCOMPARE(usage.at(1).word, QStringLiteral("codec"));
    QCOMPARE(usage.at(0).contentName, QStringLiteral("Usage"));
    QCOMPARE(anchors.value(QStringLiteral("root/Contents/Gone")).size(), 2);
    QVERIFY(anchors.value(QStringLiteral("root/Contents")).isEmpty());

    // Words as written, sorted; only words written alike are merged;
    // addresses kept whole.
    QCOMPARE(access.indexEntries().keys(), QStringList({"Encoding", "Orphan", "codec", "orphan"}));
    QCOMPARE(access.indexEntries().value(QStringLiteral("Encoding")),
             QStringList({"root/Contents/Usage#enc"}));
    QCOMPARE(access.indexEntries().value(QStringLiteral("Orphan")),
             QStringList({"root/Contents/Gone#o"}));
    QCOMPARE(access.indexEntries().value(QStringLiteral("orphan")),
             QStringList({"root/Contents/Gone#p"}));
}

void TestHelpLoading::indexTree()
{
    HelpTestArchive archive;
    // "beta" is listed twice in one anchor. The second anchor adds digit-led, underscore-led,
    // non-ASCII and lower-case words.
    archive.page(QString(), QStringLiteral("<p>top</p>"))
        .page(QStringLiteral("A"),
              QStringLiteral("<p><a id=\"one\" wordindex=\"beta,Alpha,beta,BOM\"></a>One</p>"
                             "<p><a id=\"two\" wordindex=\"9lives,\u00e9t\u00e9,__n__ and __N__,"
                             "alpha\"></a>Two</p>"));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);

    QTreeWidget *tree = access.ui()->indexTreeWidget;
    QStringList words;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        words << tree->topLevelItem(i)->text(0);
    // The case as written; alphabetical whatever the case, words written
    // alike but for case in code unit order; digits and "_" before letters,
    // ASCII letters before the rest.
    QCOMPARE(words, QStringList({"9lives", "__n__ and __N__", "Alpha", "alpha", "beta", "BOM",
                                 "\u00e9t\u00e9"}));
    // Index 4 is "beta". Its two listings are not merged, and each shows the address without
    // "root/", as "Contents/A#one".
    QTreeWidgetItem *beta = tree->topLevelItem(4);
    QCOMPARE(beta->childCount(), 2);
    QCOMPARE(beta->child(0)->text(0), QStringLiteral("Contents/A#one"));
    QCOMPARE(beta->child(1)->text(0), QStringLiteral("Contents/A#one"));
    // Word items start collapsed, and long addresses are elided in the middle.
    QVERIFY(!beta->isExpanded());
    QVERIFY(tree->header()->isHidden());
    QCOMPARE(tree->textElideMode(), Qt::ElideMiddle);
}

void TestHelpLoading::textUpToZeroByte()
{
    HelpTestArchive archive;
    // The project sheet stops at the first zero byte, so "p{}\0junk" becomes "p{}".
    archive.page(QString(), QStringLiteral("<p>top</p>"))
        .add(QStringLiteral("Project Style Sheet/StyleSheet.txt"), QByteArray("p{}\0junk", 8));
    TessoraHelpMainWindow window(archive.write());
    QCOMPARE(HelpWindowTestAccess(window).projectStyleSheet(), QStringLiteral("p{}"));
}

// An archive written by python's zipfile (deflated, UTF-8 names) loads the
// same way.
void TestHelpLoading::pythonWrittenArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("python.zip"));
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('Contents/source.txt', '<html><body><p>top</p></body></html>')\n"
        "    z.writestr('Contents/\u00dcber/source.txt', '<html><body><p>\u00fcber page</p></body></html>')\n");
    QProcess python;
    // python3 must be on the path. The archive path reaches the script as sys.argv[1].
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    QVERIFY(python.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(python.exitCode(), 0);

    TessoraHelpMainWindow window(path);
    HelpWindowTestAccess access(window);
    // The non-ASCII folder name is read as UTF-8, both in the tree and in the section path.
    QCOMPARE(access.contentsOutline(), QStringList({"Contents", ".\u00dcber"}));
    QCOMPARE(shownText(access.document(access.section(QStringLiteral("root/Contents/\u00dcber")))),
             QStringLiteral("\u00fcber page"));
}

// A project that cannot be read opens a window whose viewer says why; the
// program-wide tables keep what they held.
void TestHelpLoading::unreadableProject_data()
{
    QTest::addColumn<QString>("path");
    // A word of the reason the viewer must show.
    QTest::addColumn<QString>("says");
    // The cases are a missing file, a text file (this source file), and a folder. says is a word
    // that the reason must contain.
    QTest::newRow("missing") << "/nonexistent/help.zip" << "does not exist";
    QTest::newRow("not a zip") << QFINDTESTDATA("tst_helploading.cpp") << "Invalid";
    QTest::newRow("a folder") << QDir::tempPath() << "Unable to create or open";

    // A project whose every entry is zip64, as python's force_zip64 writes
    // it: refused with the reader's reason instead of an empty window.
    static QTemporaryDir folder;
    ZipTestArchive zip64;
    ZipTestEntry page = ZipTestEntry::stored("Contents/source.txt", "<body><p>Top</p></body>");
    // The only difference from a plain stored page is the version needed, 45.
    page.versionNeeded = 45;
    zip64.entries << page;
    const QString zip64Path = folder.filePath(QStringLiteral("zip64.zip"));
    QFile file(zip64Path);
    if (file.open(QIODevice::WriteOnly))
        file.write(zip64.bytes());
    QTest::newRow("zip64 entries only") << zip64Path << "zip64";

    // Likewise one whose every entry is bzip2, as python's ZIP_BZIP2
    // writes it (method 12, version 4.6).
    ZipTestArchive bzip2;
    // The same page record is reused, now with method 12 and version 46.
    page.method = 12;
    page.versionNeeded = 46;
    bzip2.entries << page;
    const QString bzip2Path = folder.filePath(QStringLiteral("bzip2.zip"));
    QFile bzip2File(bzip2Path);
    if (bzip2File.open(QIODevice::WriteOnly))
        bzip2File.write(bzip2.bytes());
    QTest::newRow("bzip2 entries only") << bzip2Path << "bzip2";

    // Info-ZIP's zip, asked for bzip2 or a password, packs every page so
    // and stores the folder entries plainly: no page can be read, and the
    // project is refused as the one above, not opened as folders whose every
    // page says it could not be read.
    const QString tree = folder.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/Contents/A"));
    const QByteArray pageText = QByteArray("<html><body><p>A page of the help.</p></body></html>\n").repeated(20);
    for (const char *name : {"/Contents/source.txt", "/Contents/A/source.txt"}) {
        QFile page(tree + QLatin1String(name));
        if (page.open(QIODevice::WriteOnly))
            page.write(pageText);
    }
    const QList<QPair<QString, QStringList>> packings = {
        {QStringLiteral("bzip2"), {QStringLiteral("-Z"), QStringLiteral("bzip2")}},
        {QStringLiteral("encrypted"), {QStringLiteral("-P"), QStringLiteral("secret")}}};
    for (const auto &packing : packings) {
        const QString zipPath = folder.filePath(QStringLiteral("info-%1.zip").arg(packing.first));
        QProcess zip;
        zip.setWorkingDirectory(tree);
        // zip runs inside the tree folder, so entry names start with "Contents/". -r also adds the
        // folder entries.
        zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r")} + packing.second
                                             + QStringList{zipPath, QStringLiteral("Contents")});
        zip.waitForFinished(TestBudget::milliseconds());
        // The word that must appear is the packing's name: "bzip2" or "encrypted".
        QTest::addRow("zip -r, %s pages and folder entries", qPrintable(packing.first))
            << zipPath << packing.first;
    }

    // An end record that miscounts its whole directory: damaged, neither
    // a project without pages nor one of which some pages might be read.
    ZipTestArchive miscounted;
    miscounted.entries << ZipTestEntry::stored("Contents/source.txt", "<body><p>Top</p></body>")
                       << ZipTestEntry::stored("Contents/A/source.txt", "<body><p>A</p></body>");
    // The archive holds 2 entries, but its end record claims 0, 1 or 3. Each count must be
    // reported as possibly corrupted.
    for (int count : {0, 1, 3}) {
        miscounted.entryCount = count;
        const QString path = folder.filePath(QStringLiteral("count%1.zip").arg(count));
        QFile countFile(path);
        if (countFile.open(QIODevice::WriteOnly))
            countFile.write(miscounted.bytes());
        QTest::addRow("entry count %d of 2", count) << path << "Archive might be corrupted";
    }
}

void TestHelpLoading::unreadableProject()
{
    QFETCH(QString, path);
    QFETCH(QString, says);
    // The reader's own message for this path is taken, so the test follows its wording. A nonzero
    // code confirms that the reader refuses every row.
    TessoraUnZip reader;
    const int code = reader.open(path);
    QVERIFY(code != 0);
    const QString reason = TessoraUnZip::errorString(code);
    // A marker key in the program-wide anchor index must survive the failed load.
    TessoraHelpData::anchorIndex()[QStringLiteral("kept")] = {};

    TessoraHelpMainWindow window(path);
    HelpWindowTestAccess access(window);
    QVERIFY(access.root());
    // The root is still built with its four children, while both trees stay empty and there is no
    // history.
    QCOMPARE(access.root()->children.size(), 4);
    QCOMPARE(access.ui()->contentsTreeWidget->topLevelItemCount(), 0);
    QCOMPARE(access.ui()->indexTreeWidget->topLevelItemCount(), 0);
    QCOMPARE(access.historyIndex(), -1);
    QVERIFY(TessoraHelpData::anchorIndex().contains(QStringLiteral("kept")));
    const QString text = viewerText(access);
    QVERIFY2(text.contains(QStringLiteral("Help not available")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));

    // Nothing to move to, and nothing breaks when asked.
    for (QAction *action : {access.ui()->actionNextPage, access.ui()->actionPreviousPage,
                            access.ui()->actionPreviousWindow, access.ui()->actionNextWindow,
                            access.ui()->actionContents}) {
        action->trigger();
    }
    access.ui()->lineEdit->setText(QStringLiteral("help"));
    QMetaObject::invokeMethod(access.ui()->lineEdit, "returnPressed");
    access.followAddress(QStringLiteral("root/Contents#x"));
    QCOMPARE(access.ui()->searchTreeWidget->topLevelItemCount(), 0);
    QCOMPARE(viewerText(access), text);
}

void TestHelpLoading::projectWithoutPages()
{
    HelpTestArchive archive;
    // A style sheet and a picture, but no source.txt anywhere.
    archive.add(QStringLiteral("Project Style Sheet/StyleSheet.txt"), "p{}")
        .add(QStringLiteral("Contents/A/picture.png"), "png");
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);
    QVERIFY(viewerText(access).contains(QStringLiteral("holds no pages")));
    // Without pages, the folder A still gets a tree entry, unlike an unreadable project, whose
    // tree stays empty.
    QCOMPARE(access.contentsOutline(), QStringList({"Contents", ".A"}));
}

void TestHelpLoading::firstState()
{
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>Welcome</p>"));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);
    Ui::TessoraHelpMainWindow *ui = access.ui();

    // The title of a window constructed directly on a path.
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessora File Search Help"));
    // The window starts on Contents, with page 0 of the stack, the contents tree, shown.
    QCOMPARE(access.current(), access.contents());
    QCOMPARE(viewerText(access), QStringLiteral("Welcome"));
    QCOMPARE(ui->stackedWidget->currentIndex(), 0);
    // No children, yet Next Page starts enabled: it wraps to the top.
    QVERIFY(!ui->actionPreviousPage->isEnabled());
    QVERIFY(ui->actionNextPage->isEnabled());
    // The start is recorded as one history entry at cursor position 0 with a null anchor, so both
    // history moves start disabled.
    QCOMPARE(access.history().size(), 1);
    QCOMPARE(access.history().first().cursorPosition, 0);
    QVERIFY(access.history().first().anchor.isNull());
    QVERIFY(!ui->actionPreviousWindow->isEnabled());
    QVERIFY(!ui->actionNextWindow->isEnabled());
    // These three actions stay disabled from the start.
    for (QAction *inert : {ui->actionSpacer1, ui->action_Contents_Navigation,
                           ui->action_History_Navigation}) {
        QVERIFY(!inert->isEnabled());
    }
    QVERIFY(ui->searchTreeWidget->header()->isHidden());
    for (QAction *move : {ui->actionPreviousPage, ui->actionNextPage, ui->actionPreviousWindow,
                          ui->actionNextWindow}) {
        QVERIFY2(!move->icon().isNull(), qPrintable(move->objectName()));
    }

    // The splitter puts the left side at 150 pixels, its least width, once
    // the window runs: the titles here are short.
    window.resize(600, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(ui->splitter->sizes().first(), 150);

    // Index shows stack page 1 and Search shows page 2.
    ui->actionIndex->trigger();
    QCOMPARE(ui->stackedWidget->currentIndex(), 1);
    ui->actionSearch->trigger();
    QCOMPARE(ui->stackedWidget->currentIndex(), 2);

    // Closing emits tessoraWindowClosed exactly once.
    QSignalSpy closed(&window, &TessoraHelpMainWindow::tessoraWindowClosed);
    QVERIFY(window.close());
    QCOMPARE(closed.count(), 1);
}

// The pages are rendered behind the busy dialog, which goes once they are.
void TestHelpLoading::everyToolBarButtonShows_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("pointSize");

    // A pointSize of 0 keeps the application font. 16 makes the buttons wider.
    QTest::newRow("without FAQ") << "Usage" << 0;
    QTest::newRow("with FAQ") << "FAQ" << 0;
    QTest::newRow("with FAQ, large font") << "FAQ" << 16;
}

// The window opens wide enough for its tool bar: a button past the tool
// bar's edge hides behind the overflow arrow, and Back and Forward are last.
void TestHelpLoading::everyToolBarButtonShows()
{
    QFETCH(QString, folder);
    QFETCH(int, pointSize);

    // The font is changed before the window is built and restored once it is shown, so the window
    // lays out with it while later tests see the old font.
    const QFont oldFont = QApplication::font();
    if (pointSize > 0) {
        QFont font = oldFont;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>Welcome</p>"))
        .page(folder, QStringLiteral("<p>page</p>"));
    TessoraHelpMainWindow window(archive.write());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setFont(oldFont);
    QToolBar *toolBar = HelpWindowTestAccess(window).ui()->toolBar;

    int shown = 0;
    for (QAction *action : toolBar->actions()) {
        // Separators and hidden actions, such as FAQ when there is no FAQ section, are skipped.
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget *button = toolBar->widgetForAction(action);
        QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
        // Each button must lie wholly inside the tool bar, not be pushed behind the overflow
        // arrow.
        QVERIFY2(toolBar->rect().contains(button->geometry()), qPrintable(action->objectName()));
        ++shown;
    }
    // The FAQ button is the only difference between 11 and 10.
    QCOMPARE(shown, folder == QLatin1String("FAQ") ? 11 : 10);
}

void TestHelpLoading::busyDialogWhileLoading()
{
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>top</p>")).page(QStringLiteral("A"), "<p>a</p>");
    const QString path = archive.write();
    QStringList seen;
    // A zero-interval timer fires whenever events are processed. Any title it records shows a
    // visible busy dialog while the constructor ran.
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<BusyDialog *>(top) && top->isVisible())
                seen << top->windowTitle() + QLatin1Char('|')
                        + top->findChild<QLabel *>(QStringLiteral("titleLabel"))->text();
        }
    });
    probe.start();
    TessoraHelpMainWindow window(path);
    probe.stop();
    QVERIFY(!seen.isEmpty());
    // The first dialog seen shows "Loading help pages" both as its title and, styled, as its
    // label.
    QCOMPARE(seen.first(), QStringLiteral("Loading help pages|<p style=\"font-size:14pt;"
                                          "font-family:Arial;\">Loading help pages</p>"));
    // Once construction returns, no busy dialog is left among the top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BusyDialog *>(top));
}

// A table that cannot be as narrow as the view (its lines kept whole) is
// reached by scrolling: the page is laid out as wide as the table, its
// borders and padding included, at every width of the window, and no line
// of the page, empty ones included, stands past the page's right edge.
void TestHelpLoading::pageAsWideAsItsTables()
{
    HelpTestArchive archive;
    // The table is 100% wide, with a 6-pixel border, 12 pixels of padding and cells that do not
    // wrap, so it cannot shrink below its text.
    archive.page(QString(),
                 QStringLiteral("<p>before</p><table style=\"width: 100%; border: 6px solid #000000\" "
                                "cellpadding=\"12\"><caption>A caption</caption><tr><td style=\"white-space: "
                                "nowrap\">Ctrl+Shift+S then Alt+X</td><td style=\"white-space: nowrap\">"
                                "Save as a new file</td></tr></table><p>after</p>"));
    TessoraHelpMainWindow window(archive.write());
    HelpWindowTestAccess access(window);
    window.resize(600, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TessoraHelpViewer *view = access.ui()->helpViewer;
    QTextDocument *page = view->document();
    QTextTable *grid = qobject_cast<QTextTable *>(page->rootFrame()->childFrames().value(0));
    QVERIFY(grid);
    int fitted = 0;
    // 71 window widths, from 640 down to 360 in steps of 4.
    for (int width = 640; width >= 360; width -= 4) {
        window.resize(width, 500);
        // Events are processed twice before each layout is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const qreal pageWidth = page->textWidth();
        const QAbstractTextDocumentLayout *layout = page->documentLayout();
        const QRectF table = layout->frameBoundingRect(grid);
        // One pixel of slack for rounding.
        QVERIFY2(table.right() <= pageWidth + 1,
                 qPrintable(QStringLiteral("view %1: the table reaches %2 on a page %3 wide")
                                .arg(view->viewport()->width()).arg(table.right()).arg(pageWidth)));
        // The end of each line is the block's left edge, plus the line's x, plus its natural
        // width. This must hold for every block, empty ones and those inside the table included.
        for (QTextBlock block = page->firstBlock(); block.isValid(); block = block.next()) {
            const qreal left = layout->blockBoundingRect(block).left();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                QVERIFY2(left + line.x() + line.naturalTextWidth() <= pageWidth + 1,
                         qPrintable(QStringLiteral("view %1: \"%2\" reaches %3 on a page %4 wide")
                                        .arg(view->viewport()->width())
                                        .arg(block.text())
                                        .arg(left + line.x() + line.naturalTextWidth())
                                        .arg(pageWidth)));
            }
        }
        // Counts 1 for each width where the page is wider than the viewport, which means a
        // horizontal scroll is needed.
        fitted += pageWidth > view->viewport()->width();
    }
    // Some widths were too narrow for the table.
    QVERIFY(fitted > 0);
}

TESSORA_TEST(TestHelpLoading)
#include "tst_helploading.moc"
