#ifndef TESSORARTFEDITDATA_H
#define TESSORARTFEDITDATA_H

#include <QHash>
#include <QString>
#include <QStringList>

// Layout category of a supported element. The
// numbers are fixed; a default-constructed value is Body (0), which is also
// what elementCategories().value() gives for an id without a row.
enum class ElementCategory : int {
    Body = 0,
    Inline = 1,
    Paragraph = 2,
    Block = 3,
    List = 4,
    Table = 5,
};

// The help side's program-wide markup tables. A plain class: no virtual operations and no instance data; the help
// viewer and TessoraRTFUtils take it as their second base so that their code
// names the tables unqualified, others name them qualified
// (TessoraRTFEditData::elementIds()).
//
// Each accessor returns the one read-only table of the program. All five are
// built before main() in the order below and destroyed at exit in the
// reverse order; a reader from another file's static initialiser finds its
// table built on first use.
class TessoraRTFEditData
{
public:
    TessoraRTFEditData() {}

    // Lower-case tag name -> element id (50 rows, ids 1 to 52 without 36
    // and 44). value() gives 0 for a name that is no supported tag.
    static const QHash<QString, int> &elementIds();

    // Element id -> category, one row for each id of elementIds().
    static const QHash<int, ElementCategory> &elementCategories();

    // "area", "br", "col", "hr", "img", "input", "isindex".
    static const QStringList &voidElements();

    // HTML5 character reference name (no "&", no ";", case-sensitive) ->
    // first code point. The same rows as the editor's htmlEntityCodePoints().
    static const QHash<QString, int> &entityCodePoints();

    // Name of each reference that stands for two code points -> second code
    // point. The same rows as the editor's htmlEntitySecondCodePoints().
    static const QHash<QString, int> &entitySecondCodePoints();
};

#endif // TESSORARTFEDITDATA_H
