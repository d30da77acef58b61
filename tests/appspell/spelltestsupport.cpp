#include "spelltestsupport.h"
#include "spellprobe.h"
#include "testbudget.h"

#include "dictionarycatalogue.h"
#include "platform.h"
#include "programstate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifndef TESSORA_SOURCE_DIR_DEFAULT
#define TESSORA_SOURCE_DIR_DEFAULT "."
#endif

namespace {

QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT) : fromEnvironment;
}

} // namespace

QString englishName()
{
    return QStringLiteral("en_US English/United States");
}

bool linkEnglishDictionary()
{
    const QString system = QStringLiteral("/usr/share/hunspell/en_US");
    if (!QFile::exists(system + QStringLiteral(".dic")) || !QFile::exists(system + QStringLiteral(".aff")))
        return false;
    // The script links every pair of its folder: give it en_US alone.
    QTemporaryDir only;
    if (!only.isValid())
        return false;
    for (const char *extension : {".dic", ".aff"}) {
        if (!QFile::link(system + QLatin1String(extension),
                         only.filePath(QStringLiteral("en_US") + QLatin1String(extension))))
            return false;
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HUNSPELL_FOLDER"), only.path());
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("sh"), {sourceDir() + QStringLiteral("/scripts/link-dictionaries.sh")});
    if (!script.waitForFinished(TestBudget::milliseconds()) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0)
        return false;
    // The links point at the system files, not at the temporary folder.
    dictionaryDicPaths = dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".dic"));
    dictionaryAffPaths = dictionaryPaths(Platform::dictionaryFolder(), QStringLiteral(".aff"));
    return dictionaryDicPaths.contains(englishName());
}

QStringList SpellProbe::marks() const
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : editor()->extraSelections()) {
        const QChar kind = mark.format == misspelledFormat ? QLatin1Char('m')
                           : mark.format == currentWordFormat ? QLatin1Char('o')
                                                              : QLatin1Char('x');
        list << QStringLiteral("%1-%2:%3")
                    .arg(mark.cursor.selectionStart())
                    .arg(mark.cursor.selectionEnd())
                    .arg(kind);
    }
    return list;
}
