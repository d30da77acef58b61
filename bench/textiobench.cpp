// Measures the text file reader and writer against the least work that Qt
// needs for the same job, on large files in several encodings:
//   read floor:  QFile::readAll + QTextCodec::toUnicode
//   write floor: QTextCodec::fromUnicode + one QFile::write + fsync (the
//                writer makes sure its bytes are on the disk)
// and the first read in each table codec, which learns the codec's
// characters of two byte forms once a process, against the read floor. The
// floor and the subject run in turns; each figure is printed as the median
// and the minimum, as ratios against the floor's, with its target (1.5)
// judged on the ratio of the medians. Peak memory is the largest growth of
// the resident set during the reader's runs, as a multiple of the file
// size, against the read floor's; target 1.5.
//
// The codecs whose readings the editor corrects (the IBM PC tables and
// Shift_JIS for 1A, 1C and 7F, ISO-2022-KR for the backslash, GB18030 for
// 24 codes) are read from files holding such bytes, once and on every line,
// against the plain codec's whole read of the same file (QFile::readAll,
// Qt's own codec's toUnicode, and the check that the text saves back:
// fromUnicode and a compare), and decoded against Qt's own codec on the same
// bytes: target 1.1. And a 4 MiB file refused as
// UTF-8, with the advice the refusal gives, against reading the same file
// in its own codec: the advice may cost the file's read time again, target
// 2.
//
//   tessora-textio-bench [--size MB] [--runs N] [--dir FOLDER] [--part first|files|corrected|advice]
#include "benchoptions.h"
#include "benchprocess.h"
#include "codeccorrection.h"
#include "filefailure.h"
#include "filequestions.h"
#include "readtextfile.h"
#include "writetextfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

#include <functional>

#include <malloc.h>
#include <unistd.h>

namespace {

using BenchProcess::resetPeak;
using BenchProcess::statusKb;

struct Sample
{
    const char *label;
    QByteArray codec;
    QString paragraph;
    bool withMark;
};

QList<Sample> samples()
{
    const QString ascii = QStringLiteral(
        "The quick brown fox jumps over the lazy dog while the editor keeps every byte of the file.\n"
        "Plain text in a plain file, with numbers 0123456789 and punctuation (like this); fine.\n");
    const QString latin = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln, fa\u00E7ade \u20AC 12, \u201Cquoted\u201D "
                                         "na\u00EFve \u2014 caf\u00E9 cr\u00E8me br\u00FBl\u00E9e.\n");
    const QString mixed = latin
        + QStringLiteral("\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u03A7\u03B1\u03AF\u03C1\u03B5\u03C4\u03B5 "
                         "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 \u4E2D\u6587 \u0645\u0631\u062D\u0628\u0627 ")
        + QString::fromUcs4(U"\U0001F600\n");
    const QString japanese = QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001"
                                            "\u3072\u3089\u304C\u306A\u3068\u30AB\u30BF\u30AB\u30CA\u3002 ASCII 123\n");
    return {
        {"UTF-8, mostly ASCII", "UTF-8", ascii.repeated(40) + latin, false},
        {"UTF-8, mixed scripts", "UTF-8", mixed, false},
        {"UTF-16LE", "UTF-16LE", mixed, true},
        {"windows-1252", "windows-1252", latin, false},
        {"Shift_JIS", "Shift_JIS", japanese, false},
        // U+2252 has two byte forms in Shift_JIS: the reader then encodes
        // the whole text again to find where a save would differ.
        {"Shift_JIS, two-form char", "Shift_JIS", japanese + QStringLiteral("\u2252\n"), false},
    };
}

struct Timing
{
    double seconds = 0;
    qint64 peakBytes = 0;
};

// Every run's time in ms, and the largest peak.
struct Timings
{
    QVector<double> ms;
    qint64 peakBytes = 0;
};

Timing once(const std::function<void()> &work)
{
    // Memory the job before freed but kept would hold this one's peak down.
    malloc_trim(0);
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    work();
    Timing timing;
    timing.seconds = timer.nsecsElapsed() / 1e9;
    timing.peakBytes = (statusKb("VmHWM:") - before) * 1024;
    return timing;
}

