// Measures the help viewer's styling of one large page: matching every
// element against a 500-rule style sheet (the plain form and the six
// pseudo-class forms, as the page walk calls them) and applying the matched
// declarations through the frame, block and character appliers. The page
// has 5,000 elements; its frames, blocks and records are built directly,
// the way the page walk builds them, and that building is timed apart.
//
// The baseline is Qt's own style sheet support on the same page and sheet,
// in the same run: QTextDocument::setHtml with the sheet as the default
// style sheet, less setHtml of the page without it, is what Qt's matching
// and applying take; the whole setHtml with the sheet is set against the
// whole job here (reading the page, matching, applying, building). The
// sides run in turns; each figure is printed as the median and the minimum,
// as ratios against the baseline's, with its target (1.5 each) judged on
// the ratio of the medians.
//
//   tessora-helpviewer-bench [--rules N] [--elements N] [--runs N]
#include "benchoptions.h"
#include "benchprocess.h"
#include "csstables.h"
#include "helpviewertestaccess.h"
#include "tessorastylesheetparse.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextFrame>

#include <cstdio>

namespace {

const QStringList tags = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("span"),
                          QStringLiteral("li"), QStringLiteral("ul"), QStringLiteral("a"),
                          QStringLiteral("b"), QStringLiteral("h2"), QStringLiteral("code"),
                          QStringLiteral("em")};

// Selector shapes the page sheets use, with declarations of every family.
QString styleSheet(int rules)
{
    const QStringList declarations = {
        QStringLiteral("color: #336699; font-weight: bold"),
        QStringLiteral("margin-top: 6pt; margin-bottom: 4px; text-align: justify"),
        QStringLiteral("padding: 3px 4px; border: 1px solid #cccccc; background-color: #f8f8f8"),
        QStringLiteral("font-family: 'DejaVu Sans', Arial; font-size: larger; line-height: 150%"),
        QStringLiteral("text-decoration: underline; letter-spacing: 110%; word-spacing: 2pt"),
        QStringLiteral("text-indent: 9pt; font-style: italic; width: 80%"),
    };
    QString sheet;
    for (int i = 0; i < rules; ++i) {
        const QString tag = tags.at(i % tags.size());
        const int n = i % 50;
        QString selector;
        switch (i % 8) {
        case 0: selector = tag; break;
        case 1: selector = QStringLiteral(".c%1").arg(n); break;
        case 2: selector = QStringLiteral("#e%1").arg(i * 7); break;
        case 3: selector = QStringLiteral("%1.c%2").arg(tag).arg(n); break;
        case 4: selector = QStringLiteral("div %1").arg(tag); break;
        case 5: selector = QStringLiteral("div > %1").arg(tag); break;
        case 6: selector = QStringLiteral("%1:hover").arg(tag); break;
        default: selector = QStringLiteral("ul li.c%1").arg(n); break;
        }
        sheet += selector + QStringLiteral(" { ") + declarations.at(i % declarations.size())
                 + QStringLiteral(" }\n");
    }
    return sheet;
}

// Sections of a div with a heading, paragraphs with inline elements and a
// list; ids and classes as a help page has them.
QString page(int elements)
{
    QString body;
    int count = 1;
    int section = 0;
    while (count < elements) {
        body += QStringLiteral("<div class=\"c%1 section\" id=\"e%2\"><h2>Section %1</h2>")
                    .arg(section % 50).arg(count);
        count += 2;
        for (int p = 0; p < 4 && count < elements; ++p) {
            body += QStringLiteral("<p class=\"c%1\" id=\"e%2\">Text <b>bold</b> and "
                                   "<a href=\"#x\" class=\"c%3\">a link</a> with <code>code</code>.</p>")
                        .arg((section + p) % 50).arg(count).arg(p);
            count += 4;
        }
        body += QStringLiteral("<ul>");
        ++count;
        for (int li = 0; li < 3 && count < elements; ++li) {
            body += QStringLiteral("<li class=\"c%1\">Item <em>%2</em></li>").arg(li).arg(count);
            count += 2;
        }
        body += QStringLiteral("</ul></div>");
        ++section;
    }
    return QStringLiteral("<body>") + body + QStringLiteral("</body>");
}

QHash<QString, QString> attributesOf(const QDomElement &element)
{
    QHash<QString, QString> attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes.insert(map.item(i).nodeName().toLower(), map.item(i).nodeValue());
    return attributes;
}

// Time spent in each step over a pass.
struct Split
{
    qint64 match = 0;
    qint64 apply = 0;
    qint64 build = 0;
};
Split split;

