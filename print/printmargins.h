#ifndef PRINTMARGINS_H
#define PRINTMARGINS_H

#include <QMarginsF>

class Header_FooterDialogBox;
class QSettings;

// The page margins as the user sets them: a QPrinter::Unit and two sets of
// margins, whole numbers for point, pica, didot, cicero and the printer's
// pixel, fractions for millimetre and inch. The set the unit does not use
// keeps its values, so that a switch back finds them as they were.
struct PrintMargins
{
    int unit = 2; // inch
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    float leftF = 0.5f;
    float rightF = 0.5f;
    float topF = 0.5f;
    float bottomF = 0.5f;

    // The set the unit uses, as the page painter takes it.
    QMarginsF inUse() const;

    // In the settings' current group, one key per field. A key that is
    // missing keeps the value of a default PrintMargins; a unit outside the
    // printer's units is inch.
    void load(const QSettings &settings);
    void save(QSettings &settings) const;

    // Both sets go into the dialog, whatever the unit; only the set of the
    // unit chosen there comes back.
    void loadInto(Header_FooterDialogBox &dialog) const;
    void takeFrom(const Header_FooterDialogBox &dialog);
};

#endif // PRINTMARGINS_H
