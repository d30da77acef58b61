/*
 * Resolves fixture folders from environment variables, falling back to places under the
 * shared-data folder. Every function goes through place(), which takes the variable or the
 * fallback, trims trailing slashes and appends the relative part when one is given.
 */
#include "systempaths.h"

namespace {

// The folder the variable names, else `fallback`; with `relative`, that
// path under it.
QString place(const char *variable, const QString &fallback, const QString &relative)
{
    QString folder = qEnvironmentVariable(variable);
    // An empty variable counts as unset.
    if (folder.isEmpty())
        folder = fallback;
    // Trailing slashes go but a lone "/" is kept, so "/usr/share/" with "dict" gives
    // "/usr/share/dict".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
}

} // namespace

namespace SystemPaths {

QString share(const QString &relative)
{
    return place("TESSORA_SYSTEM_SHARE", QStringLiteral("/usr/share"), relative);
}

QString hunspellFolder()
{
    // The fallback comes from share(), so moving TESSORA_SYSTEM_SHARE moves this folder too unless
    // its own variable is set.
    return place("TESSORA_HUNSPELL_FOLDER", share(QStringLiteral("hunspell")), QString());
}

QString hunspellDictionary(const QString &baseName)
{
    return place("TESSORA_HUNSPELL_FOLDER", share(QStringLiteral("hunspell")), baseName);
}

QString wordLists()
{
    return place("TESSORA_WORD_LISTS", share(QStringLiteral("dict")), QString());
}

QString wordList(const QString &name)
{
    return place("TESSORA_WORD_LISTS", share(QStringLiteral("dict")), name);
}

QString unicodeData(const QString &name)
{
    return place("TESSORA_UNICODE_DATA", share(QStringLiteral("unicode")), name);
}

QString qtDocs(const QString &relative)
{
    return place("TESSORA_QT_DOCS", share(QStringLiteral("qt5/doc")), relative);
}

} // namespace SystemPaths
