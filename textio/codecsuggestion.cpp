#include "codecsuggestion.h"

#include "charsetdetector.h"
#include "codeccorrection.h"
#include "codecnames.h"
#include "decodedfile.h"
#include "textconversion.h"

#include <QHash>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// What a character is to the measure below. Letters, digits and symbols are
// told apart by script (the QChar::Script values, all of them >= 0), so that
// a word can be seen to keep to one.
enum Kind : int {
    Separator = -1,   // white space and ASCII punctuation
    Punctuation = -2, // punctuation beyond ASCII
    Foreign = -3,     // what no text holds: NULs and other controls, unassigned code points, private use
    Mark = -4,        // a combining mark, which belongs to the character before it
    Symbol = -5,      // symbols, and letters and digits common to every script
    Cjk = -6,         // Chinese and Japanese, whose scripts one word mixes freely
    Digit = -7,       // ASCII digits, after which a letter starts no word
};

bool inCjkPunctuation(uint c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

int scriptKind(uint c)
{
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return Cjk;
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return inCjkPunctuation(c) ? Cjk : Symbol;
    default:
        return script;
    }
}

int kindOf(uint c)
{
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return QChar::Script_Latin;
        if (c >= '0' && c <= '9')
            return Digit;
        return (c >= 0x20 && c < 0x7F) || (c >= '\t' && c <= '\r') ? Separator : Foreign;
    }
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return Foreign;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Mark;
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Separator;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return inCjkPunctuation(c) ? Cjk : Punctuation;
    default:
        return scriptKind(c);
    }
}

// The letters beyond ASCII that the alphabets of the languages written in
// Latin and in Cyrillic letters use, small letters only. Read in the wrong
// table, a text keeps to its script but not to any one alphabet: Turkish
// read as IBM850 shows "ƒ" and "º" beside "ı", Ukrainian read as KOI8-R
// box drawing where "і" stood.
struct Alphabet
{
    QChar::Script script;
    const char16_t *letters;
};

