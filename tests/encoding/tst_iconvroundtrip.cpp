// Files that glibc's iconv writes in each codec of the menus it also knows,
// opened and saved unchanged through the main window: every byte comes back,
// or the user heard why not before the save (a warning at open, or the file
// refused). Nothing may change without a word, and the warning names what
// changes: the mark added, the first line end made LF (its line as iconv
// reads the file), the first bytes written otherwise and their line.
#include "../app/windowfixture.h"
#include "apptestsupport.h"
#include "codecnames.h"
#include "filefailure.h"
#include "filequestions.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "programstate.h"
#include "testregistry.h"
#include "textiotestutil.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// The reader's and the writer's questions in one round trip: the mark
// question answered NO (the codec chosen is kept), the UTF-8 mark question
// as the file has it, the question about bytes outside the encoding's
// standard with Save Anyway. A refused file and anything else asked or told
// are noted.
class RoundTripAnswers : public FileQuestions
{
public:
    bool fileHasUtf8Mark = false;
    bool refused = false;
    QStringList other;

    MarkAnswer followByteOrderMark(const QByteArray &, const QByteArray &, const QString &) override
    {
        return MarkAnswer();
    }
    Utf8Mark askUtf8Mark(const QString &) override { return fileHasUtf8Mark ? Utf8Mark::Write : Utf8Mark::Omit; }
    // The file holds those bytes already: writing them back is the round
    // trip.
    bool confirmSaveAnyway(const QString &warning) override
    {
        if (warning.contains(QStringLiteral("would be written as bytes outside the")))
            return true;
        other << warning;
        return false;
    }
    void tell(const FileFailure &failure) override
    {
        if (failure.kind() == FileFailure::CorruptInput)
            refused = true;
        else
            other << failure.message();
    }
};

} // namespace

class TestIconvRoundTrip : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void unchangedOrWarned_data();
    void unchangedOrWarned();

private:
    enum Outcome { Exact, Refused, Warned, Changed };
    Outcome openAndSave(const QByteArray &codec, const QByteArray &iconvName, const QByteArray &bytes,
                        QString *detail);

    // The files of one test function; the window lasts the whole class.
    QTemporaryDir *roundTrips = nullptr;
    RoundTripAnswers *answers = nullptr;
    // The codecs iconv knows too, with iconv's name for each, and the
    // files it wrote in them, made once for the whole run.
    QList<QPair<QByteArray, QByteArray>> codecs;
    QTemporaryDir corpus;
    int fileNumber = 0;
    QMap<QByteArray, QVector<int>> counts;
};

