#include "codecsuggestion.h"

#include "codecnames.h"
#include "decodedfile.h"
#include "readingscore.h"
#include "textconversion.h"

#include <QHash>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// How many leading characters two codec names share, letter case aside:
// codecs of one family (ISO-2022-JP and ISO-2022-JP-2) come first.
int commonPrefix(const QByteArray &a, const QByteArray &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && QChar::toLower(uint(uchar(a.at(i)))) == QChar::toLower(uint(uchar(b.at(i)))))
        ++i;
    return i;
}

// The codecs in the order that decides between readings that are the same
// text: UTF-8; the refused codec's family; then, as nearly any bytes are
// valid in some single-byte table, the likelier ones.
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

// What choosing the codec costs before its reading is looked at, in
// sixteenths of a bit: most files are in a few encodings, fewer in the DOS
// and Macintosh tables, fewest in the mainframe (EBCDIC) tables and the
// printers' and makers' own. A letter of a text that two tables read as
// letters of its language ("ä" of windows-1252 is "õ" in IBM00858) is
// taken in the commoner.
int rarity(const QByteArray &name)
{
    static const QList<QByteArray> rarest{"Adobe-Standard-Encoding", "hp-roman8", "IBM00858", "IBM864", "IBM868",
                                          "US-ASCII"};
    static const QList<QByteArray> rarer{"macintosh", "cp851", "Big5-HKSCS", "UTF-7", "CESU-8", "TSCII",
                                         "ISO-2022-JP-1", "ISO-2022-JP-2", "ISO-2022-CN", "ISO-2022-CN-EXT"};
    if (rarest.contains(name))
        return 8 * 16;
    // The mainframe tables: ASCII text read in them is no text at all.
    QString read;
    const QTextCodec *codec = QTextCodec::codecForName(name);
    const bool ebcdic = codec && !convertsWithState(codec) && utfForm(codec) == UtfForm::None
        && decodeText(codec, "A", &read) && read != QLatin1String("A");
    if (ebcdic)
        return 8 * 16;
    if (rarer.contains(name) || name.startsWith("IBM") || name.startsWith("x-mac-"))
        return 4 * 16;
    return 0;
}

// SCSU and BOCU-1 write any text of any script, in windows of characters
// that move with the text: most random bytes read in them as runs of kana,
// Hangul or Devanagari. Their readings are never advised.
bool spellsAnything(const QByteArray &name)
{
    return name == "SCSU" || name == "BOCU-1";
}

// Whether the codec reads each line of ASCII-compatible text on its own:
// no shift state, no units wider than a byte, ASCII bytes read as ASCII.
// Such codecs are judged on the lines that hold other bytes.
bool readsLinesAlone(const QTextCodec *codec)
{
    static QHash<QByteArray, bool> known;
    const QByteArray name = codec->name();
    auto found = known.constFind(name);
    if (found != known.cend())
        return found.value();
    const QByteArray ascii("\tAZaz09 ~!\n");
    QString read;
    const bool alone = !convertsWithState(codec)
        && (utfForm(codec) == UtfForm::None || utfForm(codec) == UtfForm::Utf8) && decodeText(codec, ascii, &read)
        && read == QLatin1String(ascii);
    known.insert(name, alone);
    return alone;
}

// A large file is judged on a part of it, in each codec: that part takes a
// few milliseconds to read in a hundred codecs, the whole file seconds.
// Only the advice is then read whole.
constexpr int sampleLength = 16 * 1024;

// The file's first lines, cut after a line feed byte where there is one
// (at a multiple of four bytes otherwise, which keeps UTF-16 and UTF-32
// whole): for the codecs that read text as a whole.
QByteArray leadingSample(const QByteArray &bytes)
{
    if (bytes.size() <= sampleLength)
        return bytes;
    const int lineEnd = bytes.lastIndexOf('\n', sampleLength - 1);
    return bytes.left(lineEnd > 0 ? lineEnd + 1 : sampleLength);
}

// The file's lines that hold a byte beyond ASCII, up to the sample's
// length: for the codecs that read lines alone, most of whose files are
// ASCII with some letters beyond it here and there.
QByteArray linesBeyondAscii(const QByteArray &bytes)
{
    if (bytes.size() <= sampleLength)
        return bytes;
    QByteArray sample;
    const int size = bytes.size();
    for (int start = 0; start < size && sample.size() < sampleLength;) {
        int end = bytes.indexOf('\n', start);
        end = end < 0 ? size : end + 1;
        for (int i = start; i < end; ++i) {
            if (uchar(bytes.at(i)) >= 0x80) {
                sample += bytes.mid(start, qMin(end - start, sampleLength));
                break;
            }
        }
        start = end;
    }
    return sample.isEmpty() ? leadingSample(bytes) : sample;
}

