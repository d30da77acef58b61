// Measures the text file reader and writer against the least work that Qt
// needs for the same job, on large files in several encodings:
//   read floor:  QFile::readAll + QTextCodec::toUnicode
//   write floor: QTextCodec::fromUnicode + one QFile::write + fsync (the
//                writer makes sure its bytes are on the disk)
// and the first read in each table codec, which learns the codec's
// characters of two byte forms once a process, against the read floor plus
// the least such learning needs: every byte sequence of up to three bytes
// decoded and encoded back. The floor and the subject run in turns; each
// figure is printed as the median and the minimum, as ratios against the
// floor's, with its target (1.5) judged on the ratio of the medians. Peak
// memory is the largest growth of the resident set during the reader's
// runs, as a multiple of the file size, against the read floor's; target
// 1.5.
//
//   tessora-textio-bench [--size MB] [--runs N] [--dir FOLDER]
#include "benchprocess.h"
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

// Decodes every byte sequence after `prefix` on its own and encodes it back,
// a sequence the codec holds back lengthened by every byte; returns how many
// do not come back as they were, or -1 as soon as one needs a fourth byte,
// where learning the codec stops.
int walkSequences(const QTextCodec *codec, const QByteArray &prefix)
{
    int oneWay = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray sequence = prefix + char(byte);
        QTextCodec::ConverterState state;
        const QString decoded = codec->toUnicode(sequence.constData(), sequence.size(), &state);
        if (decoded.isEmpty()) {
            const int longer = sequence.size() < 3 ? walkSequences(codec, sequence) : -1;
            if (longer < 0)
                return -1;
            oneWay += longer;
        } else if (codec->fromUnicode(decoded) != sequence) {
            ++oneWay;
        }
    }
    return oneWay;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sizeMb = args.contains(QStringLiteral("--size"))
        ? args.value(args.indexOf(QStringLiteral("--size")) + 1).toInt() : 100;
    const int runs = args.contains(QStringLiteral("--runs"))
        ? args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt() : 3;
    const QString base = args.contains(QStringLiteral("--dir"))
        ? args.value(args.indexOf(QStringLiteral("--dir")) + 1) : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/tessora-bench-XXXXXX"));
    if (!dir.isValid() || sizeMb <= 0 || runs <= 0)
        qFatal("usage: tessora-textio-bench [--size MB] [--runs N] [--dir FOLDER]");
    AnswerNo questions;

    QTextStream out(stdout);
    out << "Files of " << sizeMb << " MB in " << base << ", " << runs << " runs each\n";
    out.flush();

    // The first file a process reads in a table codec walks the codec's byte
    // sequences once, to learn which characters have two byte forms.
    out << "first read of a one-line file in each codec (learns the codec's two-form characters), "
           "against the read floor on the same file plus a walk over the codec's byte sequences "
           "(once: it happens once a process, so first):\n";
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    writeOrDie(small, "plain line\n", false);
    QList<const QTextCodec *> learned;
    for (const char *name : {"Shift_JIS", "EUC-JP", "Big5", "GBK", "EUC-KR", "windows-949", "GB18030", "KOI8-R"}) {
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
            const int oneWay = walkSequences(codec, QByteArray());
            Q_UNUSED(oneWay);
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
    out << "\npeak: growth of the resident set while reading, as a multiple of the file size\n";
    out << "the last file is the worst case of the save check\n";

    return 0;
}
