// Every codec of the menus, fed a few thousand short byte strings: whatever
// the reader accepts must come back from the editor and the writer as the
// same text, in the same bytes unless the codec's rewrite is declared below.
// Wherever the bytes would not come back, the reader's warning must name the
// difference: the mark the save adds, the line ends it makes alike, and the
// first bytes it writes otherwise, where they are.
//
// TESSORA_LONG_SWEEP=N runs N times as many random strings per codec (by
// hand; the default keeps the test command fast under the sanitizers).
#include "codecnames.h"
#include "decodedfile.h"
#include "lineends.h"
#include "qarnbasictextedit.h"
#include "savedifference.h"
#include "testregistry.h"
#include "textconversion.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

namespace {

enum class Generator { SingleBytes, Pairs, Quads };

// The rewrites the writer makes on purpose, and why each loses nothing.
enum class Rewrite {
    None,
    // The writer starts every UTF-16 and UTF-32 file with a byte order mark,
    // so that other programs can tell the byte order; the reader drops it.
    LeadingMark,
    // Escape and shift sequences only select character sets: the writer
    // spells them its own way and always returns to ASCII at the end, which
    // the standards ask for. The characters between them stay the same.
    ShiftSequences,
    // A few characters have two byte sequences in these tables (the NEC and
    // IBM extension rows of Shift_JIS and EUC-JP, the doubled ideographs and
    // box drawing cells of Big5, duplicate cells of IBM-Thai and hp-roman8);
    // the writer uses the preferred one, which every reader decodes to the
    // same character.
    DuplicateMappings,
    // UTF-7 spells one text in many ways: any character may go in base64 and
    // the "-" after a run is often optional. The writer uses its own
    // spelling; the reader checks every spelling with a strict decoder.
    Utf7Spelling,
};

} // namespace

Q_DECLARE_METATYPE(Generator)

namespace {

Rewrite declaredRewrite(const QByteArray &codec)
{
    if (codec.startsWith("UTF-16") || codec.startsWith("UTF-32"))
        return Rewrite::LeadingMark;
    if (codec == "UTF-7")
        return Rewrite::Utf7Spelling;
    if (codec.startsWith("ISO-2022-") || codec == "HZ-GB-2312")
        return Rewrite::ShiftSequences;
    if (codec == "Shift_JIS" || codec == "EUC-JP" || codec.startsWith("Big5") || codec == "IBM-Thai"
        || codec == "hp-roman8")
        return Rewrite::DuplicateMappings;
    return Rewrite::None;
}

// The bytes without ISO 2022 escape sequences, SO/SI and HZ's "~{" "~}" and
// "~" line continuations.
QByteArray withoutShifts(QByteArray bytes, const QByteArray &codec)
{
    if (codec == "HZ-GB-2312") {
        QByteArray kept;
        for (int i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '~' && i + 1 < bytes.size()) {
                const char next = bytes.at(i + 1);
                if (next != '{' && next != '}' && next != '\n')
                    kept += bytes.mid(i, 2);
                ++i;
                continue;
            }
            kept += bytes.at(i);
        }
        return kept;
    }
    static const QRegularExpression escape(QStringLiteral("\\x1B[\\x20-\\x2F]*[\\x30-\\x7E]|[\\x0E\\x0F]"));
    return QString::fromLatin1(bytes).remove(escape).toLatin1();
}

bool hasBlockBreakCharacter(const QString &text)
{
    return text.contains(QChar::ParagraphSeparator) || text.contains(QChar(0xFDD0)) || text.contains(QChar(0xFDD1));
}

int sweepFactor()
{
    const int factor = qEnvironmentVariableIntValue("TESSORA_LONG_SWEEP");
    return factor > 0 ? factor : 1;
}

QByteArray encoded(const QTextCodec *codec, const QString &text)
{
    int unencodable = 0;
    return encodeText(codec, text.constData(), text.size(), &unencodable);
}

QByteArray fromHex(const QString &hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// Whether `warning` quotes the bytes where `file` and `again` first differ,
// at byte `first`: the file's bytes and what the save writes for them, both
// from the same offset at or before that byte (the bytes before it are alike).
bool quotesFirstDifference(const QString &warning, const QByteArray &file, const QByteArray &again, int first)
{
    static const QRegularExpression quoted(QStringLiteral(
        "the bytes ([0-9A-F]{2}(?: [0-9A-F]{2})*)(?: \\(U\\+[^)]*\\))?"
        " would be written as ([0-9A-F]{2}(?: [0-9A-F]{2})*)\\."
        "|the bytes ([0-9A-F]{2}(?: [0-9A-F]{2})*)( at its end)? would be left out\\."
        "|saving would add the bytes ([0-9A-F]{2}(?: [0-9A-F]{2})*)( at its end)?\\."));
    const QRegularExpressionMatch match = quoted.match(warning);
    if (!match.hasMatch())
        return false;
    const QByteArray was = fromHex(match.captured(1) + match.captured(3));
    const QByteArray written = fromHex(match.captured(2) + match.captured(5));
    const bool atEnd = !match.captured(4).isEmpty() || !match.captured(6).isEmpty();
    for (int p = qMax(0, first - qMax(was.size(), written.size()) + 1); p <= first; ++p) {
        if (file.mid(p, was.size()) == was && again.mid(p, written.size()) == written
            && (was.size() > 0 || !atEnd || p == file.size())
            && (written.size() > 0 || !atEnd || p + was.size() == file.size()))
            return true;
    }
    return false;
}

int firstDifference(const QByteArray &a, const QByteArray &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return i < a.size() || i < b.size() ? i : -1;
}

} // namespace

