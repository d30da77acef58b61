/*
 * Splits a text address into its page path and optional anchor.
 */
#include "pageaddress.h"

#include <QStringList>

PageAddress PageAddress::fromText(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('#'));
    PageAddress result;
    // split returns at least one part even for empty text, so first() always has a value.
    result.path = parts.first();
    if (parts.size() > 1)
        result.anchor = parts.at(1);
    return result;
}
