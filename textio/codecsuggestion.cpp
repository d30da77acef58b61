#include "codecsuggestion.h"

#include "codecnames.h"
#include "decodedfile.h"
#include "textconversion.h"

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

// How much of a reading a user would recognise as text: the share of its
// characters that are digits, punctuation and white space, letters that keep
// to the script of the word they stand in (and do not turn to capitals in its
// middle), or symbols that stand apart or after a number. Read in the wrong
// table, a word of accented letters or of Japanese turns into letters of
// several scripts and symbols. A reading that holds a character no text
// holds is not one a user would recognise at all.
struct Legibility
{
    qint64 characters = 0;
    qint64 recognised = 0;
    bool foreign = false;

    bool whole() const { return !foreign && recognised == characters; }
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

Legibility legibilityOf(const QString &text)
{
    Legibility look;
    // The kind of the word so far: a separator before the first letter.
    int word = Separator;
    LatinWord latin;
    bool lastLower = false;
    bool lastRecognised = true;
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
            // A symbol in the middle of a word leaves it going on.
            recognised = word == Separator || word == Digit;
            if (recognised)
                word = Separator;
            break;
        default:
            recognised = word == Separator || (word == kind && !(lastLower && QChar::isUpper(c)));
            word = kind;
            lastLower = QChar::isLower(c);
            break;
        }
        lastRecognised = recognised;
        if (kind == QChar::Script_Latin || (kind == Mark && word == QChar::Script_Latin)) {
            latin.recognised += recognised;
            latin.letters += kind != Mark;
            latin.ascii |= c < 0x80;
        } else {
            look.recognised += latin.end() + recognised;
        }
    }
    look.recognised += latin.end();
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
// nearly any bytes are valid in some single-byte table, so the likelier ones
// go first.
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

struct Candidate
{
    QByteArray name;
    const QTextCodec *codec = nullptr;
    Legibility look;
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

} // namespace

CodecSuggestion suggestCodec(const QByteArray &bytes, const QTextCodec *refused)
{
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024)
        return CodecSuggestion();
    // A file whose last byte is a line feed or a carriage return ends its
    // last line. Read two or four bytes at a time, ASCII text holds that byte
    // in some other character: such a reading is none a user would recognise.
    const bool endsLine = bytes.endsWith('\n') || bytes.endsWith('\r');
    std::vector<Candidate> candidates;
    for (const QByteArray &name : namesInPreferredOrder(refused->name())) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        QString text;
        if (!codec || codec == refused || !decodeText(codec, bytes, &text))
            continue;
        if (endsLine && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
            continue;
        const Legibility look = legibilityOf(text);
        if (look.foreign)
            continue;
        // Nothing after it can look better: a large file is not decoded a
        // hundred times over.
        if (look.whole() && savedAgain(codec, bytes) == SavedAgain::Unchanged)
            return CodecSuggestion{name, false};
        candidates.push_back(Candidate{name, codec, look});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.look.betterThan(b.look); });
    // Among readings that look alike, one that gives back every byte goes
    // before one that gains a mark.
    CodecSuggestion markOnly;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0 && candidates.at(i - 1).look.betterThan(candidates.at(i).look) && !markOnly.codecName.isEmpty())
            break;
        const SavedAgain saved = savedAgain(candidates.at(i).codec, bytes);
        if (saved == SavedAgain::Unchanged)
            return CodecSuggestion{candidates.at(i).name, false};
        if (saved == SavedAgain::MarkAdded && markOnly.codecName.isEmpty())
            markOnly = CodecSuggestion{candidates.at(i).name, true};
    }
    return markOnly;
}
