/*
 * Test helpers for spelling: they find the system's hunspell dictionaries, link chosen ones into
 * the program's dictionary folder through the repository's link script, and then reload the shared
 * dictionaryDicPaths and dictionaryAffPaths so later code sees them. hunspellMisspelled runs the
 * hunspell command itself to give a reference list of misspelled words. linkEnglishDictionary
 * relies on linkSystemDictionaries having reloaded the catalogue.
 */
#include "spelltestsupport.h"

#include "dictionarycatalogue.h"
#include "platform.h"
#include "spellstate.h"
#include "systempaths.h"
#include "testbudget.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifndef TESSORA_SOURCE_DIR_DEFAULT
#define TESSORA_SOURCE_DIR_DEFAULT "."
#endif

namespace {

// The environment variable overrides the compiled default; an empty value counts as unset.
QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT) : fromEnvironment;
}

} // namespace

QString systemDictionaryFolder()
{
    return SystemPaths::hunspellFolder() + QLatin1Char('/');
}

bool hasSystemDictionary(const QString &baseName)
{
    const QString base = SystemPaths::hunspellDictionary(baseName);
    return QFileInfo(base + QStringLiteral(".dic")).isFile()
           && QFileInfo(base + QStringLiteral(".aff")).isFile();
}

QString englishName()
{
    return QStringLiteral("en_US English/United States");
}

bool linkEnglishDictionary()
{
    // Succeeds only if linking worked and the reloaded catalogue then lists the English name.
    return linkSystemDictionaries({QStringLiteral("en_US")}) && dictionaryDicPaths.contains(englishName());
}

bool linkSystemDictionaries(const QStringList &baseNames)
{
    // The script links every pair of its folder: give it these alone.
    QTemporaryDir only;
    if (!only.isValid())
        return false;
    for (const QString &base : baseNames) {
        const QString system = SystemPaths::hunspellDictionary(base);
        // A missing half of any pair returns false before the script runs, so the catalogue stays
        // as it was.
        if (!QFile::exists(system + QStringLiteral(".dic")) || !QFile::exists(system + QStringLiteral(".aff")))
            return false;
        for (const char *extension : {".dic", ".aff"}) {
            if (!QFile::link(system + QLatin1String(extension), only.filePath(base + QLatin1String(extension))))
                return false;
        }
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the script at the temporary folder instead of the system one.
    environment.insert(QStringLiteral("HUNSPELL_FOLDER"), only.path());
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("sh"), {sourceDir() + QStringLiteral("/scripts/link-dictionaries.sh")});
    // A timeout, a crash or a nonzero exit code all count as failure.
    if (!script.waitForFinished(TestBudget::milliseconds()) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0)
        return false;
    // The links point at the system files, not at the temporary folder.
    dictionaryDicPaths = dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".dic"));
    dictionaryAffPaths = dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".aff"));
    return true;
}

QStringList hunspellMisspelled(const QString &text, const QString &baseName)
{
    QProcess hunspell;
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("UTF-8"),
                                                QStringLiteral("-d"), SystemPaths::hunspellDictionary(baseName)});
    // Failures come back as one marked entry, so a comparison against the expected words fails
    // visibly.
    if (!hunspell.waitForStarted())
        return {QStringLiteral("(hunspell did not start)")};
    hunspell.write(text.toUtf8());
    hunspell.closeWriteChannel();
    if (!hunspell.waitForFinished(TestBudget::milliseconds()) || hunspell.exitCode() != 0)
        return {QStringLiteral("(hunspell failed)")};
    // With -l hunspell prints one misspelled word per line; empty lines are dropped.
    return QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // Replaces any old contents and succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}
