/*
 * Splits a benchmark command line once into plain arguments, switches and valued options, then
 * answers lookups by name.
 */
#include "benchoptions.h"

#include <QCoreApplication>

BenchOptions::BenchOptions(const QStringList &switches)
    : BenchOptions(QCoreApplication::arguments().mid(1), switches)
{
}

BenchOptions::BenchOptions(const QStringList &arguments, const QStringList &switches)
{
    // With switches {"--growth"}, "--runs 5 a.txt --growth" gives --runs=5, plain a.txt and the
    // switch --growth. An unlisted "--" argument always takes the next argument as its value, even
    // one starting with "--".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--")))
            plainArguments << argument;
        else if (switches.contains(argument))
            switchesGiven << argument;
        else if (i + 1 < arguments.size())
            values.insert(argument, arguments.at(++i));
    }
}

int BenchOptions::number(const char *name, int fallback, int least) const
{
    const auto value = values.constFind(QLatin1String(name));
    // toInt() yields 0 for text that is not a number, so "--runs x" read with least 1 gives 1.
    return value == values.cend() ? fallback : qMax(least, value->toInt());
}

QString BenchOptions::text(const char *name, const QString &fallback) const
{
    return values.value(QLatin1String(name), fallback);
}

bool BenchOptions::has(const char *name) const
{
    // A valued option counts as given too, not only a switch.
    return values.contains(QLatin1String(name)) || switchesGiven.contains(QLatin1String(name));
}
