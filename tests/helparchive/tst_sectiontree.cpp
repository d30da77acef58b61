/*
 * Checks the section tree behind the help project. A root node builds four fixed sections. Nodes
 * take their root pointer and URL from the parent they are constructed with, and join the parent's
 * children only through appendChild. Other checks cover lookup of a section by a slash-separated
 * path, splitting a page address at its '#', and the root deleting every node below it. Nodes are
 * built on the heap and handed to a parent, which from then on deletes them with the tree.
 */
#include "pageaddress.h"
#include "rootsectionnode.h"
#include "testregistry.h"

#include <QtTest>

// The section tree of the help project: the root's fixed sections, lookup
// by section path, page addresses, and ownership of the nodes.
class TestSectionTree : public QObject
{
    Q_OBJECT

private slots:
    void rootSections();
    void newNode();
    void childOperations();
    void findSectionByPath_data();
    void findSectionByPath();
    void pageAddress_data();
    void pageAddress();
    void deletingTheRootDeletesEveryNode();

private:
    static SectionNode *addSection(SectionNode *parent, const QString &name);
};

namespace {

// Counts the nodes alive, to see that deleting the root deletes each once.
int liveCounted = 0;

class CountedSection : public SectionNode
{
public:
    explicit CountedSection(SectionNode *parent)
        : SectionNode(parent)
    {
        ++liveCounted;
    }
    // Declaring this destructor override only compiles because SectionNode's destructor is
    // virtual, and that is what lets deleting through a SectionNode pointer reach it.
    ~CountedSection() override { --liveCounted; }
};

// A stand-in for the path the help window builds: names from the root down.
QString pathOf(const SectionNode *node)
{
    // Starts with the node's own name and prepends each ancestor's name, the root's included, so
    // Usage under Contents gives "root/Contents/Usage".
    QString path = node->name;
    for (node = node->parent; node; node = node->parent)
        path = node->name + QLatin1Char('/') + path;
    return path;
}

} // namespace

SectionNode *TestSectionTree::addSection(SectionNode *parent, const QString &name)
{
    // The constructor gives the node its root and URL from the parent, and appendChild is what
    // puts it into the parent's children; both are needed for the node to be found by lookups and
    // deleted with the tree.
    auto *section = new CountedSection(parent);
    section->name = name;
    parent->appendChild(section);
    return section;
}

void TestSectionTree::rootSections()
{
    const RootSectionNode root;
    QCOMPARE(root.name, QStringLiteral("root"));
    QCOMPARE(root.parent, nullptr);
    // The root's root pointer is the root itself.
    QCOMPARE(root.root, &root);
    QStringList names;
    for (const SectionNode *section : root.children) {
        names << section->name;
        QCOMPARE(section->parent, &root);
        QCOMPARE(section->root, &root);
        QVERIFY(section->children.isEmpty());
    }
    // These four fixed sections, in this order, are the root's only children after construction.
    QCOMPARE(names, (QStringList{QStringLiteral("Project Style Sheet"), QStringLiteral("Contents"),
                                 QStringLiteral("Project Index"), QStringLiteral("Project Images")}));
    QCOMPARE(root.styleSheetSectionName, names.at(0));
    QCOMPARE(root.contentsSectionName, names.at(1));
    QCOMPARE(root.indexSectionName, names.at(2));
    QCOMPARE(root.imagesSectionName, names.at(3));
}

void TestSectionTree::newNode()
{
    RootSectionNode root;
    root.url = QUrl(QStringLiteral("qrc:/help/"));
    SectionNode *contents = root.childByName(root.contentsSectionName);
    auto *node = new SectionNode(contents);
    contents->appendChild(node);
    // A new node starts with a body holding one blank line, 15 characters, and with an empty style
    // sheet and an empty name.
    QCOMPARE(node->source, QStringLiteral("<body>\n\n</body>"));
    QCOMPARE(node->source.size(), 15);
    QVERIFY(node->styleSheet.isEmpty());
    QVERIFY(node->name.isEmpty());
    QCOMPARE(node->root, &root);
    QCOMPARE(node->parent, contents);
    // The fixed sections were built before the root had a URL.
    QVERIFY(contents->url.isEmpty());
    // This node is constructed after the root got its URL, so it copies that URL. It is never
    // appended, so it is not among the root's children and has to be deleted here.
    auto *orphan = new SectionNode(&root);
    QCOMPARE(orphan->url, root.url);
    delete orphan;

    const SectionNode unparented;
    // Without a parent, a node has no root either.
    QCOMPARE(unparented.root, nullptr);
    QCOMPARE(unparented.parent, nullptr);
}

void TestSectionTree::childOperations()
{
    RootSectionNode root;
    QCOMPARE(root.indexOfChild(QStringLiteral("Project Index")), 2);
    // Child names are matched case-sensitively.
    QCOMPARE(root.indexOfChild(QStringLiteral("project index")), -1);
    QCOMPARE(root.childAt(3)->name, QStringLiteral("Project Images"));
    // Indices outside 0..3 give null instead of failing.
    QCOMPARE(root.childAt(4), nullptr);
    QCOMPARE(root.childAt(-1), nullptr);
    QCOMPARE(root.childByName(QStringLiteral("Missing")), nullptr);
    auto *extra = new SectionNode(nullptr);
    // appendChild returns the new child's index and sets the child's parent, even for a node
    // constructed without one; from then on the root deletes it.
    QCOMPARE(root.appendChild(extra), 4);
    QCOMPARE(extra->parent, &root);
}

