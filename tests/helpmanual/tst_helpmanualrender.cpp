// Every page of the shipped manual renders in the help viewer without a
// message, shows every picture it names from the project images, and files
// exactly the index anchors it declares.
#include "helpmanualproject.h"
#include "tessorahelpdata.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QDomDocument>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QtTest>

#ifdef TESSORA_HAVE_HELP_RENDERER
namespace {

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

// The (anchor, word) pairs a page declares through wordindex attributes.
QStringList declaredIndex(const QString &source)
{
    QStringList pairs;
    QDomDocument document;
    document.setContent(source);
    const QDomNodeList links = document.elementsByTagName(QStringLiteral("a"));
    for (int i = 0; i < links.count(); ++i) {
        const QDomElement a = links.at(i).toElement();
        if (!a.hasAttribute(QStringLiteral("id")) || a.hasAttribute(QStringLiteral("href"))
            || !a.hasAttribute(QStringLiteral("wordindex")))
            continue;
        for (const QString &word : a.attribute(QStringLiteral("wordindex")).trimmed().split(QLatin1Char(',')))
            pairs.append(a.attribute(QStringLiteral("id")) + QLatin1Char(' ') + word.trimmed());
    }
    return pairs;
}

// The image names of a page's img elements, as the renderer files them.
QStringList imageNames(const QString &source)
{
    QStringList names;
    QDomDocument document;
    document.setContent(source);
    const QDomNodeList images = document.elementsByTagName(QStringLiteral("img"));
    for (int i = 0; i < images.count(); ++i)
        names.append(images.at(i).toElement().attribute(QStringLiteral("src")).trimmed().section(QLatin1Char('/'), -1));
    return names;
}

} // namespace
#endif

class TestHelpManualRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageRendersWithoutMessage_data();
    void pageRendersWithoutMessage();

private:
    HelpManualProject project;
};

void TestHelpManualRender::initTestCase()
{
    QVERIFY2(project.load(HelpManualProject::shippedArchive()), qPrintable(project.errorString()));
    TessoraHelpData::projectImages().clear();
    for (auto it = project.images.cbegin(); it != project.images.cend(); ++it) {
        TessoraHelpData::ProjectImage &image = TessoraHelpData::projectImages()[QUrl(it.key())];
        image.imageData = it.value().data;
        image.imagePath = it.value().imagePath;
    }
}

void TestHelpManualRender::pageRendersWithoutMessage_data()
{
    QTest::addColumn<QString>("path");
    for (const HelpManualSection &section : qAsConst(project.sections))
        QTest::newRow(qPrintable(section.path)) << section.path;
}

void TestHelpManualRender::pageRendersWithoutMessage()
{
#ifndef TESSORA_HAVE_HELP_RENDERER
    QSKIP("the help page renderer (TessoraHelpViewer::setHtmlPage, the page walk) is not built yet");
#else
    QFETCH(QString, path);
    const HelpManualSection *section = project.section(path);
    QVERIFY(section);

    TessoraHelpViewer viewer;
    viewer.clear();
    viewer.setPagePath(section->path);
    viewer.document()->setDefaultStyleSheet(project.sectionStyleSheet(*section));
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    viewer.setHtmlPage(section->source);
    qInstallMessageHandler(previous);
    QVERIFY2(capturedMessages.isEmpty(), qPrintable(capturedMessages.join(QLatin1Char('\n'))));

    // A page that fails to parse leaves the document empty.
    QVERIFY2(viewer.document()->characterCount() > 20, qPrintable(viewer.document()->toPlainText()));

    QStringList filed;
    for (const TessoraHelpData::IndexedAnchors &anchor : TessoraHelpData::anchorIndex().value(section->path)) {
        QCOMPARE(anchor.basepath, section->path);
        QCOMPARE(anchor.contentName, section->name);
        filed.append(anchor.anchorName + QLatin1Char(' ') + anchor.word);
    }
    QCOMPARE(filed, declaredIndex(section->source));

    // Every picture the page names reached the document from the project.
    for (const QString &name : imageNames(section->source)) {
        const QVariant resource = viewer.document()->resource(QTextDocument::ImageResource, QUrl(name));
        const bool drawn = (resource.canConvert<QImage>() && !resource.value<QImage>().isNull())
            || (resource.canConvert<QPixmap>() && !resource.value<QPixmap>().isNull());
        QVERIFY2(drawn, qPrintable(name));
    }
#endif
}

TESSORA_TEST(TestHelpManualRender)
#include "tst_helpmanualrender.moc"
