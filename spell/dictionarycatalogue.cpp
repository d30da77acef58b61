/*
 * Finds the Hunspell .dic/.aff pairs in a folder and names each one for the user. findPairs() does
 * the scan for both public functions. findDictionaries() returns the base names of the pairs.
 * dictionaryPaths() maps a name to a file path, taking the name from the fixed knownDictionaries()
 * table where the base name is in it, and otherwise from the base name less a trailing "_utf8".
 * The table is a function-local static, built on its first call.
 */
#include "dictionarycatalogue.h"

#include <QDir>

// Runs before main() for the program-wide maps: nothing here may rely on
// another file's static objects.

namespace {

// One .dic entry and the base name under which its .aff partner was found.
struct Pair
{
    QString baseName;
    QString dicEntry; // the .dic entry's own name, whatever the case of its extension
};

QStringList listFolder(const QString &folder, const QString &filter)
{
    // Because of QDir::Dirs, a folder whose name ends in ".dic" or ".aff" is listed too.
    return QDir(folder).entryList(QStringList(filter),
                                  QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

QVector<Pair> findPairs(const QString &folder)
{
    QVector<Pair> pairs;
    if (folder.isEmpty())
        return pairs;
    // The name filters ignore letter case, so "A.DIC" is listed too.
    const QStringList dicEntries = listFolder(folder, QStringLiteral("*.dic"));
    const QStringList affEntries = listFolder(folder, QStringLiteral("*.aff"));
    for (const QString &dicEntry : dicEntries) {
        // The last four characters are dropped whatever their case, so "foo.DIC" gives "foo".
        const QString baseName = dicEntry.left(dicEntry.size() - 4);
        // The .aff partner must have a lower-case extension: "foo.AFF" pairs with nothing.
        if (affEntries.contains(baseName + QStringLiteral(".aff"), Qt::CaseSensitive))
            pairs.append({baseName, dicEntry});
    }
    return pairs;
}

} // namespace

const QVector<KnownDictionary> &knownDictionaries()
{
    // Since C++11 a function-local static is built once, on the first call, even when threads race
    // for it.
    static const QVector<KnownDictionary> rows = {
        {QStringLiteral("ar Arabic"), QStringLiteral("ar_utf8")},
        {QStringLiteral("bg_BG Bulgarian/Burgaria"), QStringLiteral("bg_BG_utf8")},
        {QStringLiteral("cs_CZ Czech"), QStringLiteral("cs_CZ_utf8")},
        {QStringLiteral("da_DK Danish"), QStringLiteral("da_DK_utf8")},
        {QStringLiteral("de_DE German"), QStringLiteral("de_DE_frami_utf8")},
        {QStringLiteral("el_GR Greek/Greece"), QStringLiteral("el_GR_utf8")},
        {QStringLiteral("en_AU English/Australia"), QStringLiteral("en_AU_utf8")},
        {QStringLiteral("en_CA English/Canada"), QStringLiteral("en_CA_utf8")},
        {QStringLiteral("en_GB English/Great Britain"), QStringLiteral("en_GB_utf8")},
        {QStringLiteral("en_US English/United States"), QStringLiteral("en_US_utf8")},
        {QStringLiteral("en_ZA English/South Africa"), QStringLiteral("en_ZA_utf8")},
        {QStringLiteral("es_ANY Spanish/Generic"), QStringLiteral("es_ANY_utf8")},
        {QStringLiteral("es_AR Spanish/Argentina"), QStringLiteral("es_AR_utf8")},
        {QStringLiteral("es_BO Spanish/Bolivia"), QStringLiteral("es_BO_utf8")},
        {QStringLiteral("es_CL Spanish/Chile"), QStringLiteral("es_CL_utf8")},
        {QStringLiteral("es_CO Spanish/Colombia"), QStringLiteral("es_CO_utf8")},
        {QStringLiteral("es_CR Spanish/Costa Rica"), QStringLiteral("es_CR_utf8")},
        {QStringLiteral("es_CU Spanish/Cuba"), QStringLiteral("es_CU_utf8")},
        {QStringLiteral("es_DO Spanish/Dominican Republic"), QStringLiteral("es_DO_utf8")},
        {QStringLiteral("es_EC Spanish/Ecuador"), QStringLiteral("es_EC_utf8")},
        {QStringLiteral("es_ES Spanish/Spain"), QStringLiteral("es_ES_utf8")},
        {QStringLiteral("es_GT Spanish/Guatemala"), QStringLiteral("es_GT_utf8")},
        {QStringLiteral("es_HN Spanish/Honduras"), QStringLiteral("es_HN_utf8")},
        {QStringLiteral("es_MX Spanish/Mexico"), QStringLiteral("es_MX_utf8")},
        {QStringLiteral("es_NI Spanish/Nicaragua"), QStringLiteral("es_NI_utf8")},
        {QStringLiteral("es_PA Spanish/Panama"), QStringLiteral("es_PA_utf8")},
        {QStringLiteral("es_PE Spanish/Peru"), QStringLiteral("es_PE_utf8")},
        {QStringLiteral("es_PR Spanish/Puerto Rico"), QStringLiteral("es_PR_utf8")},
        {QStringLiteral("es_PY Spanish/Paraguay"), QStringLiteral("es_PY_utf8")},
        {QStringLiteral("es_SV Spanish/El Salvador"), QStringLiteral("es_SV_utf8")},
        {QStringLiteral("es_UY Spanish/Uruguay"), QStringLiteral("es_UY_utf8")},
        {QStringLiteral("es_VE Spanish/Venezuela"), QStringLiteral("es_VE_utf8")},
        {QStringLiteral("fr French/Classique"), QStringLiteral("fr-classique_utf8")},
        {QStringLiteral("fr French/Moderne"), QStringLiteral("fr-moderne_utf8")},
        {QStringLiteral("fr French/Reforme1990"), QStringLiteral("fr-reforme1990_utf8")},
        {QStringLiteral("fr French/Toutes Variantes"), QStringLiteral("fr-toutesvariantes_utf8")},
        {QStringLiteral("he_IL Hebrew/Israel"), QStringLiteral("he_IL_utf8")},
        {QStringLiteral("hi_IN Hindi/India"), QStringLiteral("hi_IN_utf8")},
        {QStringLiteral("hu_HU Hungrian/Hungary"), QStringLiteral("hu_HU_utf8")},
        {QStringLiteral("it_IT Italian/Italy"), QStringLiteral("it_IT_utf8")},
        {QStringLiteral("ko_KR Korean/Korea(republic)"), QStringLiteral("ko_KR_utf8")},
        {QStringLiteral("la Latin"), QStringLiteral("la_utf8")},
        {QStringLiteral("nb_NO Norsk bokm\u00e5l/Norway"), QStringLiteral("nb_NO_utf8")},
        {QStringLiteral("nn_NO Norsk nynorsk/Norway"), QStringLiteral("nn_NO_utf8")},
        {QStringLiteral("pt_BR Portuguese/Brazil"), QStringLiteral("pt_BR_utf8")},
        {QStringLiteral("pt_PT Portuguese/Portugal"), QStringLiteral("pt_PT_utf8")},
        {QStringLiteral("ru_RU Russian"), QStringLiteral("russian_aot_utf8")},
        {QStringLiteral("sq_AL Albanian/Albania"), QStringLiteral("sq_AL_utf8")},
        {QStringLiteral("sv_FI Swedish/Finland"), QStringLiteral("sv_FI_utf8")},
        {QStringLiteral("sv_SE Swedish/Sweden"), QStringLiteral("sv_SE_utf8")},
        {QStringLiteral("tr_TR Turkish/Turkey"), QStringLiteral("tr-TR_utf8")},
    };
    return rows;
}

QStringList findDictionaries(const QString &folder)
{
    QStringList baseNames;
    for (const Pair &pair : findPairs(folder))
        baseNames.append(pair.baseName);
    return baseNames;
}

QMap<QString, QString> dictionaryPaths(const QString &folder, const QString &extension)
{
    QVector<Pair> found = findPairs(folder);
    // The .dic path names the entry as it is, so that "foo.DIC" is found on a
    // file system that tells letter case apart; the .aff entry always has a
    // lower-case extension.
    const bool dic = extension == QLatin1String(".dic");
    auto pathOf = [&](const Pair &pair) -> QString {
        if (dic)
            return folder + pair.dicEntry;
        // With folder "dicts/" and the pair {"en_US_utf8", "en_US_utf8.DIC"}, the .dic path is
        // "dicts/en_US_utf8.DIC" and the .aff path is "dicts/en_US_utf8.aff".
        return folder + pair.baseName + extension;
    };

    QMap<QString, QString> paths;
    for (const KnownDictionary &known : knownDictionaries()) {
        for (int i = 0; i < found.size(); ++i) {
            // The match is case-sensitive. Removing the pair keeps it from being listed again
            // under its base name below. The break means only the first of two entries with one
            // base name, such as "x.dic" and "x.DIC", is taken here; the second falls through to
            // the loop below.
            if (found.at(i).baseName == known.baseName) {
                paths.insert(known.displayName, pathOf(found.at(i)));
                found.remove(i);
                break;
            }
        }
    }
    // Each pair left over is keyed by its base name, so "nl_NL_utf8" goes under "nl_NL". If two
    // leftovers give the same key, such as "xx" and "xx_utf8", insert() keeps the later one.
    for (const Pair &pair : qAsConst(found)) {
        QString key = pair.baseName;
        const QLatin1String utf8Suffix("_utf8");
        // The suffix match is case-sensitive, so "_UTF8" stays in the key.
        if (key.endsWith(utf8Suffix, Qt::CaseSensitive))
            key.chop(utf8Suffix.size());
        paths.insert(key, pathOf(pair));
    }
    return paths;
}
