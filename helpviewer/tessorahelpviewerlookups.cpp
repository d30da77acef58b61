#include "tessorahelpviewer.h"

#include <QDomNode>
#include <QVector>

// The table scan counts what the page walk will build: rows directly under
// the table and inside row groups (at any depth), each cell as one column.

int TessoraHelpViewer::countRowCells(QDomNode row)
{
    int cells = 0;
    for (QDomNode child = row.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName().toLower();
        if (name == QLatin1String("td") || name == QLatin1String("th"))
            ++cells;
    }
    return cells;
}

namespace {

bool isRowGroup(const QString &name)
{
    return name == QLatin1String("thead") || name == QLatin1String("tbody")
           || name == QLatin1String("tfoot");
}

// Calls visit with each row directly under node or, at any depth, inside
// its row groups. Row groups are entered with a work list rather than by
// recursion, so that a page nesting them very deeply cannot exhaust the stack.
template<typename Visit>
void forEachRow(const QDomNode &node, Visit visit)
{
    QVector<QDomNode> pending{node};
    while (!pending.isEmpty()) {
        const QDomNode group = pending.takeLast();
        for (QDomNode child = group.firstChild(); !child.isNull(); child = child.nextSibling()) {
            const QString name = child.nodeName().toLower();
            if (name == QLatin1String("tr"))
                visit(child);
            else if (isRowGroup(name))
                pending.append(child);
        }
    }
}

} // namespace

int TessoraHelpViewer::countTableColumns(QDomNode node)
{
    int columns = 0;
    forEachRow(node, [&columns](const QDomNode &row) { columns = qMax(columns, countRowCells(row)); });
    return columns;
}

int TessoraHelpViewer::countTableRows(QDomNode node)
{
    int rows = 0;
    forEachRow(node, [&rows](const QDomNode &) { ++rows; });
    return rows;
}

QString TessoraHelpViewer::attributesToText(QHash<QString, QString> attributes)
{
    QString text;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QChar quote = it.value().contains(QLatin1Char('"')) ? QLatin1Char('\'')
                                                                 : QLatin1Char('"');
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + quote + it.value() + quote;
    }
    return text;
}
