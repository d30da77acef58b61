#ifndef TESSORARTFTABLEROWDATA_H
#define TESSORARTFTABLEROWDATA_H

#include "tessorartftagdata.h"

// One table row, the value type of TessoraHelpViewer::tableRowData: the
// row group around it (when there is one) and the tr element itself.
struct TessoraRTFTableRowData
{
    TessoraRTFTagData rowGroupTagData; // thead, tbody or tfoot
    bool hasRowGroup = false;
    TessoraRTFTagData rowTagData;      // tr
};

#endif // TESSORARTFTABLEROWDATA_H
