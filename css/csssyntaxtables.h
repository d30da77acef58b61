#ifndef CSSSYNTAXTABLES_H
#define CSSSYNTAXTABLES_H

#include <QMap>
#include <QString>
#include <QStringList>

// Reference tables of CSS syntax: per property, a "syntax::" note followed by
// the words its values may take, plus the unit suffixes and a second colour
// table. The help viewer does not consult them; they are kept as reference
// data and, like the other CSS tables, built before main() and never changed.
class CssSyntaxTables
{
public:
    CssSyntaxTables() = delete;

    static const QMap<QString, QStringList> &backgroundSyntax();
    static const QMap<QString, QStringList> &borderSyntax();
    static const QMap<QString, QStringList> &sizeSyntax();
    static const QMap<QString, QStringList> &fontSyntax();
    static const QMap<QString, QStringList> &listStyleSyntax();
    static const QMap<QString, QStringList> &marginSyntax();
    static const QMap<QString, QStringList> &opacitySyntax();
    static const QMap<QString, QStringList> &paddingSyntax();
    static const QMap<QString, QStringList> &floatSyntax();
    static const QMap<QString, QStringList> &pageBreakSyntax();
    static const QMap<QString, QStringList> &tableSyntax();
    static const QMap<QString, QStringList> &textSyntax();
    static const QStringList &cssUnits();
    static const QMap<QString, QString> &referenceColors();

    // Builds every table above, in the order they are listed.
    static void buildAll();
};

#endif // CSSSYNTAXTABLES_H
