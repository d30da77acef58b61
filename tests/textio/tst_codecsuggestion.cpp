// The codec a refusal points a file to, judged on files iconv writes from
// real words: sentences in every script whose encodings are easily mistaken
// for one another, words of the installed Hunspell dictionaries, and
// translations the advice's tables were not learnt from. A suggestion is
// right when iconv, reading the file in it, gives back the text the file
// was made of; random bytes must get none.
#include "codecnames.h"
#include "codecsuggestion.h"
#include "systempaths.h"
#include "testregistry.h"
#include "textiotestutil.h"

#include <QFile>
#include <QSet>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

struct Written
{
    QByteArray encoding; // as iconv names it
    QString text;
    QByteArray bytes;
    QString language = QString();
};

// How iconv names Qt's codecs where the two differ.
QByteArray iconvName(const QByteArray &codec)
{
    static const QMap<QByteArray, QByteArray> names{
        {"windows-949", "CP949"}, {"x-mac-cyrillic", "MAC-CYRILLIC"}, {"IBM00858", "IBM858"},
        {"x-mac-centraleurroman", "MAC-CENTRALEUROPE"},
        {"UTF-16", QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE"},
        {"UTF-32", QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE"}};
    return names.value(codec, codec);
}

QString sourceDir()
{
    return qEnvironmentVariable("TESSORA_SOURCE_DIR", QStringLiteral("."));
}

// The fixture's sentences by language.
QMap<QString, QStringList> sentences()
{
    QMap<QString, QStringList> byLanguage;
    QFile file(sourceDir() + QStringLiteral("/tests/textio/sentences.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return byLanguage;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const int bar = line.indexOf(QLatin1Char('|'));
        if (!line.startsWith(QLatin1Char('#')) && bar > 0)
            byLanguage[line.left(bar)] << line.mid(bar + 1);
    }
    return byLanguage;
}

// Lines of eight words drawn from a Hunspell dictionary with a fixed seed,
// as many lines as the fixture has sentences for a language.
QStringList dictionaryLines(const QString &name, int count)
{
    QFile dic(SystemPaths::hunspellDictionary(name) + QStringLiteral(".dic"));
    QFile aff(SystemPaths::hunspellDictionary(name) + QStringLiteral(".aff"));
    if (!dic.open(QIODevice::ReadOnly) || !aff.open(QIODevice::ReadOnly))
        return QStringList();
    QByteArray encoding = "UTF-8";
    for (const QByteArray &line : aff.readAll().split('\n')) {
        if (line.startsWith("SET "))
            encoding = line.mid(4).trimmed();
    }
    if (encoding == "ISO8859-2")
        encoding = "ISO-8859-2";
    const QTextCodec *codec = QTextCodec::codecForName(encoding);
    if (!codec)
        return QStringList();
    QStringList words;
    for (const QByteArray &line : dic.readAll().split('\n').mid(1)) {
        const QString word = codec->toUnicode(line.left(line.indexOf('/') < 0 ? line.size() : line.indexOf('/')))
                                 .trimmed();
        if (word.size() >= 2 && !word.contains(QLatin1Char('.')) && !word.at(0).isDigit())
            words << word;
    }
    QRandomGenerator random(64);
    QStringList lines;
    for (int i = 0; i < count && !words.isEmpty(); ++i) {
        QStringList line;
        for (int j = 0; j < 8; ++j)
            line << words.at(int(random.bounded(quint32(words.size()))));
        lines << line.join(QLatin1Char(' ')) + QLatin1Char('.');
    }
    return lines;
}

struct Script
{
    QString language;
    QList<QByteArray> encodings;
};

// A fixture's sentences by language: the last field of each line, after
// `fields` - 1 others.
QMap<QString, QStringList> fixtureLines(const QString &name, int fields)
{
    QMap<QString, QStringList> byLanguage;
    QFile file(sourceDir() + QStringLiteral("/tests/textio/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return byLanguage;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (!line.startsWith(QLatin1Char('#')) && parts.size() >= fields)
            byLanguage[parts.at(0)] << parts.mid(fields - 1).join(QLatin1Char('|'));
    }
    return byLanguage;
}

// The translations fixture's sentences by language.
QMap<QString, QStringList> translations()
{
    return fixtureLines(QStringLiteral("translations.txt"), 3);
}

// The languages of the translations and the encodings their files were
// written in before UTF-8, as iconv names them.
const QList<Script> &translationEncodings()
{
    static const QList<Script> scripts{
        {QStringLiteral("de"), {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15", "IBM850", "MACINTOSH"}},
        {QStringLiteral("fr"), {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15", "IBM850", "MACINTOSH"}},
        {QStringLiteral("es"), {"ISO-8859-1", "WINDOWS-1252", "IBM850", "MACINTOSH"}},
        {QStringLiteral("pt"), {"ISO-8859-1", "WINDOWS-1252", "IBM850", "IBM860"}},
        {QStringLiteral("it"), {"ISO-8859-1", "WINDOWS-1252", "IBM850"}},
        {QStringLiteral("nl"), {"ISO-8859-1", "WINDOWS-1252", "IBM850"}},
        {QStringLiteral("ca"), {"ISO-8859-1", "WINDOWS-1252"}},
        {QStringLiteral("da"), {"ISO-8859-1", "WINDOWS-1252", "IBM850", "IBM865"}},
        {QStringLiteral("sv"), {"ISO-8859-1", "WINDOWS-1252", "IBM850"}},
        {QStringLiteral("nb"), {"ISO-8859-1", "WINDOWS-1252", "IBM865"}},
        {QStringLiteral("fi"), {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15"}},
        {QStringLiteral("is"), {"ISO-8859-1", "WINDOWS-1252", "IBM861"}},
        {QStringLiteral("gl"), {"ISO-8859-1", "WINDOWS-1252"}},
        {QStringLiteral("ga"), {"ISO-8859-1", "WINDOWS-1252"}},
        {QStringLiteral("et"), {"ISO-8859-15", "WINDOWS-1257", "ISO-8859-13"}},
        {QStringLiteral("pl"), {"ISO-8859-2", "WINDOWS-1250", "IBM852", "MAC-CENTRALEUROPE"}},
        {QStringLiteral("cs"), {"ISO-8859-2", "WINDOWS-1250", "IBM852"}},
        {QStringLiteral("sk"), {"ISO-8859-2", "WINDOWS-1250", "IBM852"}},
        {QStringLiteral("hu"), {"ISO-8859-2", "WINDOWS-1250", "IBM852"}},
        {QStringLiteral("ro"), {"ISO-8859-2", "WINDOWS-1250"}},
        {QStringLiteral("hr"), {"ISO-8859-2", "WINDOWS-1250", "IBM852"}},
        {QStringLiteral("sl"), {"ISO-8859-2", "WINDOWS-1250"}},
        {QStringLiteral("lt"), {"WINDOWS-1257", "ISO-8859-13", "IBM775"}},
        {QStringLiteral("lv"), {"WINDOWS-1257", "ISO-8859-13", "ISO-8859-4"}},
        {QStringLiteral("tr"), {"ISO-8859-9", "WINDOWS-1254", "IBM857"}},
        {QStringLiteral("eo"), {"ISO-8859-3"}},
        {QStringLiteral("cy"), {"ISO-8859-14"}},
        {QStringLiteral("vi"), {"WINDOWS-1258"}},
        {QStringLiteral("ru"), {"KOI8-R", "WINDOWS-1251", "IBM866", "ISO-8859-5", "MAC-CYRILLIC"}},
        {QStringLiteral("uk"), {"KOI8-U", "WINDOWS-1251"}},
        {QStringLiteral("be"), {"WINDOWS-1251"}},
        {QStringLiteral("bg"), {"WINDOWS-1251", "ISO-8859-5"}},
        {QStringLiteral("sr"), {"WINDOWS-1251", "ISO-8859-5"}},
        {QStringLiteral("mk"), {"WINDOWS-1251"}},
        {QStringLiteral("el"), {"ISO-8859-7", "WINDOWS-1253", "IBM869"}},
        {QStringLiteral("he"), {"WINDOWS-1255", "ISO-8859-8", "IBM862"}},
        {QStringLiteral("ar"), {"WINDOWS-1256", "ISO-8859-6"}},
        {QStringLiteral("fa"), {"WINDOWS-1256"}},
        {QStringLiteral("th"), {"TIS-620"}},
        {QStringLiteral("ja"), {"SHIFT_JIS", "EUC-JP"}},
        {QStringLiteral("zh_CN"), {"GB18030", "GBK"}},
        {QStringLiteral("zh_TW"), {"BIG5"}},
        {QStringLiteral("ko"), {"CP949", "EUC-KR"}},
    };
    return scripts;
}

// Every Romanian table except ISO-8859-16 has s and t with a cedilla, where
// Romanian texts have them with a comma below, and some with a cedilla.
QString asWrittenIn(const QString &language, QString sentence, const QByteArray &encoding = QByteArray())
{
    const QChar comma[] = {QChar(0x0219), QChar(0x021B), QChar(0x0218), QChar(0x021A)};
    const QChar cedilla[] = {QChar(0x015F), QChar(0x0163), QChar(0x015E), QChar(0x0162)};
    if (language == QLatin1String("ro")) {
        const bool commas = encoding == "ISO-8859-16";
        for (int i = 0; i < 4; ++i)
            sentence.replace(commas ? cedilla[i] : comma[i], commas ? comma[i] : cedilla[i]);
    }
    return sentence;
}

// How many of the files are right, judged by iconv reading each in the codec
// it was pointed to; those that are not, by their encoding, in `wrong`.
int rightOnes(const QMap<QByteArray, QList<Written>> &pointed, QMap<QByteArray, QStringList> *wrong)
{
    int right = 0;
    for (auto group = pointed.cbegin(); group != pointed.cend(); ++group) {
        // Each group in one iconv run where every file of it is right.
        QByteArray bytes;
        QString text;
        for (const Written &file : group.value()) {
            bytes += file.bytes;
            text += file.text;
        }
        bool ok = false;
        if (TextioTest::iconvConverted(iconvName(group.key()), "UTF-8", bytes, &ok) == text.toUtf8() && ok) {
            right += group.value().size();
            continue;
        }
        for (const Written &file : group.value()) {
            if (TextioTest::iconvConverted(iconvName(group.key()), "UTF-8", file.bytes, &ok) == file.text.toUtf8()
                && ok)
                ++right;
            else
                (*wrong)[file.encoding] << QString::fromLatin1(group.key());
        }
    }
    return right;
}

// Files of `count` lines in `encoding`: one starting at every `step`th of
// the lines, the following ones after it, round to the first again.
QList<Written> filesOf(const QByteArray &encoding, const QStringList &texts, const QList<QByteArray> &encoded,
                       int count, int step)
{
    QList<Written> files;
    for (int first = 0; first < texts.size(); first += step) {
        Written file{encoding, QString(), QByteArray()};
        for (int i = 0; i < count; ++i) {
            file.text += texts.at((first + i) % texts.size()) + QLatin1Char('\n');
            file.bytes += encoded.at((first + i) % texts.size()) + '\n';
        }
        files << file;
    }
    return files;
}

struct Verdict
{
    int refused = 0;
    int right = 0; // pointed to a codec that reads them as written
};

// Opens the files of `count` lines as UTF-8 and judges where the refusal
// points each; prints the misses by encoding and adds the figures to
// `figures`.
Verdict judged(const QList<Written> &files, int count, QStringList *figures)
{
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    Verdict verdict;
    QMap<QByteArray, QStringList> wrong;
    // The files by the codec they are pointed to, so that iconv reads
    // each group in one run.
    QMap<QByteArray, QList<Written>> pointed;
    for (const Written &file : files) {
        if (utf8->toUnicode(file.bytes) == file.text)
            continue;
        ++verdict.refused;
        const CodecSuggestion suggestion = suggestCodec(file.bytes, utf8);
        if (suggestion.codecName.isEmpty())
            wrong[file.encoding] << QStringLiteral("none");
        else
            pointed[suggestion.codecName] << file;
    }
    verdict.right = rightOnes(pointed, &wrong);
    const double share = 100.0 * verdict.right / qMax(verdict.refused, 1);
    *figures << QStringLiteral("%1 line(s): %2 of %3 (%4%)")
                    .arg(count)
                    .arg(verdict.right)
                    .arg(verdict.refused)
                    .arg(share, 0, 'f', 1);
    for (auto miss = wrong.cbegin(); miss != wrong.cend(); ++miss)
        qInfo("  %d line(s), %s pointed to: %s", count, miss.key().constData(),
              qPrintable(miss.value().join(QStringLiteral(", "))));
    return verdict;
}

QByteArray randomBytes(QRandomGenerator *random, const QString &kind, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        if (kind == QLatin1String("any byte"))
            bytes += char(random->bounded(256));
        else if (kind == QLatin1String("80 to FF and spaces"))
            bytes += random->bounded(6) == 0 ? ' ' : char(0x80 + random->bounded(0x80));
        else
            bytes += random->bounded(2) == 0 ? char('a' + random->bounded(26)) : char(0x80 + random->bounded(0x80));
    }
    return bytes;
}

// Each language's files of `count` lines, in each encoding its texts were
// written in before UTF-8: one starting at each of its first `sentences`
// sentences, the following ones after it.
QList<Written> writtenFrom(const QMap<QString, QStringList> &byLanguage, int count, int sentences)
{
    QList<Written> files;
    for (const Script &script : translationEncodings()) {
        const QStringList all = byLanguage.value(script.language).mid(0, sentences);
        for (const QByteArray &encoding : script.encodings) {
            // A sentence the encoding cannot hold is left out of it.
            QStringList kept;
            QList<QByteArray> encoded;
            for (const QString &sentence : all) {
                const QString text = asWrittenIn(script.language, sentence, encoding);
                bool ok = false;
                const QByteArray bytes = TextioTest::iconvConverted("UTF-8", encoding, text.toUtf8(), &ok);
                if (ok) {
                    kept << text;
                    encoded << bytes;
                }
            }
            for (Written &file : filesOf(encoding, kept, encoded, count, 1)) {
                file.language = script.language;
                files << file;
            }
        }
    }
    return files;
}

// The scripts of the letters of a text.
QSet<int> scriptsOf(const QString &text)
{
    QSet<int> scripts;
    for (const uint c : text.toUcs4()) {
        if (QChar::isLetter(c))
            scripts.insert(QChar::script(c));
    }
    return scripts;
}

// The groups of languages the figures are given for.
QString groupOf(const QString &language)
{
    static const QMap<QString, QString> groups{
        {QStringLiteral("ru"), QStringLiteral("Cyrillic")},  {QStringLiteral("uk"), QStringLiteral("Cyrillic")},
        {QStringLiteral("be"), QStringLiteral("Cyrillic")},  {QStringLiteral("bg"), QStringLiteral("Cyrillic")},
        {QStringLiteral("sr"), QStringLiteral("Cyrillic")},  {QStringLiteral("mk"), QStringLiteral("Cyrillic")},
        {QStringLiteral("el"), QStringLiteral("Greek")},     {QStringLiteral("he"), QStringLiteral("Hebrew")},
        {QStringLiteral("ar"), QStringLiteral("Arabic, Persian")},
        {QStringLiteral("fa"), QStringLiteral("Arabic, Persian")},
        {QStringLiteral("th"), QStringLiteral("Thai")},      {QStringLiteral("ja"), QStringLiteral("Japanese")},
        {QStringLiteral("zh_CN"), QStringLiteral("Chinese")}, {QStringLiteral("zh_TW"), QStringLiteral("Chinese")},
        {QStringLiteral("ko"), QStringLiteral("Korean")}};
    return groups.value(language, QStringLiteral("Latin"));
}

struct GroupFigures
{
    int files = 0;
    int right = 0;
    int none = 0;
    int otherScript = 0; // advised a codec whose reading shows letters of another script
    int otherLetters = 0;
};

enum class Outcome { Right, None, OtherScript, OtherLetters };

// What the refusal of the file as UTF-8 advises, judged by iconv; by Qt's
// own reading where iconv lacks the codec (x-mac-turkish,
// Adobe-Standard-Encoding), so that other letters are not counted as
// another script.
Outcome outcomeOf(const Written &file)
{
    const QByteArray advised = suggestCodec(file.bytes, QTextCodec::codecForName("UTF-8")).codecName;
    if (advised.isEmpty())
        return Outcome::None;
    bool ok = false;
    QString reading = QString::fromUtf8(TextioTest::iconvConverted(iconvName(advised), "UTF-8", file.bytes, &ok));
    bool known = ok;
    if (!ok)
        TextioTest::iconvConverted(iconvName(advised), "UTF-8", QByteArray(), &known);
    if (!known) {
        reading = QTextCodec::codecForName(advised)->toUnicode(file.bytes);
        ok = true;
    }
    if (ok && reading == file.text)
        return Outcome::Right;
    if (!ok || !(scriptsOf(reading) - scriptsOf(file.text)).isEmpty()) {
        qInfo("  in another script: %s %s read in %s as \"%s\"", qPrintable(file.language), file.encoding.constData(),
              advised.constData(), qPrintable(reading.simplified()));
        return Outcome::OtherScript;
    }
    return Outcome::OtherLetters;
}

void add(GroupFigures *figures, Outcome outcome)
{
    ++figures->files;
    figures->right += outcome == Outcome::Right;
    figures->none += outcome == Outcome::None;
    figures->otherScript += outcome == Outcome::OtherScript;
    figures->otherLetters += outcome == Outcome::OtherLetters;
}

QString shown(const QString &name, const GroupFigures &figures)
{
    const double files = qMax(figures.files, 1);
    return QStringLiteral("%1: %2 files, %3% right, %4% no advice, %5 in another script, %6 in other letters")
        .arg(name)
        .arg(figures.files)
        .arg(100.0 * figures.right / files, 0, 'f', 1)
        .arg(100.0 * figures.none / files, 0, 'f', 1)
        .arg(figures.otherScript)
        .arg(figures.otherLetters);
}

// The letters a table of the script reads its upper bytes as, with spaces
// between runs of them.
QByteArray lettersOf(const QTextCodec *codec, QRandomGenerator *random, int size)
{
    QByteArray letters;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const QString read = codec->toUnicode(QByteArray(1, char(byte)));
        if (read.size() == 1 && read.at(0).isLetter())
            letters += char(byte);
    }
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += random->bounded(5) == 0 ? ' ' : letters.at(int(random->bounded(quint32(letters.size()))));
    return bytes + '\n';
}

} // namespace

class TestCodecSuggestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedTextsPointedToTheirCodec();
    void randomBytesGetNoSuggestion();
    void translationsPointedToTheirCodec();
    void randomBytesOfAnyLengthGetNone_data();
    void randomBytesOfAnyLengthGetNone();
    void adviceDependsOnTheBytesAlone();
    void heldOutTextsPointedToTheirCodec();
    void fewLettersBeyondAsciiNeverMisread_data();
    void fewLettersBeyondAsciiNeverMisread();
    void lettersOfNoTextGetNoAdvice_data();
    void lettersOfNoTextGetNoAdvice();
    void shortThaiLinesAdvised_data();
    void shortThaiLinesAdvised();

private:
    QList<Written> written(int lines, int step);
    QList<Written> translated(int lines, int sentences);

    QMap<QString, QStringList> lines;
    QMap<QString, QStringList> translatedLines;
    QMap<QString, QStringList> heldOutLines;
};

void TestCodecSuggestion::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
    lines = sentences();
    QVERIFY2(lines.size() >= 10, qPrintable(sourceDir()));
    translatedLines = translations();
    QVERIFY2(translatedLines.size() >= 30, qPrintable(sourceDir()));
    heldOutLines = fixtureLines(QStringLiteral("heldouttexts.txt"), 2);
    QVERIFY2(heldOutLines.size() >= 40, qPrintable(sourceDir()));
    for (const QString &dictionary : {QStringLiteral("de_DE"), QStringLiteral("fr_FR"), QStringLiteral("ru_RU"),
                                      QStringLiteral("pl_PL")}) {
        const QStringList drawn = dictionaryLines(dictionary, 8);
        QVERIFY2(drawn.size() == 8, qPrintable(dictionary));
        lines[dictionary] = drawn;
    }
}

// Every script's files of `count` lines: for each encoding, one file
// starting at every `step`th sentence of the language, the following ones
// after it.
QList<Written> TestCodecSuggestion::written(int count, int step)
{
    const QList<Script> scripts{
        {QStringLiteral("he"), {"WINDOWS-1255", "ISO-8859-8", "IBM862"}},
        {QStringLiteral("ar"), {"WINDOWS-1256", "ISO-8859-6"}},
        {QStringLiteral("pl"), {"ISO-8859-2", "WINDOWS-1250"}},
        {QStringLiteral("pl_PL"), {"ISO-8859-2", "WINDOWS-1250"}},
        {QStringLiteral("cs"), {"ISO-8859-2", "WINDOWS-1250"}},
        {QStringLiteral("hu"), {"ISO-8859-2"}},
        {QStringLiteral("ru"), {"KOI8-R", "WINDOWS-1251", "IBM866", "ISO-8859-5"}},
        {QStringLiteral("ru_RU"), {"KOI8-R", "WINDOWS-1251", "IBM866"}},
        {QStringLiteral("uk"), {"KOI8-U", "WINDOWS-1251"}},
        {QStringLiteral("tr"), {"WINDOWS-1254", "ISO-8859-9", "IBM857"}},
        {QStringLiteral("th"), {"TIS-620"}},
        {QStringLiteral("zh"), {"GB18030", "GBK"}},
        {QStringLiteral("zt"), {"BIG5"}},
        {QStringLiteral("ja"), {"SHIFT_JIS", "EUC-JP"}},
        {QStringLiteral("ko"), {"CP949", "EUC-KR"}},
        {QStringLiteral("el"), {"WINDOWS-1253", "ISO-8859-7"}},
        {QStringLiteral("de_DE"), {"ISO-8859-1", "WINDOWS-1252", "ISO-8859-15"}},
        {QStringLiteral("fr_FR"), {"ISO-8859-1", "WINDOWS-1252"}},
    };
    QList<Written> files;
    for (const Script &script : scripts) {
        const QStringList &all = lines.value(script.language);
        for (const QByteArray &encoding : script.encodings) {
            // One iconv run for all the language's lines: each ends in a
            // 0A byte, which no character of these encodings holds.
            bool ok = false;
            const QByteArray bytes = TextioTest::iconvOutput(
                "UTF-8", encoding, (all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &ok);
            const QList<QByteArray> encoded = bytes.split('\n').mid(0, all.size());
            if (!ok || encoded.size() != all.size())
                continue;
            files << filesOf(encoding, all, encoded, count, step);
        }
    }
    return files;
}

// Opened as UTF-8, which refuses them all, the files are pointed to a codec
// that reads them as they were written. The figures by size are printed;
// from two lines on, 95 in 100 must be right.
void TestCodecSuggestion::refusedTextsPointedToTheirCodec()
{
    QStringList figures;
    for (const int count : {1, 2, 3, 5}) {
        const QList<Written> files = written(count, 2);
        QVERIFY(files.size() > 120);
        const Verdict verdict = judged(files, count, &figures);
        if (count >= 2)
            QVERIFY2(verdict.right * 100 >= verdict.refused * 95, qPrintable(figures.last()));
    }
    qInfo("Refused texts pointed to a codec that reads them as written: %s",
          qPrintable(figures.join(QStringLiteral("; "))));
}

// Bytes of no language, 80 to FF with spaces between, get no suggestion,
// however many tables read them.
void TestCodecSuggestion::randomBytesGetNoSuggestion()
{
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QRandomGenerator random(2000);
    int given = 0;
    int files = 0;
    QStringList named;
    for (const int size : {200, 2000}) {
        for (int n = 0; n < 30; ++n) {
            QByteArray bytes;
            for (int i = 0; i < size; ++i)
                bytes += random.bounded(6) == 0 ? ' ' : char(0x80 + random.bounded(0x80));
            ++files;
            const CodecSuggestion suggestion = suggestCodec(bytes, utf8);
            if (!suggestion.codecName.isEmpty()) {
                ++given;
                named << QString::fromLatin1(suggestion.codecName);
            }
        }
    }
    qInfo("Random byte files given a suggestion: %d of %d", given, files);
    QVERIFY2(given == 0, qPrintable(named.join(QStringLiteral(", "))));
}

// Each language's files of `count` lines, in each encoding: one starting at
// each of its first `sentences` sentences, the following ones after it.
QList<Written> TestCodecSuggestion::translated(int count, int sentences)
{
    return writtenFrom(translatedLines, count, sentences);
}


// Real sentences of 43 languages, written by iconv in the encodings each
// language had before UTF-8, opened as UTF-8: a file of one line is pointed
// to a codec that reads it as written four times in five, one of two lines
// or more nineteen times in twenty, and the rest get no advice rather than
// a wrong one. TESSORA_LONG_SWEEP=N takes N times as many sentences of each
// language (up to the fixture's 24).
void TestCodecSuggestion::translationsPointedToTheirCodec()
{
    const int sentences = qMin(24, 4 * qMax(1, qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP")));
    QStringList figures;
    for (const int count : {1, 2, 3}) {
        const QList<Written> files = translated(count, sentences);
        QVERIFY(files.size() > 300);
        const Verdict verdict = judged(files, count, &figures);
        QVERIFY2(verdict.right * 100 >= verdict.refused * (count == 1 ? 80 : 95), qPrintable(figures.last()));
    }
    qInfo("Translations pointed to a codec that reads them as written: %s",
          qPrintable(figures.join(QStringLiteral("; "))));
}

void TestCodecSuggestion::randomBytesOfAnyLengthGetNone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("any byte") << QStringLiteral("any byte");
    QTest::newRow("80 to FF and spaces") << QStringLiteral("80 to FF and spaces");
    QTest::newRow("ASCII letters and 80 to FF") << QStringLiteral("ASCII letters and 80 to FF");
}

// Random bytes get no advice, however short or long: a few of them are no
// text of any language, and the refusal says nothing rather than guess.
void TestCodecSuggestion::randomBytesOfAnyLengthGetNone()
{
    QFETCH(QString, kind);
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QRandomGenerator random(quint32(qHash(kind)));
    QStringList named;
    int files = 0;
    for (const int size : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 24, 32, 48, 64, 128, 512, 4096}) {
        for (int n = 0; n < 25; ++n) {
            const QByteArray bytes = randomBytes(&random, kind, size);
            if (utf8->toUnicode(bytes).toUtf8() == bytes)
                continue;
            ++files;
            const QByteArray codec = suggestCodec(bytes, utf8).codecName;
            if (!codec.isEmpty())
                named << QString::fromLatin1(codec) + QLatin1Char(' ') + QString::fromLatin1(bytes.toHex());
        }
    }
    qInfo("%d files of random bytes, %d given advice", files, int(named.size()));
    QVERIFY(files > 400);
    QVERIFY2(named.isEmpty(), qPrintable(named.join(QStringLiteral("; "))));
}

// The advice for a file is the same in a process that has opened nothing
// before and after any other file, also one whose advice made Qt build a
// codec the menus lack; it names only codecs of the menus. A Romanian or
// Slovak file in ISO-8859-2 is pointed to a codec that reads it as written,
// not to ISO-8859-16 (which reads "ş" as "ș", and which the menus lack).
void TestCodecSuggestion::adviceDependsOnTheBytesAlone()
{
    const QStringList romanian = translatedLines.value(QStringLiteral("ro")).mid(0, 3);
    const QStringList slovak = translatedLines.value(QStringLiteral("sk")).mid(0, 3);
    const QStringList czech = translatedLines.value(QStringLiteral("cs")).mid(0, 3);
    const QStringList korean = translatedLines.value(QStringLiteral("ko")).mid(0, 3);
    const QString romanianText = romanian.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QList<QPair<QByteArray, QString>> written{
        {"ISO-8859-2", asWrittenIn(QStringLiteral("ro"), romanianText, "ISO-8859-2")},
        {"IBM852", czech.join(QLatin1Char('\n')) + QLatin1Char('\n')},
        {"ISO-8859-2", slovak.join(QLatin1Char('\n')) + QLatin1Char('\n')},
        {"ISO-8859-16", asWrittenIn(QStringLiteral("ro"), romanianText, "ISO-8859-16")},
        {"CP949", korean.join(QLatin1Char('\n')) + QLatin1Char('\n')},
    };
    QList<QByteArray> files;
    for (const auto &text : written) {
        bool ok = false;
        files << TextioTest::iconvOutput("UTF-8", text.first, text.second.toUtf8(), &ok);
        QVERIFY2(ok, text.first.constData());
    }
    // Two words, and random bytes, which get none.
    const int shortOnes = files.size();
    files << QByteArray("D\xBFibuti\n") << QByteArray("\xE6ndr st\xF8rrelse\n") << QByteArray("\x88\x98\x88\x98\n")
          << QByteArray::fromHex("cf90f2a0cdc8c9d98ebab785f6cae19f");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        paths << folder.filePath(QStringLiteral("file%1.txt").arg(i));
        QVERIFY(TextioTest::writeBytes(paths.last(), files.at(i)));
    }
    QProcess fresh;
    fresh.start(QStringLiteral(TEXTIO_SUGGEST_CODEC), QStringList{QStringLiteral("UTF-8")} + paths);
    QVERIFY(fresh.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(fresh.exitCode(), 0);
    const QList<QByteArray> freshAdvice = fresh.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(freshAdvice.size(), files.size());

    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QList<QByteArray> offered = availableCodecNames();
    QList<QByteArray> forward;
    for (const QByteArray &bytes : qAsConst(files)) {
        const QByteArray name = suggestCodec(bytes, utf8).codecName;
        forward << (name.isEmpty() ? QByteArray("-") : name);
    }
    // Qt builds a codec the menus lack; the menus' list stays as it was.
    QVERIFY(QTextCodec::codecForName("ISO-8859-16"));
    QCOMPARE(availableCodecNames(), offered);
    QVERIFY(!offered.contains("ISO-8859-16"));
    QList<QByteArray> backward;
    for (int i = files.size() - 1; i >= 0; --i) {
        const QByteArray name = suggestCodec(files.at(i), utf8).codecName;
        backward.prepend(name.isEmpty() ? QByteArray("-") : name);
    }
    QCOMPARE(forward, freshAdvice);
    QCOMPARE(backward, freshAdvice);
    for (int i = 0; i < files.size(); ++i) {
        if (freshAdvice.at(i) == "-")
            continue;
        QVERIFY2(offered.contains(freshAdvice.at(i)), freshAdvice.at(i).constData());
    }
    // The Romanian, Czech, Slovak and Korean files are pointed to a codec
    // that reads them as written. The menus lack ISO-8859-16: the Romanian
    // file in it gets a codec of the menus or none.
    for (int i = 0; i < written.size(); ++i) {
        if (written.at(i).first == "ISO-8859-16")
            continue;
        bool ok = false;
        QCOMPARE(QString::fromUtf8(TextioTest::iconvOutput(iconvName(freshAdvice.at(i)), "UTF-8", files.at(i), &ok)),
                 written.at(i).second);
        QVERIFY(ok);
    }
    // "ændr størrelse" in windows-1252 may be told; the Polish "Dżibuti" in
    // windows-1250 is a word alone, and is not.
    QCOMPARE(freshAdvice.at(shortOnes), QByteArray("-"));
    for (int i = shortOnes + 2; i < files.size(); ++i)
        QCOMPARE(freshAdvice.at(i), QByteArray("-"));
}

// Translations the advice's tables were not learnt from, written by iconv in
// the encodings each language had before UTF-8 and opened as UTF-8: from
// two lines, 95 files in 100 in every group of languages are pointed to a
// codec that reads them as written; one line of four words or more, 85 in
// 100. No file is pointed to a codec whose reading shows letters of another
// script, and at most one advised file in 100 to one that reads other
// letters. TESSORA_LONG_SWEEP=N takes N times as many sentences of each
// language, and with N of 25 or more files of five and twenty lines too.
void TestCodecSuggestion::heldOutTextsPointedToTheirCodec()
{
    const int sweep = qMax(1, qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP"));
    const int sentences = qMin(150, 6 * sweep);
    QList<int> counts{1, 2};
    if (sweep >= 25)
        counts << 5 << 20;
    QMap<QString, GroupFigures> groups;
    GroupFigures oneLongLine;
    GroupFigures all;
    QStringList wrong;
    for (const int count : counts) {
        for (const Written &file : writtenFrom(heldOutLines, count, sentences)) {
            const Outcome outcome = outcomeOf(file);
            add(&groups[groupOf(file.language) + QStringLiteral(", %1 line(s)").arg(count)], outcome);
            add(&all, outcome);
            if (count == 1 && file.text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 4)
                add(&oneLongLine, outcome);
            if (outcome == Outcome::OtherScript || outcome == Outcome::OtherLetters)
                wrong << file.language + QLatin1Char(' ') + QString::fromLatin1(file.encoding);
        }
    }
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        qInfo("%s", qPrintable(shown(group.key(), group.value())));
    qInfo("%s", qPrintable(shown(QStringLiteral("one line of four words or more"), oneLongLine)));
    qInfo("%s", qPrintable(shown(QStringLiteral("all"), all)));
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        if (!group.key().endsWith(QLatin1String(", 1 line(s)")))
            QVERIFY2(group.value().right * 100 >= group.value().files * 95, qPrintable(shown(group.key(), group.value())));
    }
    QVERIFY2(oneLongLine.right * 100 >= oneLongLine.files * 85, qPrintable(shown(QStringLiteral("one line"), oneLongLine)));
    QVERIFY2(all.otherScript == 0, qPrintable(wrong.join(QStringLiteral(", "))));
    QVERIFY2((all.otherLetters) * 100 <= all.files - all.none, qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestCodecSuggestion::fewLettersBeyondAsciiNeverMisread_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    // Whether other Latin letters in the place of one may be advised: the
    // goal is only another script there.
    QTest::addColumn<bool>("latinAllowed");
    const QString english = QStringLiteral("Learning from chats means you\u2019ll have to repeat yourself less.\n");
    QTest::newRow("English, then Estonian") << QByteArray("ISO-8859-15")
        << QStringLiteral("Collaborate on performance issues by publishing profiles to share with your team.\n"
                          "Taasta vaikev\u00E4\u00E4rtused\n") << false;
    QTest::newRow("Danish, then English") << QByteArray("WINDOWS-1252")
        << QStringLiteral("Overs\u00E6t siden?\nShow shortcuts when selecting text\n") << false;
    QTest::newRow("Slovak, then English") << QByteArray("WINDOWS-1250")
        << QStringLiteral("Kop\u00EDrova\u0165 v\u0161etky zmeny\n") + english << false;
    QTest::newRow("English, then Slovak") << QByteArray("WINDOWS-1250")
        << english + QStringLiteral("Vlastn\u00E9 URL adresy\u2026\n") << false;
    QTest::newRow("French, then English") << QByteArray("MACINTOSH")
        << QStringLiteral("Articles sponsoris\u00E9s\nShow shortcuts when selecting text\n") << false;
    QTest::newRow("Icelandic, a character beyond U+FFFF in Big5-HKSCS") << QByteArray("IBM861")
        << QStringLiteral("\u00C9g er byrjandi\n") << true;
    QTest::newRow("German, a Thai digit in a word") << QByteArray("WINDOWS-1252")
        << QStringLiteral("Wird in einem neuen Tab ge\u00F6ffnet\n") << false;
    QTest::newRow("English, an Arabic digit after a word") << QByteArray("WINDOWS-1252")
        << QStringLiteral("Enter a web address\u2026\n") << false;
    QTest::newRow("Polish, an Arabic vowel sign on a Latin letter") << QByteArray("WINDOWS-1250")
        << QStringLiteral("Otw\u00F3rz na Hugging Face\n") << false;
    QTest::newRow("Norwegian, an Arabic vowel sign on a Latin letter") << QByteArray("WINDOWS-1252")
        << QStringLiteral("Positiv hurtiglagerutl\u00F8p\n") << false;
}

// Lines of a language written in Latin letters with one or two letters
// beyond ASCII, some beside a line in English: either no advice, or advice
// that reads the file as written, never a symbol, a digit or a letter of
// another script in their place (one row allows other Latin letters).
void TestCodecSuggestion::fewLettersBeyondAsciiNeverMisread()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QFETCH(bool, latinAllowed);
    bool ok = false;
    const QByteArray bytes = TextioTest::iconvConverted("UTF-8", encoding, text.toUtf8(), &ok);
    QVERIFY(ok);
    const Outcome outcome = outcomeOf(Written{encoding, text, bytes});
    const QByteArray advised = suggestCodec(bytes, QTextCodec::codecForName("UTF-8")).codecName;
    QVERIFY2(outcome != Outcome::OtherScript, advised.constData());
    QVERIFY2(outcome != Outcome::OtherLetters || latinAllowed, advised.constData());
}

void TestCodecSuggestion::lettersOfNoTextGetNoAdvice_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("size");
    for (const QByteArray codec : {"windows-1255", "windows-1256", "windows-874", "TIS-620", "ISO-8859-8"}) {
        for (const int size : {12, 40, 400})
            QTest::addRow("%s, %d letters", codec.constData(), size) << codec << size;
    }
}

// Random letters of a Hebrew, Arabic or Thai table, with spaces between
// them, read in it as letters of its script but as no language: no advice.
// Nor is a Latin text pointed to such a table.
void TestCodecSuggestion::lettersOfNoTextGetNoAdvice()
{
    QFETCH(QByteArray, codec);
    QFETCH(int, size);
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QTextCodec *table = QTextCodec::codecForName(codec);
    QVERIFY(table);
    QRandomGenerator random(quint32(qHash(codec) + size));
    QStringList advised;
    for (int n = 0; n < 20; ++n) {
        const QByteArray bytes = lettersOf(table, &random, size);
        const QByteArray name = suggestCodec(bytes, utf8).codecName;
        if (!name.isEmpty())
            advised << QString::fromLatin1(name + ' ' + bytes.toHex());
    }
    QVERIFY2(advised.isEmpty(), qPrintable(advised.join(QStringLiteral("; "))));
    // German in Latin-1: its own table, never the script's.
    bool ok = false;
    const QString german = translatedLines.value(QStringLiteral("de")).mid(0, 2).join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QByteArray latin = TextioTest::iconvOutput("UTF-8", "ISO-8859-1", german.toUtf8(), &ok);
    QVERIFY(ok);
    const QByteArray name = suggestCodec(latin, utf8).codecName;
    QCOMPARE(QString::fromUtf8(TextioTest::iconvOutput(iconvName(name), "UTF-8", latin, &ok)), german);
}

void TestCodecSuggestion::shortThaiLinesAdvised_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a command name after Thai")
        << QStringLiteral("\u0E40\u0E1E\u0E34\u0E48\u0E21\u0E01\u0E32\u0E23\u0E14\u0E39\u0E19\u0E34\u0E1E\u0E08\u0E19\u0E4C\n"
                          "CmdOrCtrl+0\n");
    QTest::newRow("a command name before Thai")
        << QStringLiteral("CmdOrCtrl+P\n\u0E2D\u0E48\u0E32\u0E19\u0E2D\u0E2D\u0E01\u0E40\u0E2A\u0E35\u0E22\u0E07\n");
    QTest::newRow("two short lines")
        << QStringLiteral("\u0E42\u0E17\u0E23\u0E17\u0E31\u0E28\u0E19\u0E4C\n"
                          "\u0E15\u0E31\u0E27\u0E40\u0E23\u0E34\u0E48\u0E21\u0E15\u0E49\u0E19\n");
    QTest::newRow("English terms among Thai")
        << QStringLiteral("\u0E2A\u0E44\u0E15\u0E25\u0E4C\u0E0A\u0E35\u0E15 XSLT \u0E44\u0E21\u0E48\u0E21\u0E35 XML mimetype:\n"
                          "\u0E08\u0E32\u0E01\u0E40\u0E27\u0E47\u0E1A\u0E44\u0E0B\u0E15\u0E4C\u0E19\u0E35\u0E49\n");
}

// Thai runs its words together: two short lines in TIS-620, some beside
// ASCII words with capitals inside, are pointed to a codec that reads them
// as written.
void TestCodecSuggestion::shortThaiLinesAdvised()
{
    QFETCH(QString, text);
    bool ok = false;
    const QByteArray bytes = TextioTest::iconvConverted("UTF-8", "TIS-620", text.toUtf8(), &ok);
    QVERIFY(ok);
    QCOMPARE(outcomeOf(Written{"TIS-620", text, bytes}), Outcome::Right);
}

TESSORA_TEST(TestCodecSuggestion)
#include "tst_codecsuggestion.moc"
