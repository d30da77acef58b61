// Pasting 1.5 MB of English words (about 240,000) into the main window,
// against a bare QPlainTextEdit paste of the same text, in the same run:
//   - with no dictionary active, where the paste walk has nothing to check;
//   - with the real-time check on (the User Dictionary and en_US, linked
//     into the dictionary folder as the run command does), against
//     `hunspell -l -d en_US` on the same words.
// Each time runs from the paste until the editor has painted. The jobs run
// in turns; each figure is printed as the median and the minimum, as ratios
// against its baseline's.
//
//   tessora-paste-bench [--runs N]
#include "benchprocess.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTextStream>

namespace {

QString englishText(int bytes)
{
    QFile list(QStringLiteral("/usr/share/dict/words"));
    QStringList words;
    if (list.open(QIODevice::ReadOnly)) {
        for (QByteArray line = list.readLine(); !line.isEmpty(); line = list.readLine()) {
            const QString word = QString::fromUtf8(line).trimmed();
            // Short words, as in running English text.
            if (word.size() <= 6 && !word.contains(QLatin1Char('\'')))
                words << word;
        }
    }
    if (words.isEmpty())
        words = QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    QString text;
    text.reserve(bytes + 64);
    // A fixed stride through the list: the same text in every run.
    for (int i = 0; text.size() < bytes; ++i) {
        text += words.at(int((qint64(i) * 7919) % words.size()));
        text += (i % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

void paint(QPlainTextEdit *editor)
{
    editor->viewport()->repaint();
    QApplication::processEvents();
}

double barePasteMs(const QString &text)
{
    QPlainTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    QElapsedTimer timer;
    timer.start();
    editor.paste();
    paint(&editor);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (editor.toPlainText().size() != text.size())
        qFatal("bare paste incomplete");
    return ms;
}

double windowPasteMs(const QString &text, const QStringList &dictionaries)
{
    QSettings().setValue(QStringLiteral("dictionaries"), dictionaries);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents(); // loads the settings
    QPlainTextEdit *editor = window.findChild<QPlainTextEdit *>();
    QAction *paste = window.findChild<QAction *>(QStringLiteral("actionPaste"));
    QApplication::clipboard()->setText(text);
    QElapsedTimer timer;
    timer.start();
    paste->trigger();
    paint(editor);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (editor->toPlainText().size() != text.size())
        qFatal("window paste incomplete");
    return ms;
}

double hunspellListMs(const QString &text)
{
    QProcess hunspell;
    QElapsedTimer timer;
    timer.start();
    hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("en_US")});
    if (!hunspell.waitForStarted(10000))
        qFatal("hunspell did not start");
    hunspell.write(text.toUtf8());
    hunspell.closeWriteChannel();
    hunspell.waitForFinished(600000);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("PasteBench"));
    QSettings().clear();
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--runs"));
    const int runs = at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 3;

    const QString text = englishText(1500 * 1000);
    const int words = text.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    const QVector<QVector<double>> times = BenchProcess::inTurns(
        runs,
        {[&] { return barePasteMs(text); },
         // A name the dictionary menu does not offer is dropped at load: none active.
         [&] { return windowPasteMs(text, {QStringLiteral("no such dictionary")}); },
         [&] {
             return windowPasteMs(text, {QStringLiteral("User Dictionary"),
                                         QStringLiteral("en_US English/United States")});
         },
         [&] { return hunspellListMs(text); }});
    QTextStream out(stdout);
    out << text.size() << " characters, " << words << " words, " << runs << " runs\n";
    out << BenchProcess::ratioLine(QStringLiteral("no dictionary active, against a bare QPlainTextEdit "
                                                  "paste (target 2)"),
                                   times.at(1), times.at(0))
        << "\n";
    out << BenchProcess::ratioLine(QStringLiteral("real-time check on, against hunspell -l -d en_US "
                                                  "(target 1.5)"),
                                   times.at(2), times.at(3))
        << "\n";
    QSettings().clear();
    return 0;
}
