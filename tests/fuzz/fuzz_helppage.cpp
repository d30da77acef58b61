// Builds random pages with random style sheets in one help viewer: no input
// may crash the page walk, leave a frame open or hang it.
//
// Input: a style sheet, a NUL byte and the page; without a NUL byte the
// whole input is the page and the sheet is empty.
#include "tessorahelpdata.h"
#include "tessorahelpviewer.h"

#include <QApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Made once and never torn down: the fuzzer ends the process with exit(),
// and an application destroyed by a static destructor leaves Qt's
// font caches behind, which the leak check at exit would report.
TessoraHelpViewer &viewer()
{
    static int argc = 1;
    static char name[] = "fuzz_helppage";
    static char *argv[] = {name, nullptr};
    static QApplication *application = new QApplication(argc, argv);
    static TessoraHelpViewer *page = new TessoraHelpViewer;
    Q_UNUSED(application)
    return *page;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    viewer();
    // Sources outside the project must not slow the run down.
    TessoraHelpViewer::setRemoteImageTimeout(50);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf('\0');
    const QString css = split < 0 ? QString() : QString::fromUtf8(input.left(split));
    const QString page = QString::fromUtf8(split < 0 ? input : input.mid(split + 1));

    TessoraHelpViewer &v = viewer();
    TessoraHelpData::projectImages().clear();
    v.document()->setDefaultStyleSheet(css);
    v.setHtmlPage(page);
    // The page must be complete enough to lay out and read back.
    v.document()->setTextWidth(400);
    if (v.document()->size().height() < 0)
        std::abort();
    v.toPlainText();
    return 0;
}
