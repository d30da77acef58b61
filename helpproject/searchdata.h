#ifndef SEARCHDATA_H
#define SEARCHDATA_H

#include <QMetaType>
#include <QString>

class QVariant;
class SectionNode;

// One place in one help page: a hit of the help search and an entry of the
// help window's history. The section tree owns the section and outlives
// every SearchData that names it.
struct SearchData
{
    SectionNode *section = nullptr;
    qint32 horizontalScroll = 0;
    qint32 verticalScroll = 0;
    // -1: no position recorded.
    qint32 cursorPosition = -1;
    // The anchor that was shown; null when none was.
    QString anchor;

    // The SearchData a variant holds, or the default when it holds another
    // type.
    static SearchData fromVariant(const QVariant &variant);
};

Q_DECLARE_METATYPE(SearchData)

#endif // SEARCHDATA_H
