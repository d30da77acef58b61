// The editor's Content/Search command opens the help window on the shipped
// manual: every page in the contents, in the order of the sources, the
// start page shown, the FAQ reachable, the index and its entries working.
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "../helpwindow/helpwindowtestaccess.h"
#include "helpmanualproject.h"
#include "modaldriver.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QPointer>
#include <QtTest>

class TestHelpManualWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contentSearchOpensTheManual();
};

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
    {
        // Pre-rendering every page shows the busy window for a while (some
        // seconds under the sanitizers); it closes by itself.
        ModalDriver driver;
        driver.handle([](QWidget *) {});
        probe.action("actionContent_Search")->trigger();
        QCOMPARE(driver.unexpected(), QStringList());
    }
    QPointer<TessoraHelpMainWindow> help = probe.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    HelpWindowTestAccess access(*help);

    QCOMPARE(access.contentsOutline(), expectedOutline);
    QVERIFY(shownText(access.ui()->helpViewer->document()).contains(QStringLiteral("Tessora Text Editor Help")));
    QVERIFY(access.ui()->actionFAQ->isVisible());
    QVERIFY(access.faqItem());
    QCOMPARE(access.faqItem()->text(0), QStringLiteral("FAQ"));

    // The index holds the manual's words; one of them leads to its page.
    QVERIFY(access.ui()->indexTreeWidget->topLevelItemCount() > 50);
    const QStringList places = access.indexEntries().value(QStringLiteral("save conflict"));
    QCOMPARE(places, QStringList{QStringLiteral("root/Contents/Encodings/Saving and Conflicts#conflict")});
    access.followAddress(places.first());
    QCOMPARE(access.current(), access.section(QStringLiteral("root/Contents/Encodings/Saving and Conflicts")));
    QVERIFY(shownText(access.ui()->helpViewer->document()).contains(QStringLiteral("A worked example")));

    help->close();
    QTRY_VERIFY(!help);
}

TESSORA_TEST(TestHelpManualWindow)
#include "tst_helpmanualwindow.moc"
