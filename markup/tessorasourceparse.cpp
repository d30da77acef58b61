/*
 * Stores one text in the public source field, set either when the object is built or later through
 * setSource.
 */
#include "tessorasourceparse.h"

TessoraSourceParse::TessoraSourceParse(QObject *parent)
    : QObject(parent)
{
}

TessoraSourceParse::TessoraSourceParse(QString text, QObject *parent)
    : QObject(parent)
{
    source = text;
}

TessoraSourceParse::~TessoraSourceParse() = default;

void TessoraSourceParse::setSource(const QString &text)
{
    source = text;
}

int TessoraSourceParse::result() const
{
    return 0;
}
