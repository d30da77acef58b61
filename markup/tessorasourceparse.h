#ifndef TESSORASOURCEPARSE_H
#define TESSORASOURCEPARSE_H

#include <QObject>
#include <QString>

// A QObject that holds one text. Nothing in the program uses it yet.
class TessoraSourceParse : public QObject
{
    Q_OBJECT

public:
    explicit TessoraSourceParse(QObject *parent = nullptr);
    explicit TessoraSourceParse(QString text, QObject *parent = nullptr);
    ~TessoraSourceParse() override;

    void setSource(const QString &text);
    int result() const;

    QString source;
};

#endif // TESSORASOURCEPARSE_H
