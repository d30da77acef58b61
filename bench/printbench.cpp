// Measures printing against Qt's own plain printing of the same
// text, on a document of about 1,000 pages (3 MB), and how long the print
// preview takes to open on it:
//   print:   the Print command (line numbers on, header "__n__ of __N__"),
//            its dialog answered with Print to File (PDF), from the click on
//            Print until the window is idle again, against
//            QTextDocument::print of the same text to PDF
//   preview: from the Print Preview command until its window is up with
//            every page, against a bare QPrintPreviewDialog that draws the
//            same text with QTextDocument::print
// The two lay the text out on different pages (QTextDocument::print adds
// margins of its own and a page number at the foot), so each time is taken
// per page: the figures compare the same pages. Times are the process's CPU
// time. The main window is driven through its own actions and
// dialogs. The two sides run in turns; each figure is printed as the median
// and the minimum, as ratios against the baseline's, with its target (1.5
// each) judged on the ratio of the medians.
//
//   tessora-print-bench [--pages N] [--runs N]
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Lines of about 55 characters, about 55 to an A4 page at 12 pt.
QString sampleText(int pages)
{
    const QStringList words = {
        QStringLiteral("encoding"), QStringLiteral("the"), QStringLiteral("file"),
        QStringLiteral("reads"),    QStringLiteral("bytes"), QStringLiteral("through"),
        QStringLiteral("a"),        QStringLiteral("codec"), QStringLiteral("and"),
        QStringLiteral("writes"),   QStringLiteral("text"),  QStringLiteral("back"),
    };
    QString text;
    const int lines = pages * 55;
    text.reserve(lines * 56);
    for (int line = 0, word = 0; line < lines; ++line) {
        const int start = text.size();
        while (text.size() - start < 50)
            text += words.at(word++ % words.size()) + QLatin1Char(' ');
        text += QString::number(line) + QLatin1Char('\n');
    }
    return text;
}

QPrinter *pdfPrinter(const QString &path)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// Answers the next modal dialog with `answer` once the event loop shows it.
// A long print's progress window is modal too, but no dialog: it is left to
// close by itself.
void whenModal(const std::function<void(QWidget *)> &answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(window);
        }
    });
    poll->start(0);
}

int pagesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    return pdf.count("/Type /Page\n") + pdf.count("/Type/Page\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keep the user's settings out of it.
    QCoreApplication::setOrganizationName(QStringLiteral("TessoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("PrintBench"));

    const BenchOptions options;
    const int pages = options.number("--pages", 1000);
    const int runs = options.number("--runs", 3);
    QTemporaryDir folder;
    const QString textPath = folder.filePath(QStringLiteral("sample.txt"));
    {
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(sampleText(pages).toUtf8());
    }

    MainWindow window;
    app.processEvents();
    window.openFile(textPath);
    auto *editor = window.findChild<QarnBasicTextEdit *>(QStringLiteral("qarnPlainTextEdit"));
    // A text this large goes in a part at a time between events, and prints
    // once all of it is in.
    while (editor->isLoading())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    // Header "__n__ of __N__" through the Print Options dialog; line numbers
    // are on by default.
    whenModal([](QWidget *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("headerCheckBox"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("headPageNumberPushButton"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("OkPushButton"))->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionPrint_Options"))->trigger();

    std::printf("text: %.1f MB, %d paragraphs\n",
                editor->toPlainText().toUtf8().size() / 1e6, editor->document()->blockCount());

    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    const QString bare = folder.filePath(QStringLiteral("bare.pdf"));
    // The Print command, its dialog answered with Print to File (PDF).
    QAction *printAction = window.findChild<QAction *>(QStringLiteral("actionPrint"));
    const auto printOurs = [&] {
        // The dialog would ask before overwriting the file.
        QFile::remove(ours);
        qint64 clicked = -1;
        whenModal([&](QWidget *dialog) {
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (!printers || !file)
                qFatal("the print dialog has no printer list or file name");
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(ours);
            clicked = BenchProcess::processCpuNs();
            static_cast<QDialog *>(dialog)->accept();
        });
        printAction->trigger();
        qint64 idle = 0;
        BenchProcess::settle(200, &idle);
        const int printed = pagesOf(ours);
        if (clicked < 0 || printed <= 0)
            qFatal("the Print command printed nothing");
        return (idle - clicked) / 1e6 / printed;
    };
    const auto printBare = [&] {
        const double ms = BenchProcess::cpuMsUntilIdle([&] {
            QScopedPointer<QPrinter> printer(pdfPrinter(bare));
            printer->setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
            QScopedPointer<QTextDocument> copy(editor->document()->clone());
            copy->print(printer.data());
        });
        return ms / pagesOf(bare);
    };
    const QVector<QVector<double>> print = BenchProcess::inTurns(runs, {printOurs, printBare});
    const QString perPage = QStringLiteral("ms per page");
    std::printf("%d runs each\n", runs);
    std::printf("%s (%d pages against %d)\n",
                qPrintable(BenchProcess::targetLine(QStringLiteral("print to PDF, the Print command against "
                                                                   "QTextDocument::print"),
                                                    print.at(0), print.at(1), 1.5, perPage)),
                pagesOf(ours), pagesOf(bare));

    // The preview: from the command until its window is up with its pages.
    int previewPages = -1;
    int barePages = -1;
    const auto previewOurs = [&] {
        const qint64 start = BenchProcess::processCpuNs();
        double took = -1;
        whenModal([&](QWidget *shown) {
            took = (BenchProcess::processCpuNs() - start) / 1e6;
            if (auto *widget = shown->findChild<QPrintPreviewWidget *>())
                previewPages = widget->pageCount();
            shown->close();
        });
        window.findChild<QAction *>(QStringLiteral("actionPrint_Preview"))->trigger();
        return took / previewPages;
    };
    const auto previewBare = [&] {
        const qint64 start = BenchProcess::processCpuNs();
        double took = -1;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *target) {
            QScopedPointer<QTextDocument> copy(editor->document()->clone());
            copy->print(target);
        });
        whenModal([&](QWidget *shown) {
            took = (BenchProcess::processCpuNs() - start) / 1e6;
            if (auto *widget = shown->findChild<QPrintPreviewWidget *>())
                barePages = widget->pageCount();
            shown->close();
        });
        preview.exec();
        return took / barePages;
    };
    const QVector<QVector<double>> preview = BenchProcess::inTurns(runs, {previewOurs, previewBare});
    std::printf("%s (%d pages against %d)\n",
                qPrintable(BenchProcess::targetLine(QStringLiteral("preview open, Print Preview against "
                                                                   "a bare QPrintPreviewDialog"),
                                                    preview.at(0), preview.at(1), 1.5, perPage)),
                previewPages, barePages);
    return 0;
}
