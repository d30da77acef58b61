#include "codecsuggestion.h"

#include "charsetdetector.h"
#include "codeccorrection.h"
#include "codecnames.h"
#include "decodedfile.h"
#include "legibility.h"
#include "textconversion.h"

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

// SCSU and BOCU-1 write any text of any script, in windows of characters
// that move with the text: most random bytes read in them as runs of kana,
// Hangul or Devanagari. Their readings are never advised.
bool spellsAnything(const QByteArray &name)
{
    return name == "SCSU" || name == "BOCU-1";
}

// Enough of a reading to judge it by: a large file is decoded in every
// codec, but looked at only so far.
constexpr int sampleLength = 65536;

// Enough of a reading for the detector to judge it by.
constexpr int probeLength = 8192;

struct Candidate
{
    QByteArray name;
    const QTextCodec *codec = nullptr;
    Legibility look;
    bool detected = false; // the detector's codec, or one that reads the bytes as it does
    QString sample;        // the reading's start
};

// The scripts whose tables the measure of legibility tells apart by itself:
// by the alphabets of their languages, by the characters in everyday use.
bool checkedByItself(int script)
{
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic || script == QChar::Script_Greek
        || script == QChar::Script_Hangul || script < 0;
}

// For the other scripts the detector knows, an encoding it recognises them
// in. Readings in scripts it does not know (Tamil, Armenian ...) are never
// advised: nothing tells a text in them from bytes read in the wrong table.
const QTextCodec *probeCodec(int script)
{
    switch (script) {
    case QChar::Script_Hebrew:
        return QTextCodec::codecForName("windows-1255");
    case QChar::Script_Arabic:
        return QTextCodec::codecForName("windows-1256");
    case QChar::Script_Thai:
        return QTextCodec::codecForName("TIS-620");
    default:
        return nullptr;
    }
}

// Whether the reading is text of a language as far as can be told: by the
// measure itself, or by the detector, given the reading written in an
// encoding it knows (IBM862 is not among them), naming a codec that reads
// it so.
bool confirmed(const Candidate &candidate)
{
    const int script = candidate.look.mainScript;
    if (checkedByItself(script) || candidate.detected)
        return true;
    const QTextCodec *probe = probeCodec(script);
    if (!probe)
        return false;
    int unencodable = 0;
    const QByteArray written = encodeText(probe, candidate.sample.constData(), candidate.sample.size(), &unencodable);
    if (unencodable > 0 || correctedToUnicode(probe, written) != candidate.sample)
        return false;
    const QTextCodec *named = detectedCodec(written);
    return named && (named == probe || correctedToUnicode(named, written) == candidate.sample);
}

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
    // inside some other character, and no user would recognise such a reading.
    const bool endsLine = bytes.endsWith('\n') || bytes.endsWith('\r');
    const QTextCodec *detected = detectedCodec(bytes);
    QString detectedReading;
    if (detected && !decodeText(detected, bytes, &detectedReading))
        detected = nullptr;
    std::vector<Candidate> candidates;
    for (const QByteArray &name : namesInPreferredOrder(refused->name())) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        QString text;
        if (!codec || codec == refused || spellsAnything(name) || !decodeText(codec, bytes, &text))
            continue;
        if (endsLine && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
            continue;
        const bool agrees = detected && (codec == detected || text == detectedReading);
        text.truncate(sampleLength);
        Candidate candidate{name, codec, legibilityOf(text), agrees, text.left(probeLength)};
        if (!candidate.look.foreign)
            candidates.push_back(std::move(candidate));
    }
    // The most legible first; among readings alike, the detector's, then
    // the codecs in the order above.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (!a.look.alike(b.look))
            return a.look.betterThan(b.look);
        return a.detected && !b.detected;
    });
    // Among readings that look alike, one that gives back every byte goes
    // before one that gains a mark, and one that would change bytes is no
    // advice at all.
    CodecSuggestion markOnly;
    const Legibility *markOnlyLook = nullptr;
    for (const Candidate &candidate : candidates) {
        if (markOnlyLook && !markOnlyLook->alike(candidate.look))
            break;
        if (!candidate.look.likely() || !confirmed(candidate))
            continue;
        const SavedAgain saved = savedAgain(candidate.codec, bytes);
        if (saved == SavedAgain::Unchanged)
            return CodecSuggestion{candidate.name, false};
        if (saved == SavedAgain::MarkAdded && !markOnlyLook) {
            markOnly = CodecSuggestion{candidate.name, true};
            markOnlyLook = &candidate.look;
        }
    }
    return markOnly;
}