const Alphabet alphabets[] = {
    {QChar::Script_Latin, u"äöüß"},                       // German
    {QChar::Script_Latin, u"àâæçéèêëîïôœùûüÿ"},           // French
    {QChar::Script_Latin, u"áéíñóúüàèïòç·"},              // Spanish, Catalan
    {QChar::Script_Latin, u"àáâãçéêíóôõúü"},              // Portuguese
    {QChar::Script_Latin, u"àèéìíîòóùú"},                 // Italian
    {QChar::Script_Latin, u"áéëïóöüèêôû"},                // Dutch, Afrikaans
    {QChar::Script_Latin, u"æøåéäöüóô"},                  // Danish, Norwegian, Swedish
    {QChar::Script_Latin, u"áðéíóúýþæö"},                 // Icelandic, Faroese
    {QChar::Script_Latin, u"äöåšžõü"},                    // Finnish, Estonian
    {QChar::Script_Latin, u"ąćęłńóśźż"},                  // Polish
    {QChar::Script_Latin, u"áäčďéěíĺľňóôŕřšťúůýž"},       // Czech, Slovak
    {QChar::Script_Latin, u"áéíóöőúüű"},                  // Hungarian
    {QChar::Script_Latin, u"ăâîșțşţ"},                    // Romanian
    {QChar::Script_Latin, u"çğıöşüâîû"},                  // Turkish
    {QChar::Script_Latin, u"çəğıöşü"},                    // Azerbaijani
    {QChar::Script_Latin, u"čćđšž"},                      // Croatian, Serbian, Slovenian, Bosnian
    {QChar::Script_Latin, u"āčēģīķļņšūž"},                // Latvian
    {QChar::Script_Latin, u"ąčęėįšųūž"},                  // Lithuanian
    {QChar::Script_Latin, u"ĉĝĥĵŝŭ"},                     // Esperanto
    {QChar::Script_Latin, u"àċèġħìòùż"},                  // Maltese
    {QChar::Script_Latin, u"çë"},                         // Albanian
    {QChar::Script_Latin, u"áéíóúâêîôûŵŷàèìòùäëïöüÿ"},    // Irish, Welsh
    {QChar::Script_Latin, u"àáâãèéêìíòóôõùúýăđĩũơưạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹ"}, // Vietnamese
    {QChar::Script_Cyrillic, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"}, // Russian
    {QChar::Script_Cyrillic, u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"}, // Ukrainian
    {QChar::Script_Cyrillic, u"абвгдеёжзійклмнопрстуўфхцчшыьэюя"},  // Belarusian
    {QChar::Script_Cyrillic, u"абвгдежзийклмнопрстуфхцчшщъьюяѝ"},  // Bulgarian
    {QChar::Script_Cyrillic, u"абвгдђежзијклљмнњопрстћуфхцчџш"},   // Serbian
    {QChar::Script_Cyrillic, u"абвгдѓежзѕијклљмнњопрстќуфхцчџш"},  // Macedonian
    {QChar::Script_Greek, u"αβγδεζηθικλμνξοπρστυφχψωάέήίόύώϊϋΐΰς"}, // Greek
};

bool inAlphabet(const Alphabet &alphabet, uint letter)
{
    for (const char16_t *l = alphabet.letters; *l; ++l) {
        if (*l == letter)
            return true;
    }
    return false;
}

// How much of a reading a user would recognise as text: the share of its
// characters that are digits, punctuation and white space, letters that keep
// to the script of the word they stand in (and do not turn to capitals in its
// middle) and to one alphabet of that script, or symbols that stand apart or
// after a number. Read in the wrong table, a word of accented letters or of
// Japanese turns into letters of several scripts and symbols. A reading that
// holds a character no text holds is not one a user would recognise at all.
struct Legibility
{
    qint64 characters = 0;
    qint64 recognised = 0;
    bool foreign = false;

    // Letters beyond ASCII, and the other characters beyond it but marks.
    qint64 letters = 0;
    qint64 signs = 0;
    // The kind most of those letters are of.
    int mainScript = Separator;

    bool whole() const { return !foreign && recognised == characters; }
    // Enough to put before a user, where a detector of languages agrees:
    // nine characters in ten.
    bool likely() const { return !foreign && characters > 0 && recognised * 10 >= characters * 9; }
    bool betterThan(const Legibility &other) const
    {
        return recognised * other.characters > other.recognised * characters;
    }
};

// A word of Latin letters none of which is in ASCII: in a Latin text most
// words have some, in other scripts read as a Latin table none has.
struct LatinWord
{
    qint64 recognised = 0;
    int letters = 0;
    bool ascii = false;

    // The letters of the word that ends here that count as recognised.
    qint64 end()
    {
        const qint64 counted = letters >= 2 && !ascii ? 0 : recognised;
        *this = LatinWord();
        return counted;
    }
};

// The recognised letters of the alphabets' scripts, beyond ASCII, by how
// often each stands in the text; the alphabet that holds the most of them
// is the text's, and the others are not recognised after all.
class AlphabetTally
{
public:
    void add(int kind, uint c)
    {
        if (c < 0x80 || (kind != QChar::Script_Latin && kind != QChar::Script_Cyrillic && kind != QChar::Script_Greek))
            return;
        ++counts[kind][QChar::toLower(c)];
    }

    // The letters no single alphabet of their script explains.
    qint64 unexplained() const
    {
        qint64 outside = 0;
        for (auto script = counts.cbegin(); script != counts.cend(); ++script) {
            qint64 total = 0;
            qint64 best = 0;
            for (auto letter = script->cbegin(); letter != script->cend(); ++letter)
                total += letter.value();
            for (const Alphabet &alphabet : alphabets) {
                if (alphabet.script != script.key())
                    continue;
                qint64 covered = 0;
                for (auto letter = script->cbegin(); letter != script->cend(); ++letter)
                    covered += inAlphabet(alphabet, letter.key()) ? letter.value() : 0;
                best = qMax(best, covered);
            }
            outside += total - best;
        }
        return outside;
    }

private:
    QHash<int, QHash<uint, qint64>> counts;
};

Legibility legibilityOf(const QString &text)
{
    Legibility look;
    AlphabetTally tally;
    // The kind of the word so far: a separator before the first letter.
    int word = Separator;
    LatinWord latin;
    bool lastLower = false;
    bool lastRecognised = true;
    uint lastSymbol = 0;
    QHash<int, qint64> scriptLetters;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        uint c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(ushort(c), text.at(++i).unicode());
        ++look.characters;
        const int kind = kindOf(c);
        bool recognised = true;
        switch (kind) {
        case Foreign:
            look.foreign = true;
            return look;
        case Mark:
            recognised = lastRecognised;
            break;
        case Separator:
        case Punctuation:
            word = Separator;
            break;
        case Digit:
            word = Digit;
            break;
        case Symbol:
            // A symbol stands apart, or repeats the one before it ("***", a
            // rule of "─"); in the middle of a word it leaves the word going
            // on. A run of different ones is what the wrong table makes of
            // letters.
            if (word == Separator || word == Digit) {
                word = Symbol;
            } else {
                recognised = word == Symbol && c == lastSymbol;
            }
            lastSymbol = c;
            break;
        default:
            recognised = word == Separator || word == Symbol || (word == kind && !(lastLower && QChar::isUpper(c)));
            word = kind;
            lastLower = QChar::isLower(c);
            break;
        }
        lastRecognised = recognised;
        if (recognised)
            tally.add(kind, c);
        if (c >= 0x80 && kind != Mark) {
            ++(QChar::isLetter(c) ? look.letters : look.signs);
            if (QChar::isLetter(c))
                ++scriptLetters[kind];
        }
        if (kind == QChar::Script_Latin || (kind == Mark && word == QChar::Script_Latin)) {
            latin.recognised += recognised;
            latin.letters += kind != Mark;
            latin.ascii |= c < 0x80;
        } else {
            look.recognised += latin.end() + recognised;
        }
    }
    look.recognised += latin.end();
    look.recognised = qMax<qint64>(0, look.recognised - tally.unexplained());
    for (auto script = scriptLetters.cbegin(); script != scriptLetters.cend(); ++script) {
        if (look.mainScript == Separator || script.value() > scriptLetters.value(look.mainScript))
            look.mainScript = script.key();
    }
    return look;
}

// How many leading characters two codec names share, letter case aside:
// codecs of one family (ISO-2022-JP and ISO-2022-JP-2) come first.
int commonPrefix(const QByteArray &a, const QByteArray &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && QChar::toLower(uint(uchar(a.at(i)))) == QChar::toLower(uint(uchar(b.at(i)))))
        ++i;
    return i;
}

