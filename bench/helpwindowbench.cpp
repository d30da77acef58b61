// Times the help window on a manual-sized help project: from construction
// until the window is shown and idle (ready for input), and a search of the
// whole manual for a common word. The baseline does the same job with Qt's
// own parts, in the same run:
//   open:   the same archive reader reads every entry, QTextDocument::setHtml
//           builds each page with the project style sheet, a QTreeWidget
//           lists the pages and a QTextBrowser in a shown window holds the
//           first one
//   search: QTextDocument::find over a copy of each of those pages, one
//           tree item for each page with hits and one for each hit
// Opening is also measured with each side in a process of its own: the
// time until that process is idle (every queued event and timer done, the
// window shown and painted), its CPU time, and the peak resident memory of
// the process, as a user's process holds it. It also shows where the
// opening time goes: reading the archive, rendering the pages one by one as
// the window does (against setHtml of each), and the rest. The two sides
// run in turns; each figure is printed as the median and
// the minimum, as ratios against the baseline's, with its target judged on
// the ratio of the medians: 3 to open and to render the pages (the help
// pages are rendered through the program's own style sheet parser), 1.5 to
// read the archive, 2 to search.
//
//   tessora-helpwindow-bench [--pages N] [--runs N] [--word TEXT] [--archive FILE.zip]
//                            [--rows N] [--cells N] [--part own]
//
// Without --archive, python's zipfile writes a generated project: N pages
// (default 48) in three levels, each with headings, paragraphs with inline
// markup, a list, a table, links to other pages and index anchors, one
// project style sheet and a few images. With --rows N the project is one
// page holding a table of N rows of two cells, the first page the window
// shows; with --cells N it is one page holding a table of one row of N
// cells. --part own measures only the opening with each side in its own
// process (the in-process runs render the page twice more, which a large
// table makes long).
#include "benchoptions.h"
#include "benchprocess.h"
#include "tessorahelpmainwindow.h"
#include "tessorahelpviewer.h"
#include "tessoraunzip.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextStream>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

const char makeProject[] = R"PY(
import random, struct, sys, zipfile, zlib
path, pages = sys.argv[1], int(sys.argv[2])
rng = random.Random(24)
common = ['the', 'of', 'and', 'to', 'a', 'in', 'is', 'that', 'for', 'it']
words = common * 30 + ['encoding', 'file', 'text', 'editor', 'character', 'window', 'search',
    'menu', 'dictionary', 'spell', 'print', 'page', 'codec', 'unicode', 'save', 'open',
    'convert', 'line', 'font', 'insert', 'replace', 'highlight', 'option', 'document']
def sentence(n):
    out = [rng.choice(words) for _ in range(n)]
    out[0] = out[0].capitalize()
    return ' '.join(out) + '.'
def para():
    parts = []
    for _ in range(rng.randint(3, 6)):
        s = sentence(rng.randint(8, 18))
        r = rng.random()
        if r < 0.2: s = '<em>' + s + '</em>'
        elif r < 0.35: s = '<strong>' + s + '</strong>'
        elif r < 0.45: s = s[:-1] + ' <code>Ctrl+S</code>.'
        parts.append(s)
    return '<p>' + ' '.join(parts) + '</p>'