void TestSectionTree::findSectionByPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    // The rows pin down how lookup works. The search always starts at Contents. A leading "root"
    // is dropped, and then the next component is skipped without being compared. The remaining
    // components walk children by exact name, stop at the first miss and return the last section
    // found. So in "Root/Contents/Usage" only "Root" is skipped, "Contents" is then missing under
    // Contents, and the result is Contents.
    const QString contents = QStringLiteral("root/Contents");
    const QString usage = QStringLiteral("root/Contents/Usage");
    QTest::newRow("root") << "root" << contents;
    QTest::newRow("root/Contents") << "root/Contents" << contents;
    QTest::newRow("empty path") << "" << contents;
    QTest::newRow("without root") << "Contents/Usage" << usage;
    QTest::newRow("component after root not compared") << "root/Anything/Usage" << usage;
    QTest::newRow("Root is not root") << "Root/Contents/Usage" << contents;
    QTest::newRow("trailing slash") << "root/Contents/Usage/" << usage;
    QTest::newRow("two levels") << "root/Contents/Usage/File Menu"
                                << "root/Contents/Usage/File Menu";
    // The search never leaves Contents, so Open under Project Index is never reached and the walk
    // stops at Usage.
    QTest::newRow("missing middle component") << "root/Contents/Usage/Missing/Open" << usage;
    QTest::newRow("case-sensitive") << "root/Contents/usage" << contents;
    QTest::newRow("beyond a leaf") << "root/Contents/Usage/File Menu/More"
                                   << "root/Contents/Usage/File Menu";
    // Of the two children named Twin, the first is taken, and the walk does not go on into the
    // second one's subtree.
    QTest::newRow("first of two namesakes") << "root/Contents/Twin/Second"
                                            << "root/Contents/Twin";
    QTest::newRow("first namesake's subtree") << "root/Contents/Twin/First"
                                              << "root/Contents/Twin/First";
}

void TestSectionTree::findSectionByPath()
{
    QFETCH(QString, path);
    QFETCH(QString, found);

    RootSectionNode root;
    SectionNode *contents = root.childByName(root.contentsSectionName);
    SectionNode *usage = addSection(contents, QStringLiteral("Usage"));
    addSection(usage, QStringLiteral("File Menu"));
    addSection(root.childByName(root.indexSectionName), QStringLiteral("Open"));
    addSection(addSection(contents, QStringLiteral("Twin")), QStringLiteral("First"));
    addSection(addSection(contents, QStringLiteral("Twin")), QStringLiteral("Second"));

    const SectionNode *section = root.findSectionByPath(path);
    QVERIFY(section);
    QCOMPARE(pathOf(section), found);
}

void TestSectionTree::pageAddress_data()
{
    // The address is split at its first '#'. Without a '#' the anchor is null; with a trailing '#'
    // it is empty but not null; text after a second '#' is dropped.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<bool>("anchorNull");

    QTest::newRow("path only") << "root/Contents/Usage" << "root/Contents/Usage" << QString() << true;
    QTest::newRow("path and anchor") << "root/Contents/Usage#intro" << "root/Contents/Usage"
                                     << "intro" << false;
    QTest::newRow("empty anchor") << "root/Contents/Usage#" << "root/Contents/Usage" << "" << false;
    QTest::newRow("second # ignored") << "Contents/Usage#intro#more" << "Contents/Usage" << "intro"
                                      << false;
    QTest::newRow("anchor only") << "#top" << "" << "top" << false;
}

void TestSectionTree::pageAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, path);
    QFETCH(QString, anchor);
    QFETCH(bool, anchorNull);

    const PageAddress parsed = PageAddress::fromText(address);
    QCOMPARE(parsed.path, path);
    QCOMPARE(parsed.anchor, anchor);
    QCOMPARE(parsed.anchor.isNull(), anchorNull);
}

void TestSectionTree::deletingTheRootDeletesEveryNode()
{
    // Reset because the count is global and shared with the CountedSections made by the other
    // tests.
    liveCounted = 0;
    auto *root = new RootSectionNode;
    SectionNode *contents = root->childByName(root->contentsSectionName);
    for (int i = 0; i < 5; ++i) {
        SectionNode *chapter = addSection(contents, QStringLiteral("Chapter %1").arg(i));
        for (int j = 0; j < 4; ++j)
            addSection(addSection(chapter, QStringLiteral("Page %1").arg(j)), QStringLiteral("Note"));
    }
    // 5 chapters, each with 4 pages that hold one note apiece: 5 + 20 + 20 = 45. The root's fixed
    // sections are plain SectionNodes and are not counted.
    QCOMPARE(liveCounted, 5 + 5 * 4 * 2);
    // Deleting through the base pointer must reach every counted node through the virtual
    // destructors; any node left alive keeps the count above 0.
    delete static_cast<SectionNode *>(root);
    QCOMPARE(liveCounted, 0);
}

#include "tst_sectiontree.moc"
TESSORA_TEST(TestSectionTree)
