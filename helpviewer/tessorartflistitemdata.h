#ifndef TESSORARTFLISTITEMDATA_H
#define TESSORARTFLISTITEMDATA_H

#include "tessorartftagdata.h"

#include <QString>

// One li element, the value type of TessoraHelpViewer::listItemData.
struct TessoraRTFListItemData
{
    QString listStyleType;
    QString marker;
    TessoraRTFTagData tagData;
};

#endif // TESSORARTFLISTITEMDATA_H
