#ifndef TESSORARTFTAGDATA_H
#define TESSORARTFTAGDATA_H

#include "cssvalue.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFrameFormat>

// What the help viewer keeps of one page element after it has been turned
// into frames, blocks and text: its name and attributes, the declarations
// that styled it and the three formats computed from them.
struct TessoraRTFTagData
{
    QString tagName;                                   // lower case
    QHash<QString, QString> attributes;                // names lower case
    QHash<QString, CssValue> declarations;             // sheet matches, style attribute over them
    QHash<QString, CssValue> styleSheetDeclarations;   // sheet matches alone
    QTextFrameFormat frameFormat;
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
};

Q_DECLARE_METATYPE(TessoraRTFTagData)

#endif // TESSORARTFTAGDATA_H