// Runs the floor and the subject in turns, so that drift in the machine's
// speed hits both alike, and keeps every time and the largest peak of each.
QPair<Timings, Timings> compare(int runs, const std::function<void()> &floor, const std::function<void()> &subject)
{
    QPair<Timings, Timings> all;
    const auto timed = [](const std::function<void()> *work, Timings *result) {
        return [work, result] {
            const Timing timing = once(*work);
            result->peakBytes = qMax(result->peakBytes, timing.peakBytes);
            result->ms << timing.seconds * 1e3;
            return timing.seconds * 1e3;
        };
    };
    BenchProcess::inTurns(runs, {timed(&floor, &all.first), timed(&subject, &all.second)});
    return all;
}

QByteArray markOf(const QTextCodec *codec)
{
    QTextCodec::ConverterState state;
    const QChar mark(QChar::ByteOrderMark);
    return codec->fromUnicode(&mark, 1, &state);
}

void writeOrDie(const QString &path, const QByteArray &bytes, bool sync)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    if (sync) {
        file.flush();
        ::fsync(file.handle());
    }
}

struct Corrected
{
    const char *codec;
    QString line;      // a line of text in the codec
    QByteArray plain;  // bytes of that line the codec reads as it should
    QByteArray fixed;  // what the editor corrects, put in their place
};

QList<Corrected> correctedSamples()
{
    const QString latin = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln, fa\u00E7ade, na\u00EFve caf\u00E9 cr\u00E8me, ASCII A.\n");
    const QString japanese = QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001"
                                            "\u3072\u3089\u304C\u306A ASCII A.\n");
    const QString korean = QStringLiteral("\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8 C:/dir/file A.\n");
    const QString chinese = QStringLiteral("\u4E2D\u6587\u7684\u6587\u672C\u3002\u4F60\u597D ASCII A.\n");
    return {
        {"IBM850", latin, "A", "\x1A"},
        {"Shift_JIS", japanese, "A", "\x1A"},
        {"ISO-2022-KR", korean, "/", "\\"},
        {"GB18030", chinese, "\xA1\xA3", "\xA6\xD9"},
    };
}

// The line written in the codec, repeated to `size` bytes, with the plain
// bytes of every line, or of the middle line alone, replaced.
QByteArray correctedFile(const QTextCodec *codec, const Corrected &sample, qint64 size, bool everyLine)
{
    QByteArray line = codec->fromUnicode(sample.line);
    // ISO-2022-KR writes its designation before the text, once.
    QByteArray lead;
    if (line.startsWith("\x1B$)C")) {
        lead = line.left(4);
        line.remove(0, 4);
    }
    const int lines = int(size / line.size()) + 1;
    const QByteArray plainFile = lead + line.repeated(lines);
    const int at = line.lastIndexOf(sample.plain);
    if (at < 0)
        qFatal("no plain byte in the line of %s", sample.codec);
    QByteArray fixedLine = line;
    fixedLine.replace(at, sample.plain.size(), sample.fixed);
    if (everyLine)
        return lead + fixedLine.repeated(lines);
    QByteArray file = plainFile;
    const int middle = lead.size() + (lines / 2) * line.size();
    file.replace(middle, line.size(), fixedLine);
    return file;
}

// The writer asks whether a UTF-8 file gets a byte order mark: No. The
// samples ask nothing else; anything else ends the run.
class AnswerNo : public FileQuestions
{
public:
    MarkAnswer followByteOrderMark(const QByteArray &, const QByteArray &, const QString &) override
    {
        qFatal("unexpected byte order mark question");
    }
    Utf8Mark askUtf8Mark(const QString &) override { return Utf8Mark::Omit; }
    bool confirmSaveAnyway(const QString &) override { qFatal("unexpected warning before a save"); }
    void tell(const FileFailure &failure) override { qFatal("%s", qPrintable(failure.message())); }
};

// A refused read's advice, kept; anything else ends the run.
class RefusalAdvice : public FileQuestions
{
public:
    MarkAnswer followByteOrderMark(const QByteArray &, const QByteArray &, const QString &) override
    {
        qFatal("unexpected byte order mark question");
    }
    Utf8Mark askUtf8Mark(const QString &) override { qFatal("unexpected question"); }
    bool confirmSaveAnyway(const QString &) override { qFatal("unexpected warning before a save"); }
    void tell(const FileFailure &failure) override
    {
        if (failure.kind() != FileFailure::CorruptInput)
            qFatal("%s", qPrintable(failure.message()));
        advice = failure.suggestedCodec();
    }

