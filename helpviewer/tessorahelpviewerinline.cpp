#include "tessorahelpviewer.h"

#include "helpviewerwalk.h"
#include "tessorastylesheetparse.h"

#include <QDomElement>
#include <QFont>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QPalette>
#include <QTextCursor>
#include <QTextFrame>

// Inline elements: one character format per element, computed from the
// format where it starts, its declarations and its own meaning; the format
// in force before it comes back after it.

using namespace HelpViewerWalk;

namespace {

// The concatenated text of a subtree, gathered without recursion.
QString subtreeText(const QDomNode &top)
{
    QString text;
    QDomNode n = top.firstChild();
    while (!n.isNull()) {
        if (n.isCharacterData() && n.nodeType() == QDomNode::TextNode)
            text += n.nodeValue();
        if (n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n != top && n.nextSibling().isNull())
            n = n.parentNode();
        if (n.isNull() || n == top)
            break;
        n = n.nextSibling();
    }
    return text;
}

bool isCodeLike(const QString &name)
{
    static const QStringList names = {QStringLiteral("var"), QStringLiteral("code"),
                                      QStringLiteral("tt"), QStringLiteral("kbd"),
                                      QStringLiteral("samp")};
    return names.contains(name);
}

// A scaled point size; a format without one keeps none.
void scalePointSize(QTextCharFormat &format, const QTextCharFormat &entry, qreal factor)
{
    const qreal size = entry.fontPointSize() * factor;
    if (size > 0)
        format.setFontPointSize(size);
}

} // namespace

