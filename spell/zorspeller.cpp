#include "zorspeller.h"

ZORSpeller::ZORSpeller(const QString &affPath, const QString &dicPath, QObject *parent)
    : QObject(parent)
    , affFile(affPath)
    , dicFile(dicPath)
{
}

ZORSpeller::~ZORSpeller() = default;