// The codecs in the order that decides among readings that look alike:
// UTF-8, whose sequences random bytes seldom form; the refused codec's
// family; then, as nearly any bytes are valid in some single-byte table,
// the likelier ones.
QList<QByteArray> namesInPreferredOrder(const QByteArray &refusedName)
{
    static const QList<QByteArray> common{"windows-1252", "ISO-8859-15", "ISO-8859-1", "windows-1250",
                                          "windows-1251", "KOI8-R", "Shift_JIS", "windows-949", "EUC-JP",
                                          "GB18030", "Big5"};
    const auto rank = [&refusedName](const QByteArray &name) {
        const int prefix = commonPrefix(name, refusedName);
        const int commonIndex = common.indexOf(name);
        return std::make_tuple(name == "UTF-8" ? 0 : 1, prefix >= 3 ? -prefix : 0,
                               commonIndex < 0 ? common.size() : commonIndex);
    };
    QList<QByteArray> names = availableCodecNames();
    std::stable_sort(names.begin(), names.end(),
                     [&rank](const QByteArray &a, const QByteArray &b) { return rank(a) < rank(b); });
    return names;
}

// Enough of a reading for the detector to judge it by.
constexpr int sampleLength = 8192;

struct Candidate
{
    QByteArray name;
    const QTextCodec *codec = nullptr;
    Legibility look;
    QString sample; // the reading's start
};

