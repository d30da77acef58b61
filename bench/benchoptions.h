#ifndef BENCHOPTIONS_H
#define BENCHOPTIONS_H

#include <QHash>
#include <QString>
#include <QStringList>

#include <climits>

// A benchmark's command line: options that take a value ("--runs 5"),
// switches named in `switches` that take none ("--growth"), and the plain
// arguments besides them (pages, files). An option given twice counts by its
// last value; one given last without its value is left out.
class BenchOptions
{
public:
    // The program's own arguments, the program's name left out.
    explicit BenchOptions(const QStringList &switches = {});
    BenchOptions(const QStringList &arguments, const QStringList &switches);

    // The option's value as a whole number no smaller than `least`, or
    // `fallback` when it is not given.
    int number(const char *name, int fallback, int least = INT_MIN) const;
    // The option's value, or `fallback` when it is not given.
    QString text(const char *name, const QString &fallback = QString()) const;
    // Whether the option or switch is given.
    bool has(const char *name) const;
    QStringList plain() const { return plainArguments; }

private:
    QHash<QString, QString> values;
    QStringList switchesGiven;
    QStringList plainArguments;
};

#endif // BENCHOPTIONS_H