names = []
for i in range(pages):
    if i % 12 == 0: names.append('Chapter %d' % (i // 12 + 1))
    elif i % 4 == 0: names.append('%s/Section %d' % (names[(i // 12) * 12], i))
    else:
        parent = names[(i // 4) * 4] if (i // 4) * 4 % 12 else names[(i // 12) * 12]
        names.append('%s/Topic %d' % (parent, i))
sheet = ('body{font-family:"DejaVu Sans";font-size:12pt}h1{color:#203060;font-size:18pt}'
         'h2{color:#305080}p{margin-bottom:6px}code{font-family:monospace;color:#802020}'
         'table{border-collapse:collapse}td,th{border:1px solid #999999;padding:3px}'
         'li{margin-bottom:2px}.note{background-color:#ffffe0}')
def png(w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Project Style Sheet/StyleSheet.txt', sheet)
    for k in range(4):
        z.writestr('Project Images/%d/url.txt' % k, 'picture%d.png' % k)
        z.writestr('Project Images/%d/imagePath.txt' % k, 'pictures/picture%d.png' % k)
        z.writestr('Project Images/%d/picture.png' % k, png(120, 60, (40 * k, 100, 200)))
    z.writestr('Contents/source.txt', '<html><body><h1>Contents</h1>' + para()
        + '<ul>' + ''.join('<li><a href="root/Contents/%s">%s</a></li>' % (n, n.split('/')[-1])
                           for n in names if '/' not in n) + '</ul></body></html>')
    for i, name in enumerate(names):
        body = ['<h1><a id="top%d" wordindex="%s,%s"></a>%s</h1>' % (i, rng.choice(words[300:]),
                rng.choice(words[300:]), name.split('/')[-1])]
        for s in range(3):
            body.append('<h2><a id="s%d" wordindex="%s"></a>Part %d</h2>' % (s, rng.choice(words[300:]), s))
            body.append(para()); body.append(para())
        body.append('<ul>' + ''.join('<li>%s</li>' % sentence(6) for _ in range(5)) + '</ul>')
        body.append('<table><tr><th>Key</th><th>Action</th><th>Menu</th></tr>' + ''.join(
            '<tr><td>Ctrl+%s</td><td>%s</td><td>%s</td></tr>' % (chr(65 + r), sentence(4), sentence(2))
            for r in range(4)) + '</table>')
        body.append('<p class="note"><img src="images/picture%d.png" /> See <a href="root/Contents/%s#s1">%s</a>.</p>'
                    % (i % 4, names[(i + 5) % len(names)], names[(i + 5) % len(names)].split('/')[-1]))
        body.append(para())
        z.writestr('Contents/%s/source.txt' % name, '<html><body>' + ''.join(body) + '</body></html>')
)PY";

const char makeTableProject[] = R"PY(
import sys, zipfile
path, rows = sys.argv[1], int(sys.argv[2])
table = ''.join('<tr><td>cell %d 0</td><td>cell %d 1</td></tr>\n' % (r, r) for r in range(rows))
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Project Style Sheet/StyleSheet.txt', '')
    z.writestr('Contents/source.txt', '<html><head><title>table</title></head><body>\n<table>\n'
               + table + '</table>\n</body></html>\n')
)PY";

const char makeRowProject[] = R"PY(
import sys, zipfile
path, cells = sys.argv[1], int(sys.argv[2])
row = ''.join('<td>cell %d</td>' % c for c in range(cells))
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Project Style Sheet/StyleSheet.txt', '')
    z.writestr('Contents/source.txt', '<html><head><title>row</title></head><body>\n<table>\n<tr>'
               + row + '</tr>\n</table>\n</body></html>\n')
)PY";

struct Options
{
    int pages = 48;
    int runs = 5;
    QString word = QStringLiteral("the");
    QString archive;
    int rows = 0;
    int cells = 0;
    bool ownOnly = false;
    QString openChild; // "window" or "bare": open once in this process
};

Options parse()
{
    const BenchOptions given;
    Options options;
    options.pages = given.number("--pages", options.pages);
    options.runs = given.number("--runs", options.runs);
    options.word = given.text("--word", options.word);
    options.archive = given.text("--archive");
    options.rows = given.number("--rows", options.rows);
    options.cells = given.number("--cells", options.cells);
    options.ownOnly = given.text("--part") == QLatin1String("own");
    options.openChild = given.text("--open-child");
    return options;
}

// Lets the window finish what it queued (splitter, layout, painting).
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

struct Project
{
    QStringList names;
    QStringList sources;
    QString sheet;
};

double readArchive(const QString &path, Project &project)
{
    QElapsedTimer timer;
    timer.start();
    TessoraUnZip zip;
    if (zip.open(path) != 0)
        qFatal("cannot open %s", qPrintable(path));
    project = Project();
    for (const QString &name : zip.fileNames()) {
        const QByteArray data = zip.fileData(name);
        if (name.endsWith(QLatin1String("/source.txt"))) {
            project.names << name;
            project.sources << QString::fromUtf8(data);
        } else if (name == QLatin1String("Project Style Sheet/StyleSheet.txt")) {
            project.sheet = QString::fromUtf8(data);
        }
    }
    return milliseconds(timer);
}

// The pre-rendering step alone: one fresh viewer per page, as the window
// does it, and a clone of the result.
double renderPages(const Project &project)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &source : project.sources) {
        TessoraHelpViewer viewer;
        viewer.setPagePath(QStringLiteral("root/Contents/Bench"));
        viewer.document()->setDefaultStyleSheet(project.sheet);
        viewer.setHtmlPage(source);
        delete viewer.document()->clone(nullptr);
    }
    return milliseconds(timer);
}

// The same pages built by Qt's own HTML reader.
double setHtmlPages(const Project &project, std::vector<std::unique_ptr<QTextDocument>> &pages)
{
    QElapsedTimer timer;
    timer.start();
    pages.clear();
    for (const QString &source : project.sources) {
        pages.push_back(std::make_unique<QTextDocument>());
        pages.back()->setDefaultStyleSheet(project.sheet);
        pages.back()->setHtml(source);
    }
    return milliseconds(timer);
}

struct Run
{
    double open = 0;
    double search = 0;
    double read = 0;
    double render = 0;
    int hits = 0;
    int pages = 0;
};

// The baseline's window: the contents tree and a browser showing the first
// page, as the help window shows them.
void showBareWindow(QWidget &window, const Project &project,
                    const std::vector<std::unique_ptr<QTextDocument>> &pages)
{
    auto *tree = new QTreeWidget(&window);
    auto *browser = new QTextBrowser(&window);
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(tree);
    layout->addWidget(browser);
    for (const QString &name : qAsConst(project.names))
        new QTreeWidgetItem(tree, {name.section(QLatin1Char('/'), -2, -2)});
    if (!pages.empty())
        browser->setDocument(pages.front()->clone(browser));
    window.resize(1000, 700);
    window.show();
}

// Opening alone, in this process (a child of main): the wall and CPU time
// until the event loop is idle, and the process's peak resident memory.
int openInChild(const QString &path, const QString &side)
{
    const qint64 startCpu = BenchProcess::processCpuNs();
    const qint64 start = BenchProcess::monotonicNs();
    qint64 idleCpu = 0;
    qint64 idle = 0;
    if (side == QLatin1String("window")) {
        auto *window = new TessoraHelpMainWindow(path);
        window->show();
        idle = BenchProcess::settle(500, &idleCpu);
    } else {
        Project project;
        readArchive(path, project);
        std::vector<std::unique_ptr<QTextDocument>> pages;
        setHtmlPages(project, pages);
        QWidget window;
        showBareWindow(window, project, pages);
        idle = BenchProcess::settle(500, &idleCpu);
    }
    QTextStream(stdout) << (idle - start) / 1e6 << ' ' << (idleCpu - startCpu) / 1e6 << ' '
                        << BenchProcess::statusKb("VmHWM:") / 1024.0 << '\n';
    return 0;
}

struct OpenFigures
{
    double wall = 0;
    double cpu = 0;
    double peakMb = 0;
};

OpenFigures openInOwnProcess(const QString &path, const QString &side)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-child"), side, QStringLiteral("--archive"), path,
                 QStringLiteral("-platform"), QStringLiteral("offscreen")});
    child.waitForFinished(-1);
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    OpenFigures open;
    if (figures.size() == 3) {
        open.wall = figures.at(0).toDouble();
        open.cpu = figures.at(1).toDouble();
        open.peakMb = figures.at(2).toDouble();
    }
    return open;
}

Run helpWindow(const QString &path, const QString &word)
{
    Run run;
    QElapsedTimer timer;
    timer.start();
    auto *window = new TessoraHelpMainWindow(path);
    window->show();
    settle();
    run.open = milliseconds(timer);

    auto *line = window->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    auto *results = window->findChild<QTreeWidget *>(QStringLiteral("searchTreeWidget"));
    line->setText(word);
    timer.start();
    emit line->returnPressed();
    run.search = milliseconds(timer);
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        run.hits += results->topLevelItem(i)->childCount();
    delete window;

    Project project;
    run.read = readArchive(path, project);
    run.render = renderPages(project);
    run.pages = project.sources.size();
    return run;
}

Run bareWindow(const QString &path, const QString &word)
{
    Run run;
    QElapsedTimer timer;
    timer.start();
    Project project;
    run.read = readArchive(path, project);
    std::vector<std::unique_ptr<QTextDocument>> pages;
    run.render = setHtmlPages(project, pages);
    QWidget window;
    showBareWindow(window, project, pages);
    settle();
    run.open = milliseconds(timer);

    auto *results = new QTreeWidget(&window);
    timer.start();
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::unique_ptr<QTextDocument> copy(pages.at(i)->clone());
        QTreeWidgetItem *pageItem = nullptr;
        for (QTextCursor found = copy->find(word, 0); !found.isNull();
             found = copy->find(word, found.position() + 1)) {
            if (!pageItem)
                pageItem = new QTreeWidgetItem(results, {project.names.at(int(i))});
            new QTreeWidgetItem(pageItem, {QString::number(found.position())});
            ++run.hits;
        }
    }
    run.search = milliseconds(timer);
    run.pages = int(pages.size());
    return run;
}

