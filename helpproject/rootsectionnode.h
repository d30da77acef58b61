#ifndef ROOTSECTIONNODE_H
#define ROOTSECTIONNODE_H

#include "sectionnode.h"

// The root of the section tree, named "root". It is built with its four
// fixed sections, in this order: "Project Style Sheet", "Contents",
// "Project Index" and "Project Images"; every help page is a section below
// "Contents". Deleting the root deletes the whole tree.
class RootSectionNode : public SectionNode
{
public:
    RootSectionNode();
    ~RootSectionNode() override;

    void resetSections();

    // The section that a section path names: the names from the root down,
    // joined by "/", with or without the leading "root"; the component after
    // "root" stands for "Contents" and is not compared. The descent stops at
    // the first component that no child matches, so the result is the
    // deepest section reached, never null while "Contents" exists.
    SectionNode *findSectionByPath(const QString &path) const;

    const QString styleSheetSectionName;
    const QString imagesSectionName;
    const QString indexSectionName;
    const QString contentsSectionName;
};

#endif // ROOTSECTIONNODE_H
