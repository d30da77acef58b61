/*
 * Holds the helpers the benchmark programs share: clocks read through clock_gettime, memory read
 * from getrusage and /proc/self, and a parent that relaunches the same binary in a scratch home.
 * It also builds seeded English text and computes the median and minimum figures behind each
 * printed ratio line. A bench parses its options, relaunches itself with runInFreshHome, builds
 * text with systemWords and ordinaryLines, times jobs with cpuMsUntilIdle inside inTurns, and
 * prints targetLine. settle() and cpuMsUntilIdle need a running application with an event
 * dispatcher.
 */
#include "benchprocess.h"

#include "benchoptions.h"
#include "systempaths.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <qnumeric.h>

#include <algorithm>
#include <ctime>

#include <sys/resource.h>

namespace BenchProcess {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast keeps the multiply in 64 bits; 2 s and 500 ns give 2000000500.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 processCpuNs()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

qint64 settle(int quietMs, qint64 *cpuAtEnd)
{
    qint64 lastWait = monotonicNs();
    qint64 cpuAtWait = processCpuNs();
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(quietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Each time the loop is about to block, the readings are retaken and the single-shot timer
    // restarts. The timer can therefore fire only after quietMs of uninterrupted waiting, and the
    // readings left are those from the start of that final wait.
    const QMetaObject::Connection blocking =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
            lastWait = monotonicNs();
            cpuAtWait = processCpuNs();
            quiet.start();
        });
    // Started once before exec, so a loop that is already idle still quits after quietMs.
    quiet.start();
    loop.exec();
    // The lambda captures locals by reference and must not fire after this function returns.
    QObject::disconnect(blocking);
    if (cpuAtEnd)
        *cpuAtEnd = cpuAtWait;
    return lastWait;
}

double cpuMsUntilIdle(const std::function<void()> &job, int quietMs)
{
    const qint64 start = processCpuNs();
    job();
    qint64 end = 0;
    // end is the CPU time when the final quiet wait began, so the idle quietMs itself is not
    // counted; 30 ms of job plus 5 ms of queued repaint returns about 35.
    settle(quietMs, &end);
    return (end - start) / 1e6;
}

long peakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB.
    return usage.ru_maxrss;
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Matches by prefix, so callers pass the field with its colon; "VmHWM:   51200 kB" yields
        // 51200.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 resets the VmHWM peak that statusKb("VmHWM:") reads; when the file cannot be
    // opened, the peak stays the one since process start.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void useFreshHome(QProcessEnvironment &environment, const QString &home)
{
    // Emptying first keeps settings and dictionaries from an earlier run away from the child.
    QDir(home).removeRecursively();
    for (const char *folder : {"config", "data", "cache"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
}

const QString systemEnglish = SystemPaths::hunspellDictionary(QStringLiteral("en_US"));

bool linkEnglishDictionary(const QString &dataHome)
{
    const QString folder = dataHome + QStringLiteral("/Tessora/TextEditor/DICT/");
    QDir().mkpath(folder);
    bool linked = true;
    for (const QString &extension : {QStringLiteral(".aff"), QStringLiteral(".dic")}) {
        // linked is tested last so the second extension is still tried after the first fails; the
        // result is true only when both .aff and .dic exist and link.
        linked = QFile::exists(systemEnglish + extension)
                 && QFile::link(systemEnglish + extension, folder + QStringLiteral("en_US_utf8") + extension)
                 && linked;
    }
    return linked;
}

int runInFreshHome(const char *variable, bool english)
{
    QTextStream out(stdout);
    // QTemporaryDir removes the scratch home and its links when this function returns, which is
    // after the child has ended.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        out << "cannot make a folder for the bench's home\n";
        return 2;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    useFreshHome(environment, scratch.filePath(QStringLiteral("home")));
    // A non-empty value of this variable is how the child's main tells it is the measuring run
    // rather than the launcher.
    environment.insert(QString::fromLatin1(variable), scratch.path());
    if (english && !linkEnglishDictionary(environment.value(QStringLiteral("XDG_DATA_HOME")))) {
        out << "the system's English dictionary (" << systemEnglish << ".aff and .dic) is missing\n";
        return 2;
    }
    // Offscreen is chosen only when neither a platform nor an X display is set, so a desktop
    // session still shows its windows.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))
        && !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess bench;
    bench.setProcessEnvironment(environment);
    bench.setProcessChannelMode(QProcess::ForwardedChannels);
    // Same executable, same arguments without the program name; output is forwarded. The function
    // returns 2 for a setup failure, 1 when the child crashed or never finished, and otherwise the
    // child's exit code.
    bench.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!bench.waitForFinished(-1) || bench.exitStatus() != QProcess::NormalExit) {
        out << "the bench did not run to its end\n";
        return 1;
    }
    return bench.exitCode();
}

Options parseOptions()
{
    const BenchOptions given;
    Options options;
    // No lower bound is given, so --size and --runs come through as typed; --dir is empty when
    // absent.
    options.sizeMb = given.number("--size", options.sizeMb);
    options.runs = given.number("--runs", options.runs);
    options.folder = given.text("--dir");
    return options;
}

QStringList systemWords()
{
    QFile file(SystemPaths::wordList());
    QStringList words;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Skipping empty lines drops the one after the final newline.
            if (!line.isEmpty())
                words << QString::fromUtf8(line);
        }
    }
    return words;
}

