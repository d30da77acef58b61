// Every page of the shipped manual renders in the help viewer without a
// message, shows every picture it names from the project images, and files
// exactly the index anchors it declares; its rules stand apart from the text
// around them, and its words are large enough to read.
#include "helpmanualproject.h"
#include "tessorahelpdata.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QDomDocument>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

namespace {

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

// A viewer made ready for a page of the manual as the help window makes it:
// the page's place and its style sheets.
void prepareFor(TessoraHelpViewer &viewer, const HelpManualProject &project, const HelpManualSection &section)
{
    viewer.clear();
    viewer.setPagePath(section.path);
    viewer.document()->setDefaultStyleSheet(project.sectionStyleSheet(section));
}

// Builds the manual's page at `path` in the viewer as the help window
// builds it; false when the manual has no such page.
bool buildPage(TessoraHelpViewer &viewer, const HelpManualProject &project, const QString &path)
{
    const HelpManualSection *section = project.section(path);
    if (!section)
        return false;
    prepareFor(viewer, project, *section);
    viewer.setHtmlPage(section->source);
    return true;
}

// The texts of a page's code elements outside pre blocks, white space
// simplified, each once; false when the page is not well-formed.
bool codeOutsidePre(const QString &page, QStringList *pieces)
{
    QDomDocument source;
    if (!source.setContent(page))
        return false;
    const QDomNodeList elements = source.elementsByTagName(QStringLiteral("code"));
    for (int i = 0; i < elements.count(); ++i) {
        bool inPre = false;
        for (QDomNode up = elements.at(i).parentNode(); !up.isNull(); up = up.parentNode())
            inPre = inPre || up.nodeName() == QLatin1String("pre");
        const QString text = elements.at(i).toElement().text().simplified();
        if (!inPre && !text.isEmpty())
            pieces->append(text);
    }
    pieces->removeDuplicates();
    return true;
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

// The frames of the document made by hr elements, nested ones included.
QList<QTextFrame *> ruleFrames(const TessoraHelpViewer &viewer, QTextFrame *frame)
{
    QList<QTextFrame *> rules;
    for (QTextFrame *child : frame->childFrames()) {
        if (viewer.frameTagName(child->format()) == QLatin1String("hr"))
            rules.append(child);
        rules += ruleFrames(viewer, child);
    }
    return rules;
}

bool insideAny(const QList<QTextFrame *> &frames, int position)
{
    for (const QTextFrame *frame : frames) {
        if (position >= frame->firstPosition() && position <= frame->lastPosition())
            return true;
    }
    return false;
}

// The lines of the page that show something, in document coordinates: the
// lines of every block outside the rules that holds more than white space
// and the zero-width marks of empty blocks.
QList<QRectF> visibleLines(const QTextDocument *document, const QList<QTextFrame *> &rules)
{
    QList<QRectF> lines;
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.remove(QChar(0x200B));
        if (text.trimmed().isEmpty() || insideAny(rules, block.position()))
            continue;
        const QTextLayout *blockLayout = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft() - blockLayout->boundingRect().topLeft();
        for (int i = 0; i < blockLayout->lineCount(); ++i)
            lines.append(blockLayout->lineAt(i).rect().translated(origin));
    }
    return lines;
}

// The lines of text that a block's background, painted after them, covers
// in part: a block paints its background over its own area, whatever was
// drawn there before it.
QStringList linesUnderLaterBackgrounds(const QTextDocument *document)
{
    QVector<QPair<QRectF, QString>> drawn;
    QStringList covered;
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF area = layout->blockBoundingRect(block);
        if (block.blockFormat().background().style() != Qt::NoBrush) {
            for (const auto &line : qAsConst(drawn)) {
                const QRectF both = line.first.intersected(area);
                if (both.width() > 0.5 && both.height() > 0.5)
                    covered << line.second;
            }
        }
        const QTextLayout *blockLayout = block.layout();
        const QPointF origin = area.topLeft() - blockLayout->boundingRect().topLeft();
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            const QString text = block.text().mid(line.textStart(), line.textLength()).remove(QChar(0x200B));
            if (!text.trimmed().isEmpty())
                drawn.append({line.naturalTextRect().translated(origin), text});
        }
    }
    return covered;
}

} // namespace

class TestHelpManualRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageRendersWithoutMessage_data();
    void pageRendersWithoutMessage();
    void ruleHasSpaceAround_data();
    void ruleHasSpaceAround();
    void textIsReadable_data();
    void textIsReadable();
    void noBackgroundCoversText_data();
    void noBackgroundCoversText();
    void commandsStayOnOneLine_data();
    void commandsStayOnOneLine();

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
    QFETCH(QString, path);
    const HelpManualSection *section = project.section(path);
    QVERIFY(section);

    TessoraHelpViewer viewer;
    prepareFor(viewer, project, *section);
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
}