    QByteArray advice;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchOptions options;
    const int sizeMb = options.number("--size", 100);
    const int runs = options.number("--runs", 3);
    const QString base = options.text("--dir", QDir::tempPath());
    // --part first|files|corrected|advice runs one part alone.
    const QString part = options.text("--part");
    const auto runs_ = [&part](const char *name) { return part.isEmpty() || part == QLatin1String(name); };
    QTemporaryDir dir(base + QStringLiteral("/tessora-bench-XXXXXX"));
    if (!dir.isValid() || sizeMb <= 0 || runs <= 0)
        qFatal("usage: tessora-textio-bench [--size MB] [--runs N] [--dir FOLDER] [--part first|files|corrected|advice]");
    AnswerNo questions;

    QTextStream out(stdout);
    out << "Files of " << sizeMb << " MB in " << base << ", " << runs << " runs each\n";
    out.flush();

    // The first file a process reads in a table codec learns once which
    // characters the codec writes as bytes that read back otherwise.
    out << "first read of a one-line file in each codec (learns the codec's two-form characters), "
           "against the read floor on the same file (once: it happens once a process, so first):\n";
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    writeOrDie(small, "plain line\n", false);
    QList<const QTextCodec *> learned;
    for (const char *name : {"Shift_JIS", "EUC-JP", "Big5", "GBK", "EUC-KR", "windows-949", "GB18030", "KOI8-R"}) {
        if (!runs_("first"))
            break;
        const QTextCodec *codec = QTextCodec::codecForName(name);
        // Two names of one codec: the second read learns nothing.
        if (learned.contains(codec)) {
            out << "  " << name << ": the codec of an earlier name, " << codec->name() << "\n";
            continue;
        }
        learned << codec;
        const auto [floor, first] = compare(1, [&] {
            QFile file(small);
            file.open(QIODevice::ReadOnly);
            const QString decoded = codec->toUnicode(file.readAll());
            Q_UNUSED(decoded);
        }, [&] {
            ReadTextFile reader(small, name);
            if (!reader.read(questions))
                qFatal("read failed");
        });
        out << BenchProcess::targetLine(QStringLiteral("  %1").arg(QString::fromLatin1(name), -12), first.ms,
                                        floor.ms, 1.5)
            << "\n";
    }
    out << "\n";
    out.flush();

