#ifndef TESSORARTFLISTDATA_H
#define TESSORARTFLISTDATA_H

#include "tessorartftagdata.h"

#include <QString>

// One ul or ol element, the value type of TessoraHelpViewer::listData.
struct TessoraRTFListData
{
    QString listTag;       // "ul" or "ol"
    QString listStyleType; // the list-style-type keyword in force
    QString marker;        // the list's marker text
    qint32 markerStyle = 0; // nesting code: keyword or type attribute, else nesting level
    TessoraRTFTagData tagData;
};

#endif // TESSORARTFLISTDATA_H