enum class SavedAgain { Unchanged, MarkAdded, Changed };

SavedAgain savedAgain(const QTextCodec *codec, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    const DecodedFile decoded = decodeFile(codec, &copy);
    if (decoded.saveDifference.isEmpty())
        return SavedAgain::Unchanged;
    return decoded.onlyMarkAdded ? SavedAgain::MarkAdded : SavedAgain::Changed;
}

// The encodings in which the detector knows the languages of a script (of
// the kinds above): a reading in a table it does not know (IBM862, IBM857,
// ISO-8859-10 ...) is written in one of these for it to judge. Only those
// of the reading's own script: an encoding of many scripts holds any
// reading, and the detector names it for bytes of no language too.
QList<const QTextCodec *> probeCodecs(int script)
{
    static const QHash<int, QList<const QTextCodec *>> codecs = [] {
        const QList<QPair<int, QList<const char *>>> names{
            {QChar::Script_Latin, {"windows-1252", "ISO-8859-2", "windows-1250", "windows-1254", "windows-1257",
                                   "ISO-8859-3", "ISO-8859-4", "ISO-8859-16", "windows-1258"}},
            {QChar::Script_Cyrillic, {"windows-1251", "KOI8-R", "ISO-8859-5", "IBM866"}},
            {QChar::Script_Greek, {"ISO-8859-7"}},
            {QChar::Script_Hebrew, {"windows-1255"}},
            {QChar::Script_Arabic, {"windows-1256"}},
            {QChar::Script_Thai, {"TIS-620"}},
            {Cjk, {"Shift_JIS", "EUC-JP", "GB18030", "Big5", "windows-949"}},
            {QChar::Script_Hangul, {"windows-949"}},
        };
        QHash<int, QList<const QTextCodec *>> found;
        for (const auto &entry : names) {
            for (const char *name : entry.second) {
                if (const QTextCodec *codec = QTextCodec::codecForName(name))
                    found[entry.first] << codec;
            }
        }
        return found;
    }();
    return codecs.value(script);
}

// The codecs the detector tells apart by itself: for bytes in one of them
// it names that one, or another table of the same script.
bool detectorKnows(const QTextCodec *codec)
{
    static const QList<QByteArray> known{
        "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1255", "windows-1256",
        "windows-1257", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
        "ISO-8859-8", "ISO-8859-9", "ISO-8859-13", "ISO-8859-15", "KOI8-R", "IBM852", "IBM855", "IBM866",
        "x-mac-cyrillic", "TIS-620", "Shift_JIS", "EUC-JP", "GB18030", "Big5", "windows-949", "EUC-KR"};
    return known.contains(codec->name());
}

// Whether the detector takes a reading for text of a language it knows.
// UTF-8, UTF-16 and UTF-32 vouch for themselves by their structure. For the
// bytes it was given, the detector names a codec: that one's reading, and
// a reading that looks better than it in the same script (ISO-8859-2 where
// it names windows-1250, which it often takes it for), are text. A reading
// in a table it does not know (IBM862, IBM857, KOI8-U ...) is written in one
// of the script's tables that it knows, and judged the same way.
bool detectorAgrees(const Candidate &candidate, const QTextCodec *detected, const QString &detectedSample)
{
    if (utfForm(candidate.codec) != UtfForm::None)
        return true;
    // Letters are what the detector knows a language by: it cannot judge
    // a word or two, and a reading mostly of symbols is what a table of box
    // drawing makes of letters.
    if (candidate.look.letters < 4 || candidate.look.letters <= candidate.look.signs)
        return false;
    const auto agrees = [&candidate](const QTextCodec *named, const QString &namedReading, const QTextCodec *asked) {
        if (named == asked || namedReading == candidate.sample)
            return true;
        const Legibility look = legibilityOf(namedReading);
        return look.likely() && look.mainScript == candidate.look.mainScript && candidate.look.betterThan(look);
    };
    if (detectorKnows(candidate.codec))
        return detected && agrees(detected, detectedSample, candidate.codec);
    for (const QTextCodec *probe : probeCodecs(candidate.look.mainScript)) {
        int unencodable = 0;
        const QByteArray written = encodeText(probe, candidate.sample.constData(), candidate.sample.size(),
                                              &unencodable);
        if (unencodable > 0 || correctedToUnicode(probe, written) != candidate.sample)
            continue;
        const QTextCodec *named = detectedCodec(written);
        if (named && agrees(named, correctedToUnicode(named, written), probe))
            return true;
    }
    return false;
}

} // namespace

