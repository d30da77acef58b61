#include "zorspeller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <hunspell/hunspell.hxx>

namespace {

bool containsSurrogates(const QString &word)
{
    for (const QChar c : word) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

QByteArray filePath(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > 0;
}

// A .dic file starts with its (approximate) number of entries. A file that
// ends inside a line and holds fewer entries than it announces was cut off;
// one that just ends without a line feed, or whose count is only a rough
// guess, is still whole.
bool isCutOff(const QString &dicPath)
{
    QFile file(dicPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    char last = 0;
    if (!file.seek(file.size() - 1) || !file.getChar(&last))
        return true;
    if (last == '\n')
        return false;
    file.seek(0);
    QByteArray countLine = file.readLine().trimmed();
    if (countLine.startsWith("\xEF\xBB\xBF"))
        countLine.remove(0, 3);
    bool isNumber = false;
    const qint64 announced = countLine.toLongLong(&isNumber);
    if (!isNumber)
        return false; // Hunspell itself loads no words from such a file.
    qint64 entries = file.atEnd() ? 0 : 1; // the last line, which has no line feed
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty())
            return true;
        entries += chunk.count('\n');
    }
    return entries < announced;
}

// Hunspell's names for two encodings that Qt knows by other names.
// An affix file that names an encoding nobody knows is read by Hunspell as
// ISO-8859-1: words must then travel in that encoding too, or every word
// with a letter outside ASCII would be rejected and its suggestions broken.
QTextCodec *codecForHunspellEncoding(const QByteArray &name)
{
    QByteArray qtName = name;
    if (name == "microsoft-cp1251")
        qtName = "windows-1251";
    else if (name == "ISCII-DEVANAGARI")
        qtName = "Iscii-Dev";
    if (qtName.isEmpty())
        return QTextCodec::codecForName("UTF-8");
    QTextCodec *codec = QTextCodec::codecForName(qtName);
    return codec ? codec : QTextCodec::codecForName("ISO-8859-1");
}

constexpr int utf8Mib = 106;

// The letters an affix file lists: those Hunspell tries in suggestions
// (TRY) and those it takes as parts of words (WORDCHARS).
QString listedLetters(const QString &affPath, QTextCodec *codec)
{
    QFile file(affPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray letters;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() > 1 && (fields.at(0) == "TRY" || fields.at(0) == "WORDCHARS"))
            letters += fields.at(1);
    }
    return codec->toUnicode(letters);
}

// The first words of a word list, without the flags and the fields after
// them: enough to tell the scripts they are written in.
QString firstWords(const QString &dicPath, QTextCodec *codec)
{
    QFile file(dicPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    file.readLine(); // the number of words
    QByteArray words;
    for (const QByteArray &line : file.read(1 << 16).split('\n')) {
        int end = 0;
        while (end < line.size() && line.at(end) != '/' && line.at(end) != '\t' && line.at(end) != ' ')
            ++end;
        words += line.left(end) + '\n';
    }
    return codec->toUnicode(words);
}

// Whether the affix file leaves the case of words to Hunspell's own rule
// (see ZORSpeller::acceptsCaseVariants()).
bool casesAsHunspell(const QString &affPath)
{
    QFile file(affPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line; !(line = file.readLine()).isEmpty();) {
        const QByteArray key = line.simplified().split(' ').value(0);
        if (key == "KEEPCASE" || key == "CHECKSHARPS")
            return false;
        if (key == "LANG") {
            const QByteArray language = line.simplified().split(' ').value(1).left(3);
            if (language == "tr" || language == "tr_" || language == "az" || language == "az_"
                || language == "crh")
                return false;
        }
    }
    return true;
}

} // namespace

ZORSpeller::ZORSpeller(const QString &affPath, const QString &dicPath, QObject *parent)
    : QObject(parent)
{
    clearCache();
    if (isReadableFile(affPath) && isReadableFile(dicPath) && !isCutOff(dicPath)) {
        hunspell = std::make_unique<Hunspell>(filePath(affPath).constData(),
                                              filePath(dicPath).constData());
        codec = codecForHunspellEncoding(QByteArray::fromStdString(hunspell->get_dict_encoding()));
        caseVariants = casesAsHunspell(affPath);
    } else {
        codec = QTextCodec::codecForName("UTF-8");
    }
    utf8 = codec->mibEnum() == utf8Mib;
    if (hunspell) {
        letterScripts.addLettersOf(listedLetters(affPath, codec));
        if (letterScripts.isEmpty())
            letterScripts.addLettersOf(firstWords(dicPath, codec));
    }
    if (letterScripts.isEmpty())
        letterScripts = ScriptCoverage::all();
}