void appendWord(QString &text, int &column, const QString &word)
{
    text += word;
    // column counts the word and its separator. At column 66, "apple" makes 72, which is over 70,
    // so a newline follows and column resets; a line can run a few characters past 70.
    column += word.size() + 1;
    text += column > 70 ? QLatin1Char('\n') : QLatin1Char(' ');
    if (column > 70)
        column = 0;
}

QString ordinaryLines(const QStringList &words, int characters)
{
    QString text;
    // The last word can overshoot characters, hence the spare 100.
    text.reserve(characters + 100);
    // A fixed seed yields the same words and swaps in every run and every program, so timings
    // compare like with like.
    QRandomGenerator random(56);
    int column = 0;
    while (text.size() < characters) {
        QString word = words.at(random.bounded(words.size()));
        if (word.size() > 3 && random.bounded(40) == 0) {
            // at runs from 0 to size-2, so the pair never leaves the word; "house" with at 1
            // becomes "huose".
            const int at = random.bounded(word.size() - 1);
            const QChar first = word.at(at);
            word[at] = word.at(at + 1);
            word[at + 1] = first;
        }
        appendWord(text, column, word);
    }
    return text;
}

QString englishParagraph(const QString &fallback)
{
    QString text;
    QFile words(SystemPaths::wordList());
    if (words.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> list = words.readAll().split('\n');
        int column = 0;
        // Every seventh line, at most 4000 words, wrapped as appendWord wraps.
        for (int i = 0; i < 4000 && i * 7 < list.size(); ++i) {
            const QString word = QString::fromUtf8(list.at(i * 7));
            text += word;
            column += word.size() + 1;
            text += column > 70 ? QStringLiteral("\n") : QStringLiteral(" ");
            if (column > 70)
                column = 0;
        }
    }
    if (text.isEmpty())
        text = fallback;
    // The trailing newline keeps copies repeated by writeText on separate lines.
    return text + QLatin1Char('\n');
}

QString writeText(const QString &path, const QString &paragraph, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray chunk = paragraph.toUtf8();
    // Only whole chunks are written, so the file can pass bytes by up to one chunk: 10 bytes with
    // a 4-byte chunk writes 12.
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk);
    return path;
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // With an even count, the mean of the middle two: the upper one alone
    // would be the maximum of two runs.
    const int half = values.size() / 2;
    return values.size() % 2 ? values.at(half) : (values.at(half - 1) + values.at(half)) / 2;
}

double minimum(const QVector<double> &values)
{
    // Empty input gives 0, as median does.
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

QVector<QVector<double>> inTurns(int runs, const QVector<std::function<double()>> &jobs)
{
    // One vector per job; each round calls every job once in order, so run r of each job lands at
    // index r.
    QVector<QVector<double>> times(jobs.size());
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < jobs.size(); ++i)
            times[i].append(jobs.at(i)());
    }
    return times;
}

QString ratioLine(const QString &label, const QVector<double> &job, const QVector<double> &baseline,
                  const QString &unit)
{
    const auto figure = [&unit](double value) -> QString {
        return QString::number(value, 'g', 4) + QLatin1Char(' ') + unit;
    };
    const auto ratio = [](double a, double b) -> QString {
        // The ratio shows "-" rather than dividing when the baseline is zero or negative.
        return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-");
    };
    return label + QStringLiteral(": median ") + figure(median(job)) + QStringLiteral(" against ")
           + figure(median(baseline)) + QStringLiteral(", ratio ") + ratio(median(job), median(baseline))
           + QStringLiteral("; minimum ") + figure(minimum(job)) + QStringLiteral(" against ")
           + figure(minimum(baseline)) + QStringLiteral(", ratio ")
           + ratio(minimum(job), minimum(baseline));
}

QString verdict(double value, double target)
{
    return QStringLiteral("target ") + QString::number(target, 'g', 3)
           + (value <= target ? QStringLiteral(": met") : QStringLiteral(": MISSED"));
}

QString targetLine(const QString &label, const QVector<double> &job, const QVector<double> &baseline,
                   double target, const QString &unit)
{
    const double base = median(baseline);
    // A zero baseline median gives infinity, so verdict() reports MISSED.
    const double ratio = base > 0 ? median(job) / base : qInf();
    return ratioLine(label, job, baseline, unit) + QStringLiteral("; ") + verdict(ratio, target);
}

QList<QByteArray> resultFields(const QByteArray &output, int count)
{
    // Takes the last line after trimming the trailing newline; "RESULT 12.5 1" with count 3 gives
    // three fields, while a wrong count or first word gives none.
    const QList<QByteArray> fields = output.trimmed().split('\n').last().split(' ');
    if (fields.size() != count || fields.at(0) != "RESULT")
        return {};
    return fields;
}

} // namespace BenchProcess