void TestHelpManualRender::ruleHasSpaceAround_data()
{
    QTest::addColumn<QString>("path");
    for (const HelpManualSection &section : qAsConst(project.sections)) {
        QDomDocument page;
        page.setContent(section.source);
        if (!page.elementsByTagName(QStringLiteral("hr")).isEmpty())
            QTest::newRow(qPrintable(section.path)) << section.path;
    }
}

// The viewer gives a rule no margins of its own, so a page has to make room
// for it; a rule drawn against the line above or below it reads as an
// underline of that text.
void TestHelpManualRender::ruleHasSpaceAround()
{
    QFETCH(QString, path);
    TessoraHelpViewer viewer;
    QVERIFY(buildPage(viewer, project, path));
    viewer.document()->setTextWidth(600);

    const QList<QTextFrame *> rules = ruleFrames(viewer, viewer.document()->rootFrame());
    QVERIFY(!rules.isEmpty());
    const QList<QRectF> lines = visibleLines(viewer.document(), rules);
    const qreal enough = 4.0;
    for (QTextFrame *rule : rules) {
        const QRectF drawn = viewer.document()->documentLayout()->frameBoundingRect(rule);
        // A line that overlaps the rule counts as a negative gap.
        qreal above = qInf();
        qreal below = qInf();
        for (const QRectF &line : lines) {
            if (line.center().y() < drawn.center().y())
                above = qMin(above, drawn.top() - line.bottom());
            else
                below = qMin(below, line.top() - drawn.bottom());
        }
        const QString where = QStringLiteral("rule at %1: %2 px above, %3 px below")
                                  .arg(drawn.top()).arg(above).arg(below);
        QVERIFY2(above >= enough && below >= enough, qPrintable(where));
    }
}

void TestHelpManualRender::textIsReadable_data()
{
    pageRendersWithoutMessage_data();
}

// A heading or a note smaller than the text around it still keeps 7 points
// (small capitals count at the size of their small letters, 0.7 of the
// font's); sub- and superscripts, which the layout sets smaller itself,
// aside.
void TestHelpManualRender::textIsReadable()
{
    QFETCH(QString, path);
    TessoraHelpViewer viewer;
    QVERIFY(buildPage(viewer, project, path));
    QStringList tooSmall;
    for (QTextBlock block = viewer.document()->firstBlock(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString text = it.fragment().text().remove(QChar(0x200B)).trimmed();
            if (text.isEmpty() || format.isImageFormat()
                || format.verticalAlignment() == QTextCharFormat::AlignSubScript
                || format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                continue;
            const QFont font = format.font();
            qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
            if (font.capitalization() == QFont::SmallCaps && text != text.toUpper())
                points *= 0.7;
            if (points < 7)
                tooSmall << QStringLiteral("\"%1\" at %2 pt").arg(text.left(40)).arg(points);
        }
    }
    QVERIFY2(tooSmall.isEmpty(), qPrintable(tooSmall.join(QStringLiteral("; "))));
}

void TestHelpManualRender::noBackgroundCoversText_data()
{
    pageRendersWithoutMessage_data();
}

// A page in the help window's viewer shows every line whole: no block
// paints its background over text drawn before it (the empty blocks Qt
// keeps between two tables are laid out beside them when they carry one).
void TestHelpManualRender::noBackgroundCoversText()
{
    QFETCH(QString, path);
    TessoraHelpViewer viewer;
    QVERIFY(buildPage(viewer, project, path));
    viewer.document()->setTextWidth(514);
    const QStringList covered = linesUnderLaterBackgrounds(viewer.document());
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral(" | "))));
}

void TestHelpManualRender::commandsStayOnOneLine_data()
{
    pageRendersWithoutMessage_data();
}

// A command the page writes as code in its text reads whole, to be typed
// as it stands: at no width of the help window's page does a line break
// inside one ("./" at a line's end and "run.sh" on the next). Commands in a
// pre block keep their own lines.
void TestHelpManualRender::commandsStayOnOneLine()
{
    QFETCH(QString, path);
    TessoraHelpViewer viewer;
    QVERIFY(buildPage(viewer, project, path));
    QStringList pieces;
    QVERIFY(codeOutsidePre(project.section(path)->source, &pieces));
    QTextDocument *document = viewer.document();
    QStringList broken;
    for (int width = 240; width <= 900; width += 15) {
        document->setTextWidth(width);
        document->documentLayout()->documentSize();
        for (const QString &piece : qAsConst(pieces)) {
            for (QTextCursor found = document->find(piece); !found.isNull();
                 found = document->find(piece, found)) {
                const QTextBlock block = found.block();
                const QTextLayout *layout = block.layout();
                const int start = found.selectionStart() - block.position();
                const int end = found.selectionEnd() - 1 - block.position();
                if (layout->lineForTextPosition(start).lineNumber()
                    != layout->lineForTextPosition(end).lineNumber())
                    broken.append(QStringLiteral("\"%1\" at %2 px").arg(piece).arg(width));
            }
        }
    }
    broken.removeDuplicates();
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
}

TESSORA_TEST(TestHelpManualRender)
#include "tst_helpmanualrender.moc"
