// Stand-in for the help viewer's page walk while the viewer has none: the
// page goes through Qt's own HTML import, and the anchors with index words
// are filed in the word index as the walk files them. Only built when no
// viewer source defines setHtmlPage (see CMakeLists.txt).

#include "tessorahelpviewer.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

void TessoraHelpViewer::setHtmlPage(const QString &page)
{
    QDomDocument dom;
    if (!dom.setContent(page))
        return;

    QList<TessoraHelpData::IndexedAnchors> anchors;
    const QDomNodeList links = dom.elementsByTagName(QStringLiteral("a"));
    for (int i = 0; i < links.size(); ++i) {
        QDomElement a = links.at(i).toElement();
        if (!a.hasAttribute(QStringLiteral("id")) || a.hasAttribute(QStringLiteral("href")))
            continue;
        const QString id = a.attribute(QStringLiteral("id"));
        // Qt's import names anchors by "name" only.
        a.setAttribute(QStringLiteral("name"), id);
        if (!a.hasAttribute(QStringLiteral("wordindex")))
            continue;
        const QStringList words =
            a.attribute(QStringLiteral("wordindex")).trimmed().split(QLatin1Char(','));
        for (const QString &word : words)
            anchors.append({word.trimmed(), pageName, id, pagePath});
    }
    TessoraHelpData::anchorIndex()[pagePath] = anchors;

    pressedAnchor.clear();
    setHtml(dom.toString(-1));
    document()->clearUndoRedoStacks();
}
