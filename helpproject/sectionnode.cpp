/*
 * Implements the owning section tree: each node keeps its children in a list searched by name, and
 * destruction recurses through the children.
 */
#include "sectionnode.h"

#include <utility>

SectionNode::SectionNode(SectionNode *parent)
    : source(QStringLiteral("<body>\n\n</body>"))
    , parent(parent)
{
    // A child takes the parent's url and root; its name and child list start empty.
    if (parent) {
        url = parent->url;
        root = parent->root;
    }
}

SectionNode::~SectionNode()
{
    deleteChildren();
}

void SectionNode::deleteChildren()
{
    // Taken out first, so that nothing reaches a child being deleted.
    const QList<SectionNode *> doomed = std::exchange(children, {});
    qDeleteAll(doomed);
}

SectionNode *SectionNode::childByName(const QString &childName) const
{
    // An unknown name gives index -1, which childAt turns into null.
    return childAt(indexOfChild(childName));
}

SectionNode *SectionNode::childAt(int index) const
{
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

int SectionNode::indexOfChild(const QString &childName) const
{
    for (int i = 0; i < children.size(); ++i) {
        // With duplicate names the first match wins.
        if (children.at(i)->name == childName)
            return i;
    }
    return -1;
}

int SectionNode::appendChild(SectionNode *child)
{
    // The parent set here replaces the one given to the constructor.
    child->parent = this;
    children.append(child);
    return children.size() - 1;
}
