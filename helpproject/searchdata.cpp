/*
 * Unpacks a SearchData stored in a QVariant, such as a search tree item's data.
 */
#include "searchdata.h"

#include <QVariant>

SearchData SearchData::fromVariant(const QVariant &variant)
{
    // A variant of any other type gives a null section and cursorPosition -1.
    if (variant.userType() != qMetaTypeId<SearchData>())
        return SearchData();
    return variant.value<SearchData>();
}
