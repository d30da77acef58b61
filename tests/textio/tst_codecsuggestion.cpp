// The codec a refusal points a file to, judged on files iconv writes from
// real words: sentences in every script whose encodings are easily mistaken
// for one another, and words of the installed Hunspell dictionaries. A
// suggestion is right when iconv, reading the file in it, gives back the
// text the file was made of; random bytes must get none.
#include "codecsuggestion.h"
#include "testregistry.h"
#include "textiotestutil.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QtTest>

namespace {

struct Written
{
    QByteArray encoding; // as iconv names it
    QString text;
    QByteArray bytes;
};

// How iconv names the toolkit's codecs where the two differ.
QByteArray iconvName(const QByteArray &codec)
{
    static const QMap<QByteArray, QByteArray> names{
        {"windows-949", "CP949"}, {"x-mac-cyrillic", "MAC-CYRILLIC"}, {"IBM00858", "IBM858"},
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
    QFile dic(QStringLiteral("/usr/share/hunspell/") + name + QStringLiteral(".dic"));
    QFile aff(QStringLiteral("/usr/share/hunspell/") + name + QStringLiteral(".aff"));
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

} // namespace

class TestCodecSuggestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedTextsPointedToTheirCodec();
    void randomBytesGetNoSuggestion();

private:
    QList<Written> written(int lines, int step);

    QMap<QString, QStringList> lines;
};

void TestCodecSuggestion::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
    lines = sentences();
    QVERIFY2(lines.size() >= 10, qPrintable(sourceDir()));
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
            for (int first = 0; first < all.size(); first += step) {
                Written file{encoding, QString(), QByteArray()};
                for (int i = 0; i < count; ++i) {
                    file.text += all.at((first + i) % all.size()) + QLatin1Char('\n');
                    file.bytes += encoded.at((first + i) % all.size()) + '\n';
                }
                files << file;
            }
        }
    }
    return files;
}

// Opened as UTF-8, which refuses them all, the files are pointed to a codec
// that reads them as they were written. The figures by size are printed;
// from two lines on, 95 in 100 must be right.
void TestCodecSuggestion::refusedTextsPointedToTheirCodec()
{
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QStringList figures;
    for (const int count : {1, 2, 3, 5}) {
        const QList<Written> files = written(count, 2);
        QVERIFY(files.size() > 120);
        int refused = 0;
        int right = 0;
        QMap<QByteArray, QStringList> wrong;
        // The files by the codec they are pointed to, so that iconv reads
        // each group in one run.
        QMap<QByteArray, QList<Written>> pointed;
        for (const Written &file : files) {
            if (utf8->toUnicode(file.bytes) == file.text)
                continue;
            ++refused;
            const CodecSuggestion suggestion = suggestCodec(file.bytes, utf8);
            if (suggestion.codecName.isEmpty())
                wrong[file.encoding] << QStringLiteral("none");
            else
                pointed[suggestion.codecName] << file;
        }
        for (auto group = pointed.cbegin(); group != pointed.cend(); ++group) {
            QByteArray bytes;
            QString text;
            for (const Written &file : group.value()) {
                bytes += file.bytes;
                text += file.text;
            }
            bool ok = false;
            if (TextioTest::iconvOutput(iconvName(group.key()), "UTF-8", bytes, &ok) == text.toUtf8() && ok) {
                right += group.value().size();
                continue;
            }
            for (const Written &file : group.value()) {
                if (TextioTest::iconvOutput(iconvName(group.key()), "UTF-8", file.bytes, &ok) == file.text.toUtf8()
                    && ok)
                    ++right;
                else
                    wrong[file.encoding] << QString::fromLatin1(group.key());
            }
        }
        const double share = 100.0 * right / qMax(refused, 1);
        figures << QStringLiteral("%1 line(s): %2 of %3 (%4%)").arg(count).arg(right).arg(refused).arg(share, 0, 'f', 1);
        for (auto miss = wrong.cbegin(); miss != wrong.cend(); ++miss)
            qInfo("  %d line(s), %s pointed to: %s", count, miss.key().constData(),
                  qPrintable(miss.value().join(QStringLiteral(", "))));
        if (count >= 2)
            QVERIFY2(right * 100 >= refused * 95, qPrintable(figures.last()));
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

TESSORA_TEST(TestCodecSuggestion)
#include "tst_codecsuggestion.moc"
