/*
 * Builds the root with its fixed sections and resolves section paths inside the Contents subtree.
 * The constructor calls resetSections only after the section names are initialized, because
 * resetSections reads them.
 */
#include "rootsectionnode.h"

#include <QStringList>

RootSectionNode::RootSectionNode()
    : SectionNode(nullptr)
    , styleSheetSectionName(QStringLiteral("Project Style Sheet"))
    , imagesSectionName(QStringLiteral("Project Images"))
    , indexSectionName(QStringLiteral("Project Index"))
    , contentsSectionName(QStringLiteral("Contents"))
{
    name = QStringLiteral("root");
    parent = nullptr;
    // The base constructor copies root only from a parent, and the root has none, so it is set
    // here.
    root = this;
    resetSections();
}

RootSectionNode::~RootSectionNode() = default;

void RootSectionNode::resetSections()
{
    // Any sections already present are deleted first, so a repeated call leaves just the four
    // fixed ones.
    deleteChildren();
    for (const QString *sectionName :
         {&styleSheetSectionName, &contentsSectionName, &indexSectionName, &imagesSectionName}) {
        auto *section = new SectionNode(this);
        section->name = *sectionName;
        section->root = this;
        appendChild(section);
    }
}

SectionNode *RootSectionNode::findSectionByPath(const QString &path) const
{
    QStringList parts = path.split(QLatin1Char('/'));
    // For "root/Contents/Usage/Intro", "root" is dropped here, the Contents component just below,
    // then Usage and Intro are descended.
    if (parts.first() == name)
        parts.removeFirst();

    SectionNode *node = childByName(contentsSectionName);
    if (!node)
        return nullptr;
    if (!parts.isEmpty())
        parts.removeFirst();

    // The descent also stops at a section without children: with Usage childless,
    // "root/Contents/Usage/x" gives Usage.
    while (!parts.isEmpty() && !node->children.isEmpty()) {
        SectionNode *child = node->childByName(parts.first());
        if (!child)
            break;
        node = child;
        parts.removeFirst();
    }
    return node;
}
