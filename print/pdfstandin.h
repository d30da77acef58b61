#ifndef PDFSTANDIN_H
#define PDFSTANDIN_H

#include <QString>

#include <memory>

class QPrinter;
class QTemporaryFile;

// Qt's PDF writer empties the chosen file as it starts: a print
// that then fails (a full disk, a cancelled run) would cost the user the
// file that was there. So for one run the printer writes to a temporary
// file of its own, and only a whole file takes the chosen one's place, the
// way a saved text does; the old file stays until then. The printer gets
// its file name back when the stand-in goes.
class PdfStandIn
{
public:
    // Leaves alone a printer that writes no PDF file, one whose file's folder
    // is missing, and one for which no temporary file can be made: that one
    // writes to its file directly.
    explicit PdfStandIn(QPrinter *printer);
    ~PdfStandIn();

    // Whether the printer writes to the temporary file.
    bool active() const { return bool(temporary); }
    // Puts the temporary file's bytes in place of the chosen file. False
    // when they could not be written there; the chosen file is then as it
    // was, unless failureCause() says otherwise.
    bool replaceTarget();
    // After replaceTarget() failed: why, and what became of the chosen file
    // where that is not the file as it was, in the words the user is shown.
    // Empty when the cause is not known.
    QString failureCause() const { return failure; }

private:
    QPrinter *printer;
    QString target;
    QString temporaryPath;
    std::unique_ptr<QTemporaryFile> temporary;
    QString failure;
};

#endif // PDFSTANDIN_H