// Styles one element and, depth first, its children; returns the number of
// elements styled.
int styleElement(TessoraHelpViewer &viewer, HelpViewerTestAccess &access,
                 const QDomElement &element, const QList<CssRule> &rules)
{
    QElapsedTimer step;
    step.start();
    const QHash<QString, QString> attributes = attributesOf(element);
    const QString tag = element.nodeName().toLower();

    TessoraRTFTagData record;
    record.tagName = tag;
    record.attributes = attributes;
    record.styleSheetDeclarations = viewer.matchStyleRules(element, rules, attributes);
    record.declarations = record.styleSheetDeclarations;
    for (const QString &pseudoClass : CssTables::supportedPseudoClasses())
        viewer.matchStyleRules(element, pseudoClass, rules, attributes);

    split.match += step.nsecsElapsed();
    step.restart();
    QTextFrame *frame = access.frameStack().constLast();
    record.frameFormat = viewer.applyFrameStyle(frame, record.declarations, attributes, tag);
    record.blockFormat = viewer.applyBlockStyle(frame, record.declarations, attributes, tag);
    record.charFormat = viewer.applyCharStyle(frame, record.declarations, attributes, tag);
    split.apply += step.nsecsElapsed();
    step.restart();

    // Give the records somewhere to live, as the walk does: a frame for
    // each div, a block for each paragraph-like element.
    QTextCursor &cursor = access.buildCursor();
    QTextFrame *opened = nullptr;
    if (tag == QLatin1String("div")) {
        QTextFrameFormat format = record.frameFormat;
        const int key = viewer.newFrameDataKey(format);
        access.frameElementData().insert(key, record);
        opened = cursor.insertFrame(format);
        access.frameStack().append(opened);
    } else if (tag == QLatin1String("p") || tag == QLatin1String("h2")
               || tag == QLatin1String("li")) {
        QTextBlockFormat format = record.blockFormat;
        const int key = viewer.newBlockDataKey(format);
        access.blockElementData().insert(key, record);
        cursor.insertBlock(format, record.charFormat);
        cursor.insertText(element.text().left(20));
    }
    split.build += step.nsecsElapsed();

    int styled = 1;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        styled += styleElement(viewer, access, child, rules);

    if (opened) {
        access.frameStack().removeLast();
        cursor = opened->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
    }
    return styled;
}

int styleElements(TessoraHelpViewer &viewer, const QDomElement &root, const QList<CssRule> &rules)
{
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    return styleElement(viewer, access, root, rules);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const BenchOptions options;
    const int ruleCount = options.number("--rules", 500);
    const int elementCount = options.number("--elements", 5000);
    const int runs = options.number("--runs", 5);

    TessoraStyleSheetParse parser(styleSheet(ruleCount));
    if (!parser.valid) {
        std::fprintf(stderr, "style sheet refused: %s\n", qPrintable(parser.errorMessage));
        return 1;
    }
    QDomDocument document;
    if (!document.setContent(page(elementCount))) {
        std::fprintf(stderr, "page is not well-formed\n");
        return 1;
    }

    const QString html = page(elementCount);
    const QString sheet = styleSheet(ruleCount);
    QVector<double> styling, whole, qtStyling, qtWhole, building;
    int styled = 0;
    const auto setHtmlMs = [&html](const QString &css) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument qtDocument;
        qtDocument.setDefaultStyleSheet(css);
        qtDocument.setHtml(html);
        return timer.nsecsElapsed() / 1e6;
    };
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QDomDocument parsed;
        parsed.setContent(html);
        const double parsing = timer.nsecsElapsed() / 1e6;
        TessoraHelpViewer viewer;
        split = Split();
        styled = styleElements(viewer, parsed.documentElement(), parser.rules);
        styling << (split.match + split.apply) / 1e6;
        building << split.build / 1e6;
        whole << parsing + (split.match + split.apply + split.build) / 1e6;

        const double withSheet = setHtmlMs(sheet);
        const double withoutSheet = setHtmlMs(QString());
        qtWhole << withSheet;
        qtStyling << withSheet - withoutSheet;
    }
    std::printf("rules %d, elements %d, %d runs\n", parser.rules.size(), styled, runs);
    std::printf("%s\n", qPrintable(BenchProcess::targetLine(
                             QStringLiteral("  match and apply, against Qt's styling (setHtml with the sheet "
                                            "less without)"),
                             styling, qtStyling, 1.5)));
    std::printf("%s\n", qPrintable(BenchProcess::targetLine(
                             QStringLiteral("  read, match, apply and build, against setHtml with "
                                            "the sheet"),
                             whole, qtWhole, 1.5)));
    std::printf("  of which building the frames and blocks (the page walk's part): median %.1f ms\n",
                BenchProcess::median(building));
    return 0;
}
