/*
 * Defines the two shared static tables; constructing any instance empties both of them again.
 */
#include "tessorahelpdata.h"

QHash<QUrl, TessoraHelpData::ProjectImage> TessoraHelpData::projectImages;
QHash<QString, QList<TessoraHelpData::IndexedAnchors>> TessoraHelpData::anchorIndex;

TessoraHelpData::TessoraHelpData(QObject *parent)
    : QObject(parent)
{
    anchorIndex = {};
    projectImages = {};
}

TessoraHelpData::~TessoraHelpData() = default;