class TestCodecSweep : public QObject
{
    Q_OBJECT

private slots:
    void sweep_data();
    void sweep();

private:
    QList<QByteArray> inputs(const QTextCodec *codec, Generator generator, quint32 seed) const;
    QString throughEditor(const QString &text);
    QString check(const QTextCodec *codec, const QByteArray &input);
    static QString unnamedDifference(const QTextCodec *codec, const QByteArray &input, const QString &rawText,
                                     const DecodedFile &decoded, bool mixedLineEnds);

    QarnBasicTextEdit editor;
};

void TestCodecSweep::sweep_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<Generator>("generator");
    QTest::addColumn<quint32>("seed");

    const QList<QPair<Generator, const char *>> generators = {
        {Generator::SingleBytes, "single bytes"}, {Generator::Pairs, "pairs"}, {Generator::Quads, "quads"}};
    const QList<QByteArray> codecs = availableCodecNames();
    for (const QByteArray &codec : codecs) {
        for (const auto &generator : generators) {
            const quint32 seed = qHash(codec) ^ quint32(generator.first) * 0x9E3779B9u;
            QTest::addRow("%s %s", codec.constData(), generator.second) << codec << generator.first << seed;
        }
    }
}

// Byte strings between the codec's own "A" and "B", so that stateful codecs
// start and end in their initial state.
QList<QByteArray> TestCodecSweep::inputs(const QTextCodec *codec, Generator generator, quint32 seed) const
{
    const QByteArray before = encoded(codec, QStringLiteral("A"));
    QByteArray after = encoded(codec, QStringLiteral("AB"));
    after = after.startsWith(before) ? after.mid(before.size()) : encoded(codec, QStringLiteral("B"));

    QRandomGenerator random(seed);
    QList<QByteArray> made;
    const auto add = [&](int length) {
        QByteArray middle(length, Qt::Uninitialized);
        for (char &byte : middle)
            byte = char(random.bounded(256));
        made.append(before + middle + after);
    };
    switch (generator) {
    case Generator::SingleBytes:
        for (int byte = 0; byte < 256; ++byte)
            made.append(before + char(byte) + after);
        break;
    case Generator::Pairs:
        for (int i = 0; i < 1200 * sweepFactor(); ++i)
            add(2);
        break;
    case Generator::Quads:
        for (int i = 0; i < 1200 * sweepFactor(); ++i)
            add(4);
        break;
    }
    return made;
}

// What the editor hands the writer after it was given `text`.
QString TestCodecSweep::throughEditor(const QString &text)
{
    editor.setDocumentText(text);
    return editor.joinedText();
}