namespace {

// A little of many scripts, a character beyond U+FFFF, a U+FEFF inside the
// text and a tab: iconv leaves out (-c) what a codec lacks.
const QString sample = QString::fromUcs4(
    U"Plain ASCII, digits 0123456789 and ~{}[]\\|+-\t<>\n"
    U"Gr\u00FC\u00DFe, fa\u00E7ade, \u00BFQu\u00E9? \u00A3 \u00A9 \u00FF \u0152\u0153 \u0160 \u20AC \u2122\n"
    U"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105, \u0158\u00ED\u0161 \u0165\u016F\n"
    U"\u041F\u0440\u0438\u0432\u0435\u0442 \u0451\u0436 \u0406\u0457 \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1\n"
    U"\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 "
    U"\u0928\u092E\u0938\u094D\u0924\u0947\n"
    U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3002\uFF76\uFF85 \u6211\u80FD\u541E\u4E0B\u73BB\u7483 "
    U"\u7E41\u9AD4 \uD55C\uAD6D\uC5B4\n"
    U"\u2018quotes\u2019 \u201Cdouble\u201D \u2014 \u2026 \u2022 \u00B7 z\uFEFFw \U0001F600 \U00020BB7\n");

QString withLineEnds(QString text, const QString &lineEnd)
{
    return text.replace(QLatin1Char('\n'), lineEnd);
}

// The texts each codec gets, in UTF-8, by name: iconv leaves out (-c) what
// the codec lacks.
const QList<QPair<QString, QByteArray>> &inputs()
{
    static const QList<QPair<QString, QByteArray>> texts{
        {QStringLiteral("LF"), sample.toUtf8()},
        {QStringLiteral("CR LF"), withLineEnds(sample, QStringLiteral("\r\n")).toUtf8()},
        {QStringLiteral("CR"), withLineEnds(sample, QStringLiteral("\r")).toUtf8()},
        {QStringLiteral("mixed line ends"), QByteArray("one\r\ntwo\nthree\r\n")},
        {QStringLiteral("one line"), QByteArray("A")},
        {QStringLiteral("NULs"), QByteArray("nul\0inside\0\nand\0", 16)},
        {QStringLiteral("mark"), "\xEF\xBB\xBF" + sample.toUtf8()},
        // Past the length at which the editor shows a line in pieces.
        {QStringLiteral("long line"),
         (QStringLiteral("Plain ASCII 0123456789 ").repeated(4400) + QStringLiteral("\u00E9\u00FC\u65E5\n")).toUtf8()},
        // Ends in another character set than ASCII, with no line end after it.
        {QStringLiteral("ends shifted"), QStringLiteral("ASCII, then \u65E5\u672C \uD55C\uAD6D \u00E9").toUtf8()},
    };
    return texts;
}

// The name iconv knows the codec by: its own, or one of its aliases.
QByteArray iconvNameOf(const QByteArray &name, const QSet<QByteArray> &known)
{
    // Two codecs go by names of glibc's own that neither they nor their
    // aliases share.
    const QHash<QByteArray, QByteArray> glibcNames{{"windows-949", "CP949"},
                                                   {"x-mac-centraleurroman", "MAC-CENTRALEUROPE"}};
    const QTextCodec *codec = QTextCodec::codecForName(name);
    QList<QByteArray> candidates{name, glibcNames.value(name)};
    if (codec)
        candidates += codec->aliases();
    for (const QByteArray &candidate : qAsConst(candidates)) {
        if (!candidate.isEmpty() && known.contains(candidate.toUpper()))
            return candidate;
    }
    return QByteArray();
}

QSet<QByteArray> listIconvNames()
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-l")});
    if (!process.waitForFinished(TestBudget::milliseconds()))
        qFatal("iconv -l did not finish");
    QSet<QByteArray> names;
    const QList<QByteArray> words = process.readAllStandardOutput().split('\n');
    for (QByteArray word : words) {
        for (QByteArray part : word.split(',')) {
            part = part.trimmed();
            while (part.endsWith('/'))
                part.chop(1);
            if (!part.isEmpty())
                names.insert(part.toUpper());
        }
    }
    return names;
}

// What iconv reads the bytes as, in UTF-8; empty with `ok` false when it
// refuses them.
QByteArray iconvDecoded(const QByteArray &iconvName, const QByteArray &bytes, bool *ok)
{
    return TextioTest::iconvOutput(iconvName, "UTF-8", bytes, ok);
}