void printOwnProcess(QTextStream &out, const QVector<double> wall[2], const QVector<double> cpu[2],
                     const QVector<double> peak[2])
{
    using BenchProcess::targetLine;
    out << targetLine(QStringLiteral("open in its own process, until idle   "), wall[0], wall[1], 3) << "\n";
    out << targetLine(QStringLiteral("  its CPU time                          "), cpu[0], cpu[1], 3) << "\n";
    out << targetLine(QStringLiteral("  its peak resident memory              "), peak[0], peak[1], 3,
                      QStringLiteral("MiB")) << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const Options options = parse();
    QTextStream out(stdout);
    if (!options.openChild.isEmpty())
        return openInChild(options.archive, options.openChild);

    QTemporaryDir dir;
    QString path = options.archive;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("help.zip"));
        const char *script = options.cells > 0 ? makeRowProject
                             : options.rows > 0 ? makeTableProject
                                                : makeProject;
        const int size = options.cells > 0 ? options.cells : options.rows > 0 ? options.rows : options.pages;
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(script), path, QString::number(size)});
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            qFatal("python3 could not write the project: %s",
                   python.readAllStandardError().constData());
    }

    QVector<double> ownWall[2], ownCpu[2], ownPeak[2];
    for (int run = 0; run < options.runs; ++run) {
        for (int bare = 0; bare < 2; ++bare) {
            const OpenFigures open =
                openInOwnProcess(path, bare ? QStringLiteral("bare") : QStringLiteral("window"));
            ownWall[bare] << open.wall;
            ownCpu[bare] << open.cpu;
            ownPeak[bare] << open.peakMb;
        }
    }
    using BenchProcess::targetLine;
    if (options.ownOnly) {
        out << "help project: " << options.runs
            << " runs, each side in its own process; against the bare Qt parts doing the same job\n";
        printOwnProcess(out, ownWall, ownCpu, ownPeak);
        return 0;
    }

    QVector<double> open[2], search[2], read[2], render[2];
    Run last[2];
    for (int run = 0; run < options.runs; ++run) {
        for (int bare = 0; bare < 2; ++bare) {
            last[bare] = bare ? bareWindow(path, options.word) : helpWindow(path, options.word);
            open[bare] << last[bare].open;
            search[bare] << last[bare].search;
            read[bare] << last[bare].read;
            render[bare] << last[bare].render;
        }
    }
    QVector<double> rest;
    for (int run = 0; run < options.runs; ++run)
        rest << qMax(0.0, open[0].at(run) - read[0].at(run) - render[0].at(run));

    out << "help project: " << last[0].pages << " pages, " << options.runs
        << " runs; against the bare Qt parts doing the same job\n";
    out << targetLine(QStringLiteral("open until ready for input              "), open[0], open[1], 3) << "\n";
    printOwnProcess(out, ownWall, ownCpu, ownPeak);
    out << targetLine(QStringLiteral("  reading the archive (the same reader) "), read[0], read[1], 1.5) << "\n";
    out << targetLine(QStringLiteral("  rendering every page, against setHtml "), render[0], render[1], 3) << "\n";
    out << QStringLiteral("  the rest (trees, window): median %1 ms\n")
               .arg(BenchProcess::median(rest), 0, 'f', 1);
    out << targetLine(QStringLiteral("search for \"%1\"").arg(options.word), search[0], search[1], 2)
        << QStringLiteral(" (%1 hits against %2)\n").arg(last[0].hits).arg(last[1].hits);
    return 0;
}