// Enough of a reading to weigh it by: a few thousand characters tell a
// language as well as the whole sample, at a fraction of the cost in a
// hundred codecs. Cut after a line end, or where no pair of UTF-16 units
// is split.
QString scoredPart(const QString &text)
{
    constexpr int scored = 4096;
    if (text.size() <= scored)
        return text;
    int end = text.lastIndexOf(QLatin1Char('\n'), scored - 1) + 1;
    if (end <= 0) {
        end = scored;
        if (text.at(end - 1).isHighSurrogate())
            --end;
    }
    return text.left(end);
}

struct Candidate
{
    QByteArray name;
    const QTextCodec *codec = nullptr;
    ReadingScore score;
    int order = 0;
};

enum class SavedAgain { Invalid, Unchanged, MarkAdded, Changed };

SavedAgain savedAgain(const QTextCodec *codec, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    const DecodedFile decoded = decodeFile(codec, &copy);
    if (!decoded.valid)
        return SavedAgain::Invalid;
    if (decoded.saveDifference.isEmpty())
        return SavedAgain::Unchanged;
    return decoded.onlyMarkAdded ? SavedAgain::MarkAdded : SavedAgain::Changed;
}

// A reading of the sample, or none where the codec refuses it. A sample cut
// from a larger file may end inside a UTF-16 pair.
bool readSample(const QTextCodec *codec, QByteArray sample, bool cut, QString *text)
{
    if (decodeText(codec, sample, text))
        return true;
    if (!cut || utfForm(codec) == UtfForm::None || utfForm(codec) == UtfForm::Utf8)
        return false;
    sample.chop(2);
    return decodeText(codec, sample, text);
}

// How much likelier, in sixteenths of a bit, a reading must be than every
// reading of the bytes in another script to be advised: a few letters that
// make a word in two scripts (the Arabic for "file" in ISO-8859-6 is the
// Russian for "food" in KOI8-R) get no advice rather than letters the user
// would not recognise.
constexpr int otherScriptMargin = 8 * 16;

// Whether a reading in another script than the chosen one comes close to it.
bool rivalled(const Candidate &chosen, const std::vector<Candidate> &candidates)
{
    for (const Candidate &other : candidates) {
        if (other.score.family != chosen.score.family && other.score.cost < chosen.score.cost + otherScriptMargin)
            return true;
    }
    return false;
}

// Beyond the sample, a file is read whole in the advised codec and in the
// next ones should that fail: at most this many times.
constexpr int wholeReadings = 3;

} // namespace

CodecSuggestion suggestCodec(const QByteArray &bytes, const QTextCodec *refused)
{
    if (bytes.isEmpty())
        return CodecSuggestion();
    const bool whole = bytes.size() <= sampleLength;
    const QByteArray leading = leadingSample(bytes);
    const QByteArray lines = linesBeyondAscii(bytes);
    std::vector<Candidate> candidates;
    int order = 0;
    for (const QByteArray &name : namesInPreferredOrder(refused->name())) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        if (!codec || codec == refused || spellsAnything(name))
            continue;
        const QByteArray &sample = readsLinesAlone(codec) ? lines : leading;
        QString text;
        if (!readSample(codec, sample, !whole, &text))
            continue;
        // A sample whose last byte is a line feed or a carriage return ends a
        // line. Read two or four bytes at a time, ASCII text holds that byte
        // inside some other character, and no user would recognise such a
        // reading.
        const bool endsLine = (whole || &sample == &lines) && (sample.endsWith('\n') || sample.endsWith('\r'));
        if (endsLine && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
            continue;
        Candidate candidate{name, codec, scoreReading(scoredPart(text)), order++};
        candidate.score.cost += rarity(name);
        if (candidate.score.likely())
            candidates.push_back(std::move(candidate));
    }
    // The likeliest first; readings of the same text in the order above.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::tie(a.score.cost, a.order) < std::tie(b.score.cost, b.order);
    });
    // Among readings of the same text, one that gives back every byte goes
    // before one that gains a mark, and one that would change bytes is no
    // advice at all.
    CodecSuggestion markOnly;
    const Candidate *markOnlyCandidate = nullptr;
    int readings = 0;
    for (const Candidate &candidate : candidates) {
        if (markOnlyCandidate && markOnlyCandidate->score.cost != candidate.score.cost)
            break;
        if (!whole && ++readings > wholeReadings)
            break;
        const SavedAgain saved = savedAgain(candidate.codec, bytes);
        if (saved == SavedAgain::Unchanged)
            return rivalled(candidate, candidates) ? CodecSuggestion() : CodecSuggestion{candidate.name, false};
        if (saved == SavedAgain::MarkAdded && !markOnlyCandidate) {
            markOnly = CodecSuggestion{candidate.name, true};
            markOnlyCandidate = &candidate;
        }
    }
    return markOnlyCandidate && rivalled(*markOnlyCandidate, candidates) ? CodecSuggestion() : markOnly;
}