int linesOf(const QByteArray &text)
{
    return 1 + text.count('\n') + text.count('\r') - text.count("\r\n");
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A file whose lines end in more than one way.
bool mixedLineEnds(const QByteArray &text)
{
    const int crLf = text.count("\r\n");
    const int lf = text.count('\n') - crLf;
    const int cr = text.count('\r') - crLf;
    return (lf > 0 && (cr > 0 || crLf > 0)) || (cr > 0 && crLf > 0);
}

// What the warning leaves out or misquotes of the change from `bytes` to
// `saved`; empty when it names it.
QString misnamed(const QByteArray &codec, const QByteArray &iconvName, const QByteArray &bytes,
                 const QByteArray &saved, const QString &warning)
{
    // The mark every UTF-16 and UTF-32 file is saved with.
    QByteArray mark;
    if (codec.startsWith("UTF-16") || codec.startsWith("UTF-32"))
        mark = saved.left(codec.startsWith("UTF-16") ? 2 : 4);
    if (!mark.isEmpty() && !bytes.startsWith(mark)
        && !warning.contains(QStringLiteral("The first difference is at its start: saving writes the byte order mark ")
                             + hexOf(mark)))
        return QStringLiteral("the added mark is not named");
    const int markSize = !mark.isEmpty() && bytes.startsWith(mark) ? mark.size() : 0;
    const QByteArray file = bytes.mid(markSize);
    const QByteArray again = saved.mid(mark.size());

    bool decoded = false;
    const QByteArray text = iconvDecoded(iconvName, bytes, &decoded);
    const bool mixed = decoded && mixedLineEnds(text);
    if (mixed) {
        const int cr = text.indexOf('\r');
        const QString named = text.mid(cr + 1, 1) == "\n" ? QStringLiteral("CR LF") : QStringLiteral("CR");
        const QString expected = QStringLiteral("on line %1: its line end %2 (").arg(linesOf(text.left(cr))).arg(named);
        if (!warning.contains(expected))
            return QStringLiteral("the line ends are not named as \"%1\"").arg(expected);
    }

    // Each change the warning names after the mark, in the order named: its
    // line, and the bytes of the file and what the save writes for them.
    static const QRegularExpression quoted(QStringLiteral(
        "on line (\\d+): (?:its line end (?:CR LF|CR) \\(([0-9A-F ]+)\\) would be written as LF \\(([0-9A-F ]+)\\)"
        "|the bytes ([0-9A-F ]+?)(?: \\(U\\+[^)]*\\))? would be written as ([0-9A-F ]+)\\."
        "|the bytes ([0-9A-F ]+) at its end would be left out\\."
        "|saving would add the bytes ([0-9A-F ]+) at its end\\.)"));
    QRegularExpressionMatchIterator matches = quoted.globalMatch(warning);
    if (!matches.hasNext())
        return file == again ? QString() : QStringLiteral("the changed bytes are not named");
    for (bool first = true; matches.hasNext(); first = false) {
        const QRegularExpressionMatch match = matches.next();
        const QByteArray was = QByteArray::fromHex(
            (match.captured(2) + match.captured(4) + match.captured(6)).toLatin1());
        const QByteArray written = QByteArray::fromHex(
            (match.captured(3) + match.captured(5) + match.captured(7)).toLatin1());
        const int line = match.captured(1).toInt();
        // The first change named is where the two files first differ; a
        // later one, after line ends that changed, anywhere on its line.
        QVector<int> offsets;
        if (first) {
            int differ = 0;
            while (differ < file.size() && differ < again.size() && file.at(differ) == again.at(differ))
                ++differ;
            for (int p = qMax(0, differ - qMax(was.size(), written.size()) + 1); p <= differ; ++p) {
                if (file.mid(p, was.size()) == was && again.mid(p, written.size()) == written)
                    offsets << p;
            }
        } else {
            for (int p = file.indexOf(was); p >= 0 && !was.isEmpty(); p = file.indexOf(was, p + 1))
                offsets << p;
        }
        if (offsets.isEmpty())
            return QStringLiteral("the bytes quoted in \"%1\" are not where the files differ").arg(match.captured(0));
        bool onLine = false;
        for (const int p : qAsConst(offsets)) {
            bool ok = false;
            const QByteArray before = iconvDecoded(iconvName, bytes.left(markSize + p), &ok);
            onLine |= !ok || linesOf(before) == line;
        }
        if (!onLine)
            return QStringLiteral("\"%1\" is not on that line").arg(match.captured(0));
    }
    return QString();
}

// The ISO 2022 files of the text ending in another character set, with the
// return to ASCII left out, and with one more of it.
QList<QPair<QString, QByteArray>> endingShifted(const QByteArray &bytes)
{
    QList<QPair<QString, QByteArray>> files;
    if (bytes.endsWith("\x1B(B"))
        files.append({QStringLiteral("without the shift back"), bytes.left(bytes.size() - 3)});
    else if (bytes.endsWith('\x0F'))
        files.append({QStringLiteral("without the shift in"), bytes.left(bytes.size() - 1)});
    files.append({QStringLiteral("a redundant shift back"), bytes + "\x1B(B"});
    return files;
}

} // namespace

