/*
 * Prepares and checks the spelling tests against the system's Hunspell files. It links chosen
 * dictionary pairs into the program's dictionary folder through the project's link script and
 * rebuilds the catalogue from that folder. It runs the hunspell command to get the words it
 * rejects. It also gives the same text views of marks, typing and scrolling as the spell probe.
 * The script is found under TESSORA_SOURCE_DIR, or under the compiled-in default when that
 * variable is unset or empty.
 */
#include "spelltestsupport.h"
#include "spellprobe.h"
#include "testbudget.h"

#include "dictionarycatalogue.h"
#include "platform.h"
#include "programstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>

#include <algorithm>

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
    // Both the script run and the catalogue entry must succeed: a run that links no pair under
    // englishName() still gives false.
    return linkSystemDictionaries({QStringLiteral("en_US")}) && dictionaryDicPaths.contains(englishName());
}

bool linkSystemDictionaries(const QStringList &baseNames)
{
    // The script links every pair of its folder: give it these alone.
    QTemporaryDir only;
    if (!only.isValid())
        return false;
    // A base name missing either file fails the whole call before the script runs. The links
    // already made go with the temporary folder when it is removed.
    for (const QString &base : baseNames) {
        const QString system = QStringLiteral("/usr/share/hunspell/") + base;
        if (!QFile::exists(system + QStringLiteral(".dic")) || !QFile::exists(system + QStringLiteral(".aff")))
            return false;
        for (const char *extension : {".dic", ".aff"}) {
            // QFile::link fails when the link name already exists, so a base name given twice
            // fails the call.
            if (!QFile::link(system + QLatin1String(extension), only.filePath(base + QLatin1String(extension))))
                return false;
        }
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script takes its pairs from HUNSPELL_FOLDER, here the folder holding only the requested
    // links.
    environment.insert(QStringLiteral("HUNSPELL_FOLDER"), only.path());
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("sh"), {sourceDir() + QStringLiteral("/scripts/link-dictionaries.sh")});
    // A script still running when the test budget ends, one that crashed, or one exiting non-zero
    // all count as failure.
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
    // -l lists only the rejected words, one per line. -i sets the input encoding. -d takes the
    // dictionary path without its extension.
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("UTF-8"),
                                                QStringLiteral("-d"), QStringLiteral("/usr/share/hunspell/") + baseName});
    if (!hunspell.waitForStarted())
        return {QStringLiteral("(hunspell did not start)")};
    hunspell.write(text.toUtf8());
    // Closing the write channel ends hunspell's input. Without it the process waits for more text
    // and never finishes.
    hunspell.closeWriteChannel();
    if (!hunspell.waitForFinished(TestBudget::milliseconds()) || hunspell.exitCode() != 0)
        return {QStringLiteral("(hunspell failed)")};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList markedWords(MainWindow &window)
{
    QVector<QPair<int, int>> marked;
    for (const QString &mark : SpellProbe(window).marks()) {
        if (mark.endsWith(QLatin1String(":m")))
            marked.append(qMakePair(mark.section('-', 0, 0).toInt(), mark.section('-', 1).section(':', 0, 0).toInt()));
    }
    // Sorting by start, then by end, puts the words in text order.
    std::sort(marked.begin(), marked.end());
    const QString text = SpellProbe(window).editor()->toPlainText();
    QStringList words;
    for (const auto &mark : qAsConst(marked))
        words << text.mid(mark.first, mark.second - mark.first);
    return words;
}

void typeText(QWidget *widget, const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Printable ASCII, from space to tilde, goes through keyClick as a real key.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // A character no key of the test's keyboard gives comes as the text
        // of a key press, as an input method's single character does; a
        // surrogate pair comes whole.
        const int units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, units));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, units));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        // Steps past the low surrogate already sent.
        i += units - 1;
    }
}

QStringList SpellProbe::marks() const
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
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

void showWholeText(QPlainTextEdit *editor)
{
    QScrollBar *bar = editor->verticalScrollBar();
    const int kept = bar->value();
    QCoreApplication::processEvents();
    // Steps overlap by one, at least 1 per step. With pageStep 10 and maximum 25 the values are 0,
    // 9, 18 and 27, and 27 clamps to 25.
    for (int value = 0; value < bar->maximum() + bar->pageStep(); value += qMax(1, bar->pageStep() - 1)) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    bar->setValue(kept);
    QCoreApplication::processEvents();
}
