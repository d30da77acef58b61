// Start-up of the editor against "the floor": a bare QPlainTextEdit program
// that reads the same file (UTF-8, QFile::readAll, setPlainText) and shows
// itself. Each run starts a fresh process of this program in one of the two
// roles, interleaved, and times it from launch:
//   shown: with no file, the first expose of a top-level window; with a
//          file, the first paint of the text view with the text in it
//   idle:  the event loop's last wait before 150 ms without any event
// plus the process's peak resident memory at idle. Scenarios: no file, a
// 50 MB English text (ordinary lines of the some 100,000 words of the
// system's word list, one in forty misspelled), a 50 MB mixed-script UTF-8
// text; in each the floor opens the same file as the editor. Both start in a throw-away home with
// the system's English dictionary linked in, as the run command links it
// for a user: the editor loads it as it does for one, and the floor loads
// it into Hunspell once it is shown, as the editor does. Each figure is
// printed as the median and the minimum, as ratios against the floor's,
// with its target judged on the ratio of the medians: shown 1.5, idle 2,
// peak memory 1.5.
//
// Run it under a real display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
//
//   tessora-start-bench [--size MB] [--runs N] [--dir FOLDER]
#include "benchprocess.h"
#include "startup.h"
#include "systempaths.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <hunspell/hunspell.hxx>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using namespace BenchProcess;

const char *const roleVariable = "TESSORA_START_BENCH_ROLE";
const char *const launchVariable = "TESSORA_START_BENCH_LAUNCH";

// Watches the child's event loop from inside: reports the first expose, or
// with a file the first paint of a text view holding text, and the moment
// the loop went quiet, then quits.
class StartProbe : public QObject
{
public:
    StartProbe(qint64 launch, bool withText)
        : launch(launch)
        , withText(withText)
    {
        quiet.setSingleShot(true);
        quiet.setInterval(150);
        connect(&quiet, &QTimer::timeout, this, &StartProbe::report);
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &StartProbe::blocking);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (shownAt >= 0)
            return false;
        if (!withText && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(target);
            if (window && window->isExposed() && window->type() == Qt::Window)
                shownAt = monotonicNs();
        } else if (withText && event->type() == QEvent::Paint) {
            auto *view = qobject_cast<QPlainTextEdit *>(target->parent());
            if (view && target == view->viewport() && !view->document()->isEmpty())
                shownAt = monotonicNs();
        }
        return false;
    }

private:
    void blocking()
    {
        if (shownAt < 0)
            return;
        lastWait = monotonicNs();
        quiet.start();
    }

    void report()
    {
        std::printf("RESULT %lld %lld %ld\n", (long long)(shownAt - launch),
                    (long long)(lastWait - launch), peakKb());
        std::fflush(stdout);
        _exit(0);
    }

    qint64 launch;
    bool withText;
    qint64 shownAt = -1;
    qint64 lastWait = -1;
    QTimer quiet;
};

int runFloor(QApplication &application)
{
    std::unique_ptr<Hunspell> speller;
    QTimer::singleShot(0, [&speller] {
        const QByteArray folder =
            QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tessora/TextEditor/DICT/"));
        speller = std::make_unique<Hunspell>(QByteArray(folder + "en_US_utf8.aff").constData(),
                                             QByteArray(folder + "en_US_utf8.dic").constData());
    });
    QPlainTextEdit edit;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        QFile file(arguments.at(1));
        if (file.open(QIODevice::ReadOnly))
            edit.setPlainText(QString::fromUtf8(file.readAll()));
    }
    edit.resize(800, 600);
    edit.show();
    return application.exec();
}

int runChild(int argc, char *argv[], const QByteArray &role)
{
    // The editor draws its widgets without OpenGL; so does the floor, or its
    // start would pay for loading the GL libraries the editor never loads.
    if (role == "floor")
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    else
        prepareTextEditor();
    QApplication application(argc, argv);
    StartProbe probe(qgetenv(launchVariable).toLongLong(), QCoreApplication::arguments().size() > 1);
    return role == "floor" ? runFloor(application) : runTextEditor(application);
}

struct Result
{
    double shownMs = 0;
    double idleMs = 0;
    double peakMb = 0;
};