void TestIconvRoundTrip::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
    useProgramSettings();
    QVERIFY(corpus.isValid());
    const QSet<QByteArray> known = listIconvNames();
    const QList<QByteArray> names = availableCodecNames();
    QStringList arguments{QStringLiteral("-c"), QString(), QStringLiteral("sh")};
    for (const QByteArray &name : names) {
        const QByteArray iconvName = iconvNameOf(name, known);
        if (iconvName.isEmpty())
            continue;
        codecs.append({name, iconvName});
        arguments << QString::fromLatin1(iconvName);
    }
    QDir folder(corpus.path());
    for (int i = 0; i < inputs().size(); ++i)
        writeFixture(folder.filePath(QStringLiteral("in%1").arg(i)), inputs().at(i).second);
    // One shell for every file: a process started from this one costs
    // far more than iconv's own work.
    arguments[1] = QStringLiteral(
        "n=0; for c in \"$@\"; do for f in in*; do iconv -c -f UTF-8 -t \"$c\" \"$f\" > \"out$n-${f#in}\";"
        " done; n=$((n+1)); done;"
        " iconv -f UTF-8 -t UTF-16BE in0 > be16 && iconv -f UTF-8 -t UTF-32BE in0 > be32");
    QProcess shell;
    shell.setWorkingDirectory(corpus.path());
    shell.start(QStringLiteral("sh"), arguments);
    QVERIFY(shell.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(shell.exitCode(), 0);
    // One window for every file: each open replaces the document, and
    // building a window per codec would cost more than the files do.
    answers = new RoundTripAnswers;
    QVERIFY(openWindow(WindowOptions().settingsPending().fileQuestionsTo(answers).noEncodingReminder()));
}

// The figures for the whole run, a codec a line.
void TestIconvRoundTrip::cleanupTestCase()
{
    closeWindow();
    delete answers;
    answers = nullptr;
    QVector<int> total(4, 0);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        qInfo("%-24s exact %d refused %d warned %d silently changed %d", it.key().constData(), it.value().at(Exact),
              it.value().at(Refused), it.value().at(Warned), it.value().at(Changed));
        for (int i = 0; i < 4; ++i)
            total[i] += it.value().at(i);
    }
    qInfo("%d codecs: exact %d refused %d warned %d silently changed %d", counts.size(), total.at(Exact),
          total.at(Refused), total.at(Warned), total.at(Changed));
}

void TestIconvRoundTrip::init()
{
    roundTrips = new QTemporaryDir;
    QVERIFY(roundTrips->isValid());
    showBomDialog = true;
}

void TestIconvRoundTrip::cleanup()
{
    delete roundTrips;
    roundTrips = nullptr;
    showBomDialog = true;
}