    for (const Sample &sample : samples()) {
        if (!runs_("files"))
            break;
        const QTextCodec *codec = QTextCodec::codecForName(sample.codec);
        const qint64 target = qint64(sizeMb) * 1024 * 1024;
        const QByteArray unit = codec->fromUnicode(sample.paragraph);
        QString text = sample.paragraph.repeated(int(target / unit.size()) + 1);
        QByteArray bytes = codec->fromUnicode(text);
        if (sample.withMark)
            bytes.prepend(markOf(codec));
        const QString path = dir.filePath(QStringLiteral("input.txt"));
        writeOrDie(path, bytes, true);
        const qint64 fileSize = bytes.size();
        bytes.clear();

        const auto [readFloor, read] = compare(runs, [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray raw = file.readAll();
            const QString decoded = codec->toUnicode(raw);
            Q_UNUSED(decoded);
        }, [&] {
            ReadTextFile reader(path, sample.codec);
            if (!reader.read(questions))
                qFatal("read failed");
        });

        const QString outPath = dir.filePath(QStringLiteral("output.txt"));
        const auto writeOnce = [&] {
            WriteTextFile writer;
            writer.fileName = outPath;
            writer.text = text;
            writer.codec = sample.codec;
            if (!writer.write(questions))
                qFatal("write failed");
        };
        const auto [writeFloor, write] =
            compare(runs, [&] { writeOrDie(outPath, codec->fromUnicode(text), true); }, writeOnce);
        text.clear();
        QFile::remove(outPath);
        QFile::remove(path);

        using BenchProcess::targetLine;
        const double peak = double(read.peakBytes) / fileSize;
        const double floorPeak = double(readFloor.peakBytes) / fileSize;
        out << sample.label << ", reading's peak " << QString::number(peak, 'f', 2) << "x the file, the floor's "
            << QString::number(floorPeak, 'f', 2) << "x: ratio " << QString::number(peak / floorPeak, 'f', 2)
            << "; " << BenchProcess::verdict(peak / floorPeak, 1.5) << "\n";
        out << targetLine(QStringLiteral("  read, against the read floor  "), read.ms, readFloor.ms, 1.5) << "\n";
        out << targetLine(QStringLiteral("  write, against the write floor"), write.ms, writeFloor.ms, 1.5) << "\n";
        out.flush();
    }
    out << "\ncorrected codecs: the whole read of files holding bytes the editor corrects, against the plain "
           "codec's read of the same file with the check that it saves back; their decoding against Qt's own "
           "codec on the same bytes:\n";
    out.flush();
    for (const Corrected &sample : correctedSamples()) {
        if (!runs_("corrected"))
            break;
        const QTextCodec *codec = QTextCodec::codecForName(sample.codec);
        for (const bool everyLine : {false, true}) {
            const QByteArray bytes = correctedFile(codec, sample, qint64(sizeMb) * 1024 * 1024, everyLine);
            const QString path = dir.filePath(QStringLiteral("corrected.txt"));
            writeOrDie(path, bytes, true);
            const auto [plainRead, correctedRead] = compare(runs, [codec, &path] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    qFatal("cannot read %s", qPrintable(path));
                const QByteArray read = file.readAll();
                const QString text = codec->toUnicode(read);
                if (codec->fromUnicode(text) != read)
                    qFatal("the plain codec does not give the bytes back");
            }, [&questions, &sample, &path] {
                ReadTextFile reader(path, sample.codec);
                if (!reader.read(questions))
                    qFatal("read of %s failed", sample.codec);
            });
            // The decoding: the corrected codec against Qt's own on the same bytes.
            const auto [plainDecode, correctedDecode] = compare(runs, [codec, &bytes] {
                const QString decoded = codec->toUnicode(bytes);
                Q_UNUSED(decoded);
            }, [codec, &bytes] {
                QTextCodec::ConverterState state;
                const QString decoded = correctedToUnicode(codec, bytes.constData(), bytes.size(), &state);
                Q_UNUSED(decoded);
            });
            const QString label = QStringLiteral("%1, %2").arg(QString::fromLatin1(sample.codec),
                                                               everyLine ? QStringLiteral("on every line")
                                                                         : QStringLiteral("once"));
            out << BenchProcess::targetLine(QStringLiteral("  %1: read  ").arg(label, -28), correctedRead.ms,
                                            plainRead.ms, 1.1)
                << "\n";
            out << BenchProcess::targetLine(QStringLiteral("  %1: decode").arg(label, -28), correctedDecode.ms,
                                            plainDecode.ms, 1.1)
                << "\n";
            out.flush();
            QFile::remove(path);
        }
    }

    out << "\nrefusal advice: a 4 MiB file opened as UTF-8, refused with advice, against reading it in its "
           "own codec:\n";
    out.flush();
    for (const Sample &sample : {Sample{"KOI8-R", "KOI8-R",
                                        QStringLiteral("\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 "
                                                       "\u044D\u0442\u0438\u0445 \u043C\u044F\u0433\u043A\u0438\u0445 "
                                                       "\u0431\u0443\u043B\u043E\u043A, ASCII 123.\n"),
                                        false},
                                 Sample{"Shift_JIS", "Shift_JIS",
                                        QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001"
                                                       "\u3072\u3089\u304C\u306A\u3068\u30AB\u30BF\u30AB\u30CA\u3002 ASCII 123\n"),
                                        false}}) {
        if (!runs_("advice"))
            break;
        const QTextCodec *codec = QTextCodec::codecForName(sample.codec);
        const QByteArray unit = codec->fromUnicode(sample.paragraph);
        const QByteArray bytes = unit.repeated(int(4 * 1024 * 1024 / unit.size()));
        const QString path = dir.filePath(QStringLiteral("refused.txt"));
        writeOrDie(path, bytes, true);
        RefusalAdvice advised;
        const auto [ownRead, refused] = compare(runs, [&] {
            ReadTextFile reader(path, sample.codec);
            if (!reader.read(questions))
                qFatal("read failed");
        }, [&] {
            ReadTextFile reader(path, "UTF-8");
            if (reader.read(advised))
                qFatal("a %s file read as UTF-8", sample.codec.constData());
        });
        out << BenchProcess::targetLine(QStringLiteral("  %1 refused, advised %2").arg(QString::fromLatin1(sample.label), -10)
                                            .arg(QString::fromLatin1(advised.advice)),
                                        refused.ms, ownRead.ms, 2)
            << "\n";
        out.flush();
        QFile::remove(path);
    }

    out << "\npeak: growth of the resident set while reading, as a multiple of the file size\n";
    out << "the last file is the worst case of the save check\n";

    return 0;
}