ZORSpeller::~ZORSpeller() = default;

bool ZORSpeller::isCorrect(const QString &word)
{
    return lookUp(word) && cachedCorrect;
}

bool ZORSpeller::isCompound(const QString &word)
{
    return lookUp(word) && cachedCompound;
}

bool ZORSpeller::hasInitialCapital(const QString &word)
{
    return lookUp(word) && cachedInitialCapital;
}

QStringList ZORSpeller::suggest(const QString &word)
{
    QStringList suggestions;
    std::string bytes;
    if (!hunspell || containsSurrogates(word) || !encode(word, &bytes))
        return suggestions;
    const std::vector<std::string> found = hunspell->suggest(bytes);
    suggestions.reserve(int(found.size()));
    for (const std::string &suggestion : found)
        suggestions.append(decode(suggestion));
    return suggestions;
}

void ZORSpeller::addDictionary(const QString &dicPath, const QString &key)
{
    if (!hunspell || !isReadableFile(dicPath) || isCutOff(dicPath))
        return;
    std::string keyBytes;
    if (!key.isEmpty() && !encode(key, &keyBytes))
        return;
    clearCache();
    hunspell->add_dic(filePath(dicPath).constData(), key.isEmpty() ? nullptr : keyBytes.c_str());
}

void ZORSpeller::addWord(const QString &word, const QString &modelWord)
{
    clearCache();
    if (!hunspell || containsSurrogates(word) || containsSurrogates(modelWord))
        return;
    std::string bytes;
    std::string modelBytes;
    if (!encode(word, &bytes) || !encode(modelWord, &modelBytes))
        return;
    if (modelWord.isEmpty())
        hunspell->add(bytes);
    else
        hunspell->add_with_affix(bytes, modelBytes);
}

void ZORSpeller::removeWord(const QString &word)
{
    clearCache();
    std::string bytes;
    if (!hunspell || containsSurrogates(word) || !encode(word, &bytes))
        return;
    hunspell->remove(bytes);
}

QString ZORSpeller::encoding() const
{
    if (!hunspell || hunspell->get_dict_encoding().empty())
        return QStringLiteral("UTF-8");
    return QString::fromLatin1(hunspell->get_dict_encoding().c_str());
}

QString ZORSpeller::version() const
{
    if (!hunspell || hunspell->get_version_cpp().empty())
        return QString();
    return QString::fromLatin1(hunspell->get_version_cpp().c_str());
}

void ZORSpeller::clearCache()
{
    cachedWord = QLatin1String("");
    cachedCorrect = false;
    cachedInitialCapital = false;
    cachedCompound = false;
}

// Brings the cache to `word`; false, with the cache untouched, for a word
// that must never reach Hunspell.
bool ZORSpeller::lookUp(const QString &word)
{
    if (containsSurrogates(word))
        return false;
    if (word != cachedWord)
        check(word);
    return true;
}

void ZORSpeller::check(const QString &word)
{
    // Copied into the cache's own string rather than shared: a caller that
    // reuses one string for word after word would otherwise have to make a
    // new one for the next.
    cachedWord.setUnicode(word.constData(), word.size());
    cachedCorrect = false;
    cachedInitialCapital = false;
    cachedCompound = false;
    std::string bytes;
    // A word the dictionary's encoding cannot hold would reach Hunspell with
    // "?" in place of its foreign letters; it is simply not in the dictionary.
    if (!hunspell || !encode(word, &bytes))
        return;
    int info = 0;
    ++lookups;
    cachedCorrect = hunspell->spell(bytes, &info);
    cachedInitialCapital = (info & initialCapitalFlag) != 0;
    cachedCompound = (info & compoundFlag) != 0;
}

// False when the codec cannot represent every character of the word.
bool ZORSpeller::encode(const QString &word, std::string *bytes) const
{
    if (utf8) {
        // Most words are plain ASCII: copy them without a QByteArray between.
        const int size = word.size();
        bytes->resize(size_t(size));
        for (int i = 0; i < size; ++i) {
            const ushort unit = word.at(i).unicode();
            if (unit >= 0x80) {
                *bytes = word.toStdString();
                return true;
            }
            (*bytes)[size_t(i)] = char(unit);
        }
        return true;
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray encoded = codec->fromUnicode(word.constData(), word.size(), &state);
    if (state.invalidChars != 0)
        return false;
    bytes->assign(encoded.constData(), size_t(encoded.size()));
    return true;
}

QString ZORSpeller::decode(const std::string &bytes) const
{
    if (utf8)
        return QString::fromStdString(bytes);
    return codec->toUnicode(bytes.data(), int(bytes.size()));
}
