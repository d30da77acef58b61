/*
 * Keeps the page margins in one struct and moves them between the settings, the header and footer
 * dialog and the page painter. load() reads each key, falls back to a default PrintMargins when a
 * key is missing, and puts a unit outside the accepted range back to inch. save() writes the same
 * keys. loadInto() hands both sets to the dialog, while takeFrom() reads back only the set that
 * the chosen unit uses, so the other set lasts through a round trip. inUse() and takeFrom() pick
 * the set with the same unit test.
 */
#include "printmargins.h"

#include "header_footerdialogbox.h"

#include <QSettings>

namespace {
// The fallback unit, the same value as the struct's default unit.
constexpr int inchUnit = 2;
// The highest unit that load() accepts; with 0 as the lowest, that is the range of QPrinter::Unit.
constexpr int lastUnit = 6;
} // namespace

// Neither set is scaled here, so the values stay in the unit's own measure; the whole-number set
// is only widened to qreal.
QMarginsF PrintMargins::inUse() const
{
    return Header_FooterDialogBox::usesFractionalMargins(unit)
               ? QMarginsF(leftF, topF, rightF, bottomF)
               : QMarginsF(left, top, right, bottom);
}

void PrintMargins::load(const QSettings &settings)
{
    const PrintMargins defaults;
    // A stored value that is not a number converts to 0, which passes the range check below.
    unit = settings.value(QStringLiteral("marginUnit"), defaults.unit).toInt();
    // The unit goes to the printer as a QPrinter::Unit; a stored value out of
    // its range would be an invalid unit there.
    if (unit < 0 || unit > lastUnit)
        unit = inchUnit;
    left = settings.value(QStringLiteral("marginLeft"), defaults.left).toInt();
    right = settings.value(QStringLiteral("marginRight"), defaults.right).toInt();
    top = settings.value(QStringLiteral("marginTop"), defaults.top).toInt();
    bottom = settings.value(QStringLiteral("marginBottom"), defaults.bottom).toInt();
    leftF = settings.value(QStringLiteral("marginLeftF"), defaults.leftF).toFloat();
    rightF = settings.value(QStringLiteral("marginRightF"), defaults.rightF).toFloat();
    topF = settings.value(QStringLiteral("marginTopF"), defaults.topF).toFloat();
    bottomF = settings.value(QStringLiteral("marginBottomF"), defaults.bottomF).toFloat();
}

void PrintMargins::save(QSettings &settings) const
{
    settings.setValue(QStringLiteral("marginUnit"), unit);
    settings.setValue(QStringLiteral("marginLeft"), left);
    settings.setValue(QStringLiteral("marginRight"), right);
    settings.setValue(QStringLiteral("marginTop"), top);
    settings.setValue(QStringLiteral("marginBottom"), bottom);
    settings.setValue(QStringLiteral("marginLeftF"), QVariant(leftF));
    settings.setValue(QStringLiteral("marginRightF"), QVariant(rightF));
    settings.setValue(QStringLiteral("marginTopF"), QVariant(topF));
    settings.setValue(QStringLiteral("marginBottomF"), QVariant(bottomF));
}

void PrintMargins::loadInto(Header_FooterDialogBox &dialog) const
{
    dialog.setMarginUnit(unit);
    dialog.setLeftMargin(left);
    dialog.setLeftMarginF(leftF);
    dialog.setRightMargin(right);
    dialog.setRightMarginF(rightF);
    dialog.setTopMargin(top);
    dialog.setTopMarginF(topF);
    dialog.setBottomMargin(bottom);
    dialog.setBottomMarginF(bottomF);
}

// The unit is taken first because it decides which set is read. For example, a switch from inch to
// point replaces left through bottom, and leftF through bottomF keep their values, 0.5 for a
// default struct.
void PrintMargins::takeFrom(const Header_FooterDialogBox &dialog)
{
    unit = dialog.marginUnit();
    if (Header_FooterDialogBox::usesFractionalMargins(unit)) {
        leftF = dialog.leftMarginF();
        rightF = dialog.rightMarginF();
        topF = dialog.topMarginF();
        bottomF = dialog.bottomMarginF();
    } else {
        left = dialog.leftMargin();
        right = dialog.rightMargin();
        top = dialog.topMargin();
        bottom = dialog.bottomMargin();
    }
}
