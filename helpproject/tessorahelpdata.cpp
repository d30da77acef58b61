#include "tessorahelpdata.h"

TessoraHelpData::TessoraHelpData(QObject *parent)
    : QObject(parent)
{
    anchorIndex() = {};
    projectImages() = {};
}

TessoraHelpData::~TessoraHelpData() = default;

QHash<QUrl, TessoraHelpData::ProjectImage> &TessoraHelpData::projectImages()
{
    static QHash<QUrl, ProjectImage> table;
    return table;
}

QHash<QString, QList<TessoraHelpData::IndexedAnchors>> &TessoraHelpData::anchorIndex()
{
    static QHash<QString, QList<IndexedAnchors>> table;
    return table;
}

namespace {

// Both tables exist before main() runs, the image table first, and are
// destroyed at exit in the reverse order.
const bool tablesBuilt = [] {
    TessoraHelpData::projectImages();
    TessoraHelpData::anchorIndex();
    return true;
}();

} // namespace
