#ifndef DOCUMENTOPENER_H
#define DOCUMENTOPENER_H

#include "lineends.h"

#include <QString>
#include <QSysInfo>

class EncodingState;
class FileQuestions;

// Opening a file as the document: the reminder of the read encoding, the
// read with the read codec (whose byte order mark question and failure go
// through the FileQuestions), and the questions about a text the editor
// would not hold as the file does. What was read goes back to the owner,
// which shows it; a read the user declines leaves lastReadCodec as it was.
class DocumentOpener
{
public:
    enum class Result {
        Opened,
        // The file could not be opened (missing, unreadable, not a file).
        NotOpened,
        // Opened, but not read (a decoding error, too large, a mark question
        // cancelled): the same file may read another time.
        NotRead,
        // Read, and the user chose not to open it.
        Declined,
    };

    struct Outcome
    {
        Result result = Result::NotOpened;
        QString text;
        // The editor holds the text otherwise than the file does: the
        // document counts as modified.
        bool changed = false;
        // The file's line-end form and byte order, for the saves.
        LineEnds lineEnds = LineEnds::Lf;
        QSysInfo::Endian byteOrder = QSysInfo::ByteOrder;
    };

    // `questions` is where the reader's questions go; its owner may point it
    // elsewhere at any time. `showReminder` is the owner's switch for the
    // encoding reminder, which the reminder's own check box may clear.
    DocumentOpener(const EncodingState &encoding, FileQuestions *const &questions, bool &showReminder);

    // True when the open may go on: the reminder is off, or the user took
    // it with OK.
    bool remindReadEncoding();
    // Reads `path` with the read codec and asks what the text needs asked.
    Outcome open(const QString &path);

private:
    const EncodingState &encoding;
    FileQuestions *const &questions;
    bool &showReminder;
};

#endif // DOCUMENTOPENER_H