// Reads, edits and saves one input; an empty result when every check holds.
QString TestCodecSweep::check(const QTextCodec *codec, const QByteArray &input)
{
    const QByteArray name = codec->name();
    QString text;
    if (!decodeText(codec, input, &text))
        return QString(); // refused as corrupt: nothing was changed
    const QString hex = QString::fromLatin1(input.toHex(' '));

    QTextCodec::ConverterState fresh(QTextCodec::IgnoreHeader);
    const QByteArray replacement = codec->fromUnicode(QStringLiteral("\uFFFD").constData(), 1, &fresh);
    if (fresh.invalidChars == 0 && text.count(QChar(0xFFFD)) > input.count(replacement)
        && declaredRewrite(name) == Rewrite::None && name != "UTF-7" && name != "SCSU" && name != "BOCU-1")
        return hex + QStringLiteral(": U+FFFD that the bytes do not hold");
    if (fresh.invalidChars > 0 && text.contains(QChar(0xFFFD)))
        return hex + QStringLiteral(": U+FFFD in a codec that cannot encode it");

    const bool hadCr = text.contains(QLatin1Char('\r'));
    const QString rawText = text;
    const LineEnds ends = normalizeLineEnds(&text);
    if (hasBlockBreakCharacter(text))
        return QString(); // the open command asks the user first
    const QString edited = throughEditor(text);
    if (edited != text)
        return hex + QStringLiteral(": the editor changed the text");

    // As the writer does it: in the file's own order and with the mark every
    // UTF-16 and UTF-32 file gets.
    QByteArray copy = input;
    const DecodedFile decoded = decodeFile(codec, &copy);
    if (!decoded.valid || decoded.text != text || decoded.lineEnds != ends)
        return hex + QStringLiteral(": the reader takes it otherwise");
    const QString fileText = withLineEnds(edited, ends);
    int unencodable = 0;
    QByteArray saved = encodeText(codecInOrder(codec, decoded.byteOrder), fileText.constData(), fileText.size(),
                                  &unencodable);
    // ICU decodes a few invalid sequences through one-way mappings, such as
    // EUC-JP's 8E E1 to a pound sign it cannot write. The writer's warning
    // about characters it cannot represent comes before anything is written.
    if (unencodable > 0)
        return QString();
    if (convertsWithState(codec) && firstUnfaithfulPosition(codec, fileText, saved) >= 0)
        return hex + QStringLiteral(": the writer would refuse to save it");
    const Rewrite rewrite = declaredRewrite(name);
    saved.prepend(fixedByteOrderMark(codec, decoded.byteOrder));

    QString back;
    if (!decodeText(codec, saved, &back))
        return hex + QStringLiteral(": the saved file does not read back");
    const LineEnds backEnds = normalizeLineEnds(&back);
    if (back != text || backEnds != ends)
        return hex + QStringLiteral(": the saved file reads back as another text");

    const QString savedHex = QString::fromLatin1(saved.toHex(' '));
    // Mixed line ends are written as LF, as the editor holds them.
    const bool mixedLineEnds = hadCr && ends == LineEnds::Lf;
    if (saved == input && !decoded.saveDifference.isEmpty())
        return hex + QStringLiteral(": a warning of a difference the save does not make: ") + decoded.saveDifference;
    if (saved != input) {
        const QString unnamed = unnamedDifference(codec, input, rawText, decoded, mixedLineEnds);
        if (!unnamed.isEmpty())
            return hex + QStringLiteral(" saved as ") + savedHex + QStringLiteral(", but ") + unnamed;
    }
    if (saved == input || mixedLineEnds)
        return QString();
    switch (rewrite) {
    case Rewrite::LeadingMark:
        if (saved.endsWith(input) && saved.size() - input.size() <= 4)
            return QString();
        break;
    case Rewrite::ShiftSequences:
        if (withoutShifts(saved, name) == withoutShifts(input, name))
            return QString();
        break;
    case Rewrite::DuplicateMappings:
    case Rewrite::Utf7Spelling:
        return QString(); // same text, checked above
    case Rewrite::None:
        break;
    }
    return hex + QStringLiteral(" saved as ") + savedHex;
}

// What the reader's warning leaves out of the differences a save would make;
// empty when it names them all.
QString TestCodecSweep::unnamedDifference(const QTextCodec *codec, const QByteArray &input, const QString &rawText,
                                          const DecodedFile &decoded, bool mixedLineEnds)
{
    const QString &warning = decoded.saveDifference;
    if (warning.isEmpty())
        return QStringLiteral("no warning");
    const QByteArray mark = fixedByteOrderMark(codec, decoded.byteOrder);
    if (!mark.isEmpty() && !input.startsWith(mark)
        && !warning.contains(QStringLiteral("byte order mark ") + hexBytes(mark)))
        return QStringLiteral("the added mark is not named: ") + warning;
    if (mixedLineEnds && !warning.contains(QStringLiteral("its line end")))
        return QStringLiteral("the line ends are not named: ") + warning;
    // The bytes of the text itself, line ends as they were.
    const QByteArray body = !mark.isEmpty() && input.startsWith(mark) ? input.mid(mark.size()) : input;
    const QByteArray again = encoded(codecInOrder(codec, decoded.byteOrder), rawText);
    const int first = firstDifference(body, again);
    if (first >= 0 && !quotesFirstDifference(warning, body, again, first))
        return QStringLiteral("the first changed byte, at %1, is not quoted: ").arg(first) + warning;
    return QString();
}

void TestCodecSweep::sweep()
{
    QFETCH(QByteArray, codec);
    QFETCH(Generator, generator);
    QFETCH(quint32, seed);
    const QTextCodec *textCodec = QTextCodec::codecForName(codec);
    QVERIFY(textCodec);
    QStringList failures;
    const QList<QByteArray> made = inputs(textCodec, generator, seed);
    for (const QByteArray &input : made) {
        const QString failure = check(textCodec, input);
        if (!failure.isEmpty())
            failures.append(failure);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(QString::number(failures.size()) + QStringLiteral(" of ")
                                            + QString::number(made.size()) + QStringLiteral(" inputs, e.g.\n")
                                            + failures.mid(0, 8).join(QLatin1Char('\n'))));
}

TESSORA_TEST(TestCodecSweep)
#include "tst_codecsweep.moc"