CodecSuggestion suggestCodec(const QByteArray &bytes, const QTextCodec *refused)
{
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024)
        return CodecSuggestion();
    // A file whose last byte is a line feed or a carriage return ends its
    // last line. Read two or four bytes at a time, ASCII text holds that byte
    // in some other character: such a reading is none a user would recognise.
    const bool endsLine = bytes.endsWith('\n') || bytes.endsWith('\r');
    const QTextCodec *detected = detectedCodec(bytes);
    QString detectedSample;
    if (detected && !decodeText(detected, bytes, &detectedSample))
        detected = nullptr;
    detectedSample.truncate(sampleLength);
    std::vector<Candidate> candidates;
    for (const QByteArray &name : namesInPreferredOrder(refused->name())) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        QString text;
        if (!codec || codec == refused || !decodeText(codec, bytes, &text))
            continue;
        if (endsLine && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
            continue;
        Candidate candidate{name, codec, legibilityOf(text), text.left(sampleLength)};
        if (candidate.look.foreign)
            continue;
        // Nothing after it can look better: a large file is not decoded a
        // hundred times over.
        if (candidate.look.whole() && detectorAgrees(candidate, detected, detectedSample)
            && savedAgain(codec, bytes) == SavedAgain::Unchanged)
            return CodecSuggestion{name, false};
        candidates.push_back(std::move(candidate));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.look.betterThan(b.look); });
    // The best reading that the detector agrees with, or that UTF-8, UTF-16
    // or UTF-32 gives by their structure. Among readings that look alike,
    // one that gives back every byte goes before one that gains a mark.
    CodecSuggestion markOnly;
    const Legibility *markOnlyLook = nullptr;
    for (const Candidate &candidate : candidates) {
        if (markOnlyLook && markOnlyLook->betterThan(candidate.look))
            return markOnly;
        const bool ownStructure = utfForm(candidate.codec) != UtfForm::None;
        if (!ownStructure && !(candidate.look.likely() && detectorAgrees(candidate, detected, detectedSample)))
            continue;
        const SavedAgain saved = savedAgain(candidate.codec, bytes);
        if (saved == SavedAgain::Unchanged)
            return CodecSuggestion{candidate.name, false};
        if (saved == SavedAgain::MarkAdded && markOnly.codecName.isEmpty()) {
            markOnly = CodecSuggestion{candidate.name, true};
            markOnlyLook = &candidate.look;
        }
    }
    if (!markOnly.codecName.isEmpty())
        return markOnly;
    // Where the detector cannot judge (a word or two, a script it lacks), a
    // reading every character of which looks like text is still worth
    // naming; bytes that read as no language get nothing.
    for (const Candidate &candidate : candidates) {
        if (!candidate.look.whole())
            break;
        const SavedAgain saved = savedAgain(candidate.codec, bytes);
        if (saved == SavedAgain::Unchanged)
            return CodecSuggestion{candidate.name, false};
        if (saved == SavedAgain::MarkAdded && markOnly.codecName.isEmpty())
            markOnly = CodecSuggestion{candidate.name, true};
    }
    return markOnly;
}
