// Reads every entry of a help-sized ZIP archive (default 2,000 deflated
// entries, 20 MB) with the help archive reader, and the same archive in the
// same run with python's zipfile (open + read of every entry, timed inside
// python) and with `unzip -p` to /dev/null (the whole command). The three
// run in turns; the figures are the median and the minimum of each, as the
// reader's time against each baseline's, with the target (1.5 each) judged
// on the ratio of the medians.
//
//   tessora-helparchive-bench [--entries N] [--size MB] [--runs N] [--archive FILE.zip]
//
// Without --archive the archive is written by python's zipfile, deflated at
// its default level, from varied text.
#include "benchoptions.h"
#include "benchprocess.h"
#include "tessoraunzip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

const char makeArchive[] = R"(
import random, sys, zipfile
path, entries, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(23)
words = [bytes(rng.choice(b'abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 10)))
         for _ in range(5000)]
per_entry = target // entries
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
    for i in range(entries):
        text = b' '.join(rng.choice(words) for _ in range(per_entry * 254 // 1000))
        archive.writestr('Contents/Chapter %d/Page %d/source.txt' % (i // 50, i), text)
)";

const char readArchive[] = R"(
import sys, time, zipfile
start = time.perf_counter()
with zipfile.ZipFile(sys.argv[1]) as archive:
    total = sum(len(archive.read(name)) for name in archive.namelist())
print((time.perf_counter() - start) * 1000, total)
)";

QString runOrDie(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(program == QLatin1String("unzip") ? QStringLiteral("/dev/null")
                                                                    : QString());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int main(int argc, char **argv)
{
    // The reader lets the event loop run on every entry, as in the program.
    QCoreApplication app(argc, argv);
    const BenchOptions options;
    const int entries = options.number("--entries", 2000);
    const int sizeMb = options.number("--size", 20);
    const int runs = options.number("--runs", 5);
    if (entries <= 0 || sizeMb <= 0 || runs <= 0)
        qFatal("usage: tessora-helparchive-bench [--entries N] [--size MB] [--runs N] [--archive FILE.zip]");

    QTemporaryDir dir;
    QString archive = options.text("--archive");
    if (archive.isEmpty()) {
        archive = dir.filePath(QStringLiteral("help.zip"));
        runOrDie(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(makeArchive),
                                             archive, QString::number(entries),
                                             QString::number(qint64(sizeMb) * 1000 * 1000)});
    }

    qint64 total = 0;
    int count = 0;
    const auto reader = [&] {
        QElapsedTimer timer;
        timer.start();
        TessoraUnZip zip;
        if (zip.open(archive) != 0)
            qFatal("cannot open %s", qPrintable(archive));
        total = 0;
        const QStringList names = zip.fileNames();
        for (const QString &name : names)
            total += zip.fileData(name).size();
        count = names.size();
        return timer.nsecsElapsed() / 1e6;
    };
    const auto zipfile = [&] {
        const QStringList python = runOrDie(QStringLiteral("python3"),
                                            {QStringLiteral("-c"), QString::fromLatin1(readArchive),
                                             archive})
                                       .split(QLatin1Char(' '));
        if (python.value(1).trimmed().toLongLong() != total)
            qFatal("python read %s bytes, the reader %lld", qPrintable(python.value(1)), total);
        return python.value(0).toDouble();
    };
    const auto unzip = [&] {
        QElapsedTimer timer;
        timer.start();
        runOrDie(QStringLiteral("unzip"), {QStringLiteral("-p"), archive});
        return timer.nsecsElapsed() / 1e6;
    };
    const QVector<QVector<double>> times = BenchProcess::inTurns(runs, {reader, zipfile, unzip});

    QTextStream out(stdout);
    out << "Archive " << QFileInfo(archive).size() / 1e6 << " MB, " << count << " entries, "
        << total / 1e6 << " MB of data; " << runs << " runs\n";
    out << BenchProcess::targetLine(QStringLiteral("  TessoraUnZip against python zipfile     "),
                                    times.at(0), times.at(1), 1.5)
        << "\n";
    out << BenchProcess::targetLine(QStringLiteral("  TessoraUnZip against unzip -p >/dev/null"),
                                    times.at(0), times.at(2), 1.5)
        << "\n";
    return 0;
}