void TessoraHelpViewer::buildInline(ElementContext &context, const QList<CssRule> &rules)
{
    const QTextCharFormat entry = buildCursor.charFormat();
    QTextCharFormat format = entry;
    // Without declarations the applier gives the entry format back.
    if (!context.declarations.isEmpty()) {
        QTextFrame *frame = buildCursor.currentFrame();
        const QTextCharFormat styled =
            applyCharStyle(frame, context.declarations, context.attributes, context.name);
        mergeFormat(format, styled);
    }

    const QString &name = context.name;
    if (name == QLatin1String("em") || name == QLatin1String("i") || name == QLatin1String("cite")
        || name == QLatin1String("dfn")) {
        format.setFontItalic(true);
    } else if (name == QLatin1String("strong") || name == QLatin1String("b")) {
        format.setFontWeight(QFont::Bold);
    } else if (name == QLatin1String("u")) {
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    } else if (name == QLatin1String("s")) {
        format.setFontStrikeOut(true);
    } else if (name == QLatin1String("sub")) {
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else if (name == QLatin1String("sup")) {
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (name == QLatin1String("big")) {
        scalePointSize(format, entry, 1.25);
    } else if (name == QLatin1String("small")) {
        scalePointSize(format, entry, 0.8);
    } else if (isCodeLike(name)) {
        format.setFontStyleHint(QFont::Monospace);
        format.setFontItalic(false);
        format.setFontWeight(QFont::Normal);
        format.setFontFamily(QStringLiteral("courier"));
        format.setProperty(QTextFormat::UserProperty, QVariant::fromValue(context.record));
        // Qt hashes every record alike and tells no two records equal:
        // each code element's format is one of its own, and without a
        // number of its own beside the record every format of a page's
        // code would be compared with every other one.
        format.setProperty(elementDataIndexHashProperty, buildCursor.position());
    } else if (name == QLatin1String("font")) {
        buildFontElement(context, format);
    } else if (name == QLatin1String("a")) {
        buildAnchorElement(context, format);
    } else if (name == QLatin1String("br")) {
        startBlockAfterParagraph();
        buildCursor.insertText(QString(QChar::LineSeparator));
        buildCursor.movePosition(QTextCursor::EndOfBlock);
    } else if (name == QLatin1String("img")) {
        // A picture is content of the line: the space before it shows.
        startBlockAfterParagraph();
        insertPendingSpace();
        const QTextBlock block = buildCursor.block();
        buildImage(context, format);
        keepLineHeightOffPicture(block, entry);
    }

    buildCursor.setCharFormat(format);
    walkChildren(context.element, rules, &format);
    buildCursor.setCharFormat(entry);
}

// A proportional line height is a share of the font's size, not of the
// line: applied to a line holding a picture it left a band as high as a
// fifth of the picture under it. The block's lines are given at least that
// share of the font's height instead.
void TessoraHelpViewer::keepLineHeightOffPicture(const QTextBlock &block,
                                                 const QTextCharFormat &format)
{
    if (!block.isValid() || !block.text().contains(QChar(QChar::ObjectReplacementCharacter)))
        return;
    QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.lineHeightType() != QTextBlockFormat::ProportionalHeight)
        return;
    const qreal fontHeight = QFontMetricsF(format.font()).height();
    blockFormat.setLineHeight(fontHeight * blockFormat.lineHeight() / 100.0,
                              QTextBlockFormat::MinimumHeight);
    QTextCursor(block).setBlockFormat(blockFormat);
}

void TessoraHelpViewer::buildFontElement(ElementContext &context, QTextCharFormat &format)
{
    const auto &attributes = context.attributes;
    const auto size = attributes.constFind(QStringLiteral("size"));
    if (size != attributes.cend()) {
        static const qreal factors[] = {1.0, 0.6, 0.8, 1.0, 1.2, 1.6, 2.0, 2.4};
        const int step = toInt(*size);
        const qreal factor = step >= 1 && step <= 7 ? factors[step] : 1.0;
        // Sizes are taken from the page body, so that they do not compound.
        qreal base = format.fontPointSize();
        const auto record = frameElementData.constFind(frameDataKey(currentFrame->frameFormat()));
        if (record != frameElementData.cend() && record->charFormat.fontPointSize() > 0)
            base = record->charFormat.fontPointSize();
        if (base * factor > 0)
            format.setFontPointSize(base * factor);
    }

    const auto face = attributes.constFind(QStringLiteral("face"));
    if (face != attributes.cend()) {
        QStringList families = face->split(QLatin1Char(','));
        for (QString &family : families) {
            family = family.trimmed();
            family.remove(QLatin1Char('"'));
            family.remove(QLatin1Char('\''));
            family = family.trimmed();
        }
        const QString first = families.takeFirst();
        format.setFontFamily(first);
        if (!first.isEmpty()) {
            QFont::removeSubstitutions(first);
            insertFallbackSubstitutions(first, families);
        }
    }

    const auto color = attributes.constFind(QStringLiteral("color"));
    if (color != attributes.cend()) {
        const QColor value = TessoraStyleSheetParse::parseColor(*color);
        if (value.isValid())
            format.setForeground(QBrush(value));
    }
}

void TessoraHelpViewer::buildAnchorElement(ElementContext &context, QTextCharFormat &format)
{
    const auto &attributes = context.attributes;
    const auto id = attributes.constFind(QStringLiteral("id"));
    const auto href = attributes.constFind(QStringLiteral("href"));
    if (href != attributes.cend()) {
        format.setAnchorHref(*href);
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        format.setForeground(palette().brush(QPalette::Link));
        format.setAnchor(true);
        return;
    }
    if (id == attributes.cend())
        return;

    // One name is kept as a string, not as a list: Qt hashes a list
    // property by its type alone, so every anchor format of a page would
    // share one hash and each new one be compared with all before it.
    format.setProperty(QTextFormat::AnchorName, *id);
    const auto words = attributes.constFind(QStringLiteral("wordindex"));
    if (words != attributes.cend()) {
        QList<TessoraHelpData::IndexedAnchors> &entries = TessoraHelpData::anchorIndex()[pagePath];
        const QStringList parts = words->trimmed().split(QLatin1Char(','));
        for (const QString &part : parts)
            entries.append({part.trimmed(), pageName, *id, pagePath});
    }

    format.setAnchor(true);
    if (!subtreeText(context.element).trimmed().startsWith(wordJoiner)) {
        buildCursor.insertText(QString(wordJoiner), format);
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorName);
    }
}
