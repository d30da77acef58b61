#ifndef SECTIONNODE_H
#define SECTIONNODE_H

#include <QList>
#include <QString>
#include <QUrl>

// One section of the help project: one help page with its name (its
// component in the section path), the XHTML source of the page, its own
// style sheet and its child sections, which it owns. The creator names a
// new node and appends it to its parent; the constructor does neither.
class SectionNode
{
public:
    explicit SectionNode(SectionNode *parent = nullptr);
    virtual ~SectionNode();

    void deleteChildren();

    SectionNode *childByName(const QString &childName) const;
    SectionNode *childAt(int index) const;
    int indexOfChild(const QString &childName) const;
    // Takes ownership; returns the child's index.
    int appendChild(SectionNode *child);

    QString name;
    QUrl url;
    QList<SectionNode *> children;
    QString source;
    QString styleSheet;
    SectionNode *parent = nullptr;
    SectionNode *root = nullptr;

private:
    Q_DISABLE_COPY(SectionNode)
};

#endif // SECTIONNODE_H