bool runOnce(const QString &role, const QString &file, const QString &home, Result &result)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), role);
    useFreshHome(environment, home);
    linkEnglishDictionary(environment.value(QStringLiteral("XDG_DATA_HOME")));
    const qint64 launch = monotonicNs();
    environment.insert(QString::fromLatin1(launchVariable), QString::number(launch));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
                  file.isEmpty() ? QStringList() : QStringList{file});
    if (!process.waitForFinished(120000))
        return false;
    const QList<QByteArray> fields = BenchProcess::resultFields(process.readAllStandardOutput(), 4);
    if (fields.isEmpty())
        return false;
    result.shownMs = fields.at(1).toDouble() / 1e6;
    result.idleMs = fields.at(2).toDouble() / 1e6;
    result.peakMb = fields.at(3).toDouble() / 1024.0;
    return true;
}

// Ordinary lines of some 100,000 distinct English words, as a large text
// holds them (and the spell checker meets them); the words repeated from a
// short list would be answered from a few thousand.
QString writeEnglish(const QString &path, qint64 bytes)
{
    const QStringList words = systemWords();
    if (words.isEmpty())
        qFatal("the system's word list, %s, is missing", qPrintable(SystemPaths::wordList()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ordinaryLines(words, int(bytes)).toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString mixedParagraph()
{
    return QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln \u20AC 12, \u0421\u044A\u0435\u0448\u044C \u0436\u0435 "
                          "\u03A7\u03B1\u03AF\u03C1\u03B5\u03C4\u03B5 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 "
                          "\u4E2D\u6587 \u0645\u0631\u062D\u0628\u0627 \u0B87\u0BA8\u0BCD\u0BA4\u0BBF\u0BAF\u0BBE\n");
}

int runParent(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const Options options = parseOptions();
    const int sizeMb = options.sizeMb;
    const int runs = options.runs;
    const QString &folder = options.folder;
    QTemporaryDir scratch(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/start-bench-XXXXXX")
                                           : folder + QStringLiteral("/start-bench-XXXXXX"));
    const qint64 bytes = qint64(sizeMb) * 1024 * 1024;
    struct Scenario
    {
        QString label;
        QString file;
    };
    const QList<Scenario> scenarios = {
        {QStringLiteral("no file"), QString()},
        {QStringLiteral("%1 MB English").arg(sizeMb), writeEnglish(scratch.filePath(QStringLiteral("english.txt")), bytes)},
        {QStringLiteral("%1 MB mixed-script UTF-8").arg(sizeMb),
         writeText(scratch.filePath(QStringLiteral("mixed.txt")), mixedParagraph(), bytes)},
    };

    QTextStream out(stdout);
    out << "Start-up against a bare QPlainTextEdit (the floor) opening the same file, " << runs
        << " runs each\n";
    out << "platform: " << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")) << "\n\n";
    for (const Scenario &scenario : scenarios) {
        QVector<double> shown[2], idle[2], peak[2];
        const QString roles[2] = {QStringLiteral("editor"), QStringLiteral("floor")};
        for (int run = 0; run < runs; ++run) {
            for (int r = 0; r < 2; ++r) {
                Result result;
                if (!runOnce(roles[r], scenario.file, scratch.filePath(QStringLiteral("home")), result)) {
                    out << "run failed: " << roles[r] << " " << scenario.label << "\n";
                    return 1;
                }
                shown[r] << result.shownMs;
                idle[r] << result.idleMs;
                peak[r] << result.peakMb;
            }
        }
        out << scenario.label << ", editor against the floor\n";
        out << targetLine(scenario.file.isEmpty() ? QStringLiteral("  launch to visible   ")
                                                  : QStringLiteral("  launch to text shown"),
                          shown[0], shown[1], 1.5)
            << "\n";
        out << targetLine(QStringLiteral("  launch to idle      "), idle[0], idle[1], 2) << "\n";
        out << targetLine(QStringLiteral("  peak memory         "), peak[0], peak[1], 1.5, QStringLiteral("MB"))
            << "\n\n";
        out.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(roleVariable);
    if (!role.isEmpty())
        return runChild(argc, argv, role);
    return runParent(argc, argv);
}
