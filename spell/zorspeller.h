#ifndef ZORSPELLER_H
#define ZORSPELLER_H

#include <QObject>
#include <QString>

// The spell checker of one Hunspell dictionary (an .aff/.dic pair). It never
// reports a failure: a missing or wrong pair gives a checker that knows no
// words.
//
// For now it only keeps the paths of its pair; opening Hunspell, checking
// words and suggestions come with spell checking itself.
class ZORSpeller : public QObject
{
    Q_OBJECT

public:
    ZORSpeller(const QString &affPath, const QString &dicPath, QObject *parent = nullptr);
    ~ZORSpeller() override;

    QString affPath() const { return affFile; }
    QString dicPath() const { return dicFile; }

private:
    QString affFile;
    QString dicFile;
};

#endif // ZORSPELLER_H