// Opened with the codec as both read and write codec, a warning at open
// answered Open, the file layer's questions as RoundTripAnswers answers
// them; then saved at once.
TestIconvRoundTrip::Outcome TestIconvRoundTrip::openAndSave(const QByteArray &codec, const QByteArray &iconvName,
                                                            const QByteArray &bytes, QString *detail)
{
    MainWindowProbe probe(*window);
    probe.codecMenus()->setReadCodec(codec);
    probe.codecMenus()->setWriteCodec(codec);
    const QString path = writeFixture(
        QDir(roundTrips->path()).filePath(QStringLiteral("file%1.txt").arg(++fileNumber)), bytes);
    answers->fileHasUtf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    answers->refused = false;
    answers->other.clear();
    bool warned = false;
    QString warning;
    QStringList &other = answers->other;
    ModalDriver driver;
    const auto answer = [&](QWidget *shown) {
        const QString texts = ModalDriver::textsOf(shown);
        if (texts.contains(QStringLiteral("Saving this file again"))) {
            warned = true;
            warning = texts;
            ModalDriver::clickButtonIn(shown, QStringLiteral("Open"));
        } else {
            other << texts;
            if (auto *dialog = qobject_cast<QDialog *>(shown))
                dialog->reject();
            else
                shown->close();
        }
    };
    for (int i = 0; i < 4; ++i)
        driver.handle(answer);
    window->openFile(path);
    if (answers->refused)
        return Refused;
    if (probe.currentFileName() != path) {
        *detail = QStringLiteral("not opened: ") + other.join(QStringLiteral(" | "));
        return Changed;
    }
    probe.action("actionSave")->trigger();
    const QByteArray saved = fileBytes(path);
    if (warned) {
        *detail = misnamed(codec, iconvName, bytes, saved, warning);
        if (detail->isEmpty())
            return Warned;
        *detail += QStringLiteral(": ") + warning;
        return Changed;
    }
    if (saved == bytes && other.isEmpty())
        return Exact;
    const int common = int(std::mismatch(bytes.cbegin(), bytes.cbegin() + qMin(bytes.size(), saved.size()),
                                         saved.cbegin()).first - bytes.cbegin());
    *detail = QStringLiteral("first difference at byte %1: %2 became %3 %4")
                  .arg(common)
                  .arg(QString::fromLatin1(bytes.mid(common, 8).toHex(' ')),
                       QString::fromLatin1(saved.mid(common, 8).toHex(' ')), other.join(QStringLiteral(" | ")));
    return Changed;
}

void TestIconvRoundTrip::unchangedOrWarned_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("index");
    for (int i = 0; i < codecs.size(); ++i)
        QTest::newRow(codecs.at(i).first.constData()) << codecs.at(i).first << i;
}

void TestIconvRoundTrip::unchangedOrWarned()
{
    QFETCH(QByteArray, codec);
    QFETCH(int, index);
    const QDir folder(corpus.path());
    QList<QPair<QString, QByteArray>> files;
    for (int i = 0; i < inputs().size(); ++i) {
        files.append({inputs().at(i).first,
                      fileBytes(folder.filePath(QStringLiteral("out%1-%2").arg(index).arg(i)))});
    }
    files.append({QStringLiteral("empty"), QByteArray()});
    files.append({QStringLiteral("invalid bytes"), files.first().second + QByteArray("\x80\xFF\x9F\xFE\x0E\x1B\n", 7)});
    for (int i = 0; codec.startsWith("ISO-2022-") && i < inputs().size(); ++i) {
        if (inputs().at(i).first == QLatin1String("ends shifted"))
            files += endingShifted(files.at(i).second);
    }
    // The NEC and IBM rows hold characters of JIS X 0208 a second time.
    if (codec == "Shift_JIS")
        files.append({QStringLiteral("NEC and IBM rows"), "\x87\x90\x87\x91\x87\x9A\n\xED\x40\xEE\xEF\xFA\x40\xFA\x54\xFA\x5B\n"});
    if (codec == "EUC-JP")
        files.append({QStringLiteral("NEC and IBM rows"), "\xAD\xF0\xAD\xF1\xAD\xE2\n\x8F\xA2\xF1\x8F\xF3\xF3\n"});
    // The generic codecs with a mark in the other order than iconv's.
    if (codec == "UTF-16")
        files.append({QStringLiteral("big-endian mark"), "\xFE\xFF" + fileBytes(folder.filePath(QStringLiteral("be16")))});
    if (codec == "UTF-32")
        files.append({QStringLiteral("big-endian mark"),
                      QByteArray("\0\0\xFE\xFF", 4) + fileBytes(folder.filePath(QStringLiteral("be32")))});
    QVector<int> &tally = counts[codec];
    tally.resize(4);
    QStringList changed;
    for (const auto &file : qAsConst(files)) {
        QString detail;
        const Outcome outcome = openAndSave(codec, codecs.at(index).second, file.second, &detail);
        ++tally[outcome];
        if (outcome == Changed)
            changed << file.first + QStringLiteral(": ") + detail;
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
}

TESSORA_TEST(TestIconvRoundTrip)
#include "tst_iconvroundtrip.moc"
