#include "readtextfile.h"

#include "utfbomdialog.h"
#include "codecnames.h"
#include "decodedfile.h"
#include "filekind.h"
#include "platform.h"
#include "readstate.h"
#include "savedifference.h"
#include "textconversion.h"
#include "textscan.h"
#include "textsizelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <limits>
#include <new>
#include <tuple>
#include <utility>

namespace {

QString openFailureText(const QFile &file, QFile::FileError error)
{
    // Qt reports every failed open on this platform as OpenError, so a file
    // that exists but may not be read is told apart here.
    if (error == QFile::OpenError) {
        const QFileInfo info(file.fileName());
        if (info.exists() && !info.isReadable())
            error = QFile::PermissionsError;
    }
    switch (error) {
    case QFile::ReadError:
        return QStringLiteral("A read error occurred while\ntrying to open the file.\nFile not read.");
    case QFile::AbortError:
        return QStringLiteral("The file read was aborted\n while trying to open the file.\nFile not read.");
    case QFile::TimeOutError:
        return QStringLiteral("A timeout occurred while\ntrying to read the file.\nFile not read.");
    case QFile::PermissionsError:
        return QStringLiteral("Permission to read\nthe file denied.\nFile not read.");
    default:
        return QStringLiteral("A fatal/unspecified error occurred\nwhile trying to open the file.\nFile not read.");
    }
}

QString byteOrderMarkMessage(const QString &markCodec, const QString &readCodec)
{
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
               "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
               "p, li { white-space: pre-wrap; }\n"
               "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:12pt; font-weight:400; font-style:normal;\">\n"
               "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">"
               "This file has a <a href=\"https://en.wikipedia.org/wiki/Byte_order_mark\">byte order mark</a>"
               " (BOM) specifying that it is encoded using a ")
        + markCodec + QStringLiteral(" format. Your current specified read format is ") + readCodec
        + QStringLiteral(". Do you wish to read the file using ") + markCodec
        + QStringLiteral("?</p></body></html>");
}

} // namespace

ReadTextFile::ReadTextFile(const QString &fileName, const QByteArray &codecName, QObject *parent)
    : QObject(parent), fileName(fileName), codecName(codecName)
{
}

QString ReadTextFile::text() const
{
    return fileText;
}

LineEnds ReadTextFile::lineEnds() const
{
    return fileLineEnds;
}

namespace {

// Reads the whole file in pieces small enough to stay in the cache, and
// counts each piece's line ends while it is there: a second pass over a big
// file's bytes would cost about a third of the read. False when the file does
// not hold exactly `size` bytes, as when it changes while being read.
bool readWhole(QFile &file, qint64 size, QByteArray *bytes, LineBytes *lineBytes)
{
    constexpr qint64 piece = 256 * 1024;
    *bytes = QByteArray(int(size), Qt::Uninitialized);
    char *data = bytes->data();
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(data + done, qMin(piece, size - done));
        if (got <= 0)
            return false;
        scanLineBytes(data + done, got, lineBytes);
        done += got;
    }
    char more;
    return file.read(&more, 1) == 0 && file.error() == QFile::NoError;
}

// How many leading characters two codec names share, letter case aside:
// codecs of one family (ISO-2022-JP and ISO-2022-JP-2) come first.
int commonPrefix(const QByteArray &a, const QByteArray &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && QChar::toLower(uint(uchar(a.at(i)))) == QChar::toLower(uint(uchar(b.at(i)))))
        ++i;
    return i;
}

// How well a codec reads a file. Bytes read in the wrong code unit size or
// order show as NULs; UTF-16 read in the wrong order also turns the line
// feeds, spaces and letters of ASCII into characters far from it.
struct Reading
{
    int nuls = std::numeric_limits<int>::max();
    int ascii = 0;
    // Saved again, the file gains a byte order mark and nothing else.
    bool markAdded = false;

    // Fewer NULs, then more ASCII, then every byte back rather than a mark
    // added.
    bool betterThan(const Reading &other) const
    {
        if (nuls != other.nuls)
            return nuls < other.nuls;
        if (ascii != other.ascii)
            return ascii > other.ascii;
        return !markAdded && other.markAdded;
    }
};

Reading readingOf(const QString &text)
{
    Reading reading;
    reading.nuls = 0;
    for (const QChar c : text) {
        reading.nuls += c.unicode() == 0;
        reading.ascii += c.unicode() > 0 && c.unicode() < 0x80;
    }
    return reading;
}

struct Suggestion
{
    QByteArray codecName;
    // Saved in it, the file gains a byte order mark and nothing else.
    bool markAdded = false;
};

// A codec of the menus that reads the bytes and would write them back as
// they are, or with only the mark every UTF-16 and UTF-32 file is written
// with added, for the refusal to suggest. The best reading wins (see
// Reading), so that UTF-16 read in the wrong order is pointed to the right
// one rather than to a table that shows every other byte as a NUL. Among
// equals UTF-8 comes first, then the refused codec's family (ISO-2022-JP for
// ISO-2022-JP-2, IBM850 for IBM852), then the encodings most files are in,
// then the rest in the menus' order: nearly any bytes are valid in some
// single-byte table, so the likelier ones go first. None when no codec reads
// them, and for a large file, where trying a hundred codecs would take too
// long.
Suggestion codecReading(const QByteArray &bytes, const QTextCodec *refused)
{
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024)
        return Suggestion();
    static const QList<QByteArray> common{"windows-1252", "ISO-8859-15", "ISO-8859-1", "windows-1250",
                                          "windows-1251", "KOI8-R", "Shift_JIS", "EUC-JP", "GB18030",
                                          "Big5", "EUC-KR"};
    const QByteArray refusedName = refused->name();
    const auto rank = [&refusedName](const QByteArray &name) {
        const int prefix = commonPrefix(name, refusedName);
        const int commonIndex = common.indexOf(name);
        return std::make_tuple(name == "UTF-8" ? 0 : 1, prefix >= 3 ? -prefix : 0,
                               commonIndex < 0 ? common.size() : commonIndex);
    };
    QList<QByteArray> names = availableCodecNames();
    std::stable_sort(names.begin(), names.end(),
                     [&rank](const QByteArray &a, const QByteArray &b) { return rank(a) < rank(b); });
    Suggestion best;
    Reading bestReading;
    for (const QByteArray &name : qAsConst(names)) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        if (!codec || codec == refused)
            continue;
        // The table codecs read a NUL byte as U+0000 and ASCII as itself:
        // once one of them reads the file, only UTF-16 and UTF-32 may read
        // it better, and a large file is not decoded a hundred times over.
        const UtfForm form = utfForm(codec);
        if (!best.codecName.isEmpty() && (form == UtfForm::None || form == UtfForm::Utf8))
            continue;
        // Only a text that may read better is compared with the bytes.
        QString text;
        if (!decodeText(codec, bytes, &text))
            continue;
        Reading reading = readingOf(text);
        if (!reading.betterThan(bestReading))
            continue;
        QByteArray copy = bytes;
        const DecodedFile decoded = decodeFile(codec, &copy);
        if (!decoded.saveDifference.isEmpty() && !decoded.onlyMarkAdded)
            continue;
        reading.markAdded = decoded.onlyMarkAdded;
        if (reading.betterThan(bestReading)) {
            best = Suggestion{name, reading.markAdded};
            bestReading = reading;
        }
    }
    return best;
}

} // namespace

bool ReadTextFile::read()
{
    if (fileName.isEmpty())
        return false;

    // No text flag: it would drop every CR, and with it the line breaks of a
    // file with CR-only line ends.
    QFile file(fileName);
    if (!openRegularFile(file))
        return false;
    settleByteOrderMark(file);

    const QTextCodec *codec = codecName.isEmpty() ? nullptr : QTextCodec::codecForName(codecName);
    if (!codec)
        codec = QTextCodec::codecForLocale();
    // The size the file had when it was opened: one that grows while the
    // byte order mark question is up, or while it is read, would otherwise be
    // taken cut short or with a part of the writer's bytes.
    const qint64 expected = openedSize;
    if (!fitsInMemory(expected, codec, -1))
        return false;
    bool valid = false;
    Suggestion suggestion;
    // The estimate leaves room, but the memory free may shrink meanwhile; a
    // failed allocation must end this read, not the program.
    try {
        QByteArray bytes;
        LineBytes lineBytes;
        if (!readWhole(file, expected, &bytes, &lineBytes)) {
            if (file.error() == QFile::NoError)
                readFailure = FileFailure::message(
                    QStringLiteral("The file changed while it was being read.\nFile not read."));
            else
                readFailure = FileFailure::message(openFailureText(file, QFile::ReadError));
            return false;
        }
        file.close();
        if (!fitsInMemory(expected, codec, lineBytes.lineFeeds))
            return false;
        DecodedFile decoded = decodeFile(codec, &bytes, lineBytes.carriageReturn);
        valid = decoded.valid;
        if (!valid) {
            suggestion = codecReading(bytes, codec);
        } else {
            fileText = std::move(decoded.text);
            fileLineEnds = decoded.lineEnds;
            fileByteOrder = decoded.byteOrder;
            if (!decoded.saveDifference.isEmpty())
                noteDifference(decoded.saveDifference);
        }
    } catch (const std::bad_alloc &) {
        fileText.clear();
        readFailure = FileFailure::message(
            QStringLiteral("There is not enough memory\nto open the file.\nFile not read."));
        return false;
    }
    if (!valid) {
        readFailure = FileFailure::corruptInput(fileName, codec->name(), suggestion.codecName, suggestion.markAdded);
        return false;
    }
    // Only a successful read may name the document's encoding: after a
    // failure the editor still holds the previous document.
    lastReadCodec = codecName;
    return true;
}

bool ReadTextFile::openRegularFile(QFile &file)
{
    const FileKind::RegularFile opened = FileKind::openRegularFile(fileName, file);
    switch (opened.outcome) {
    case FileKind::RegularFile::OpenFailed:
        readFailure = FileFailure::message(openFailureText(file, opened.error));
        return false;
    case FileKind::RegularFile::NotRegular:
        readFailure = FileFailure::message(
            FileKind::notRegularText(fileName, opened.mode, QStringLiteral("File not read.")));
        return false;
    case FileKind::RegularFile::Opened:
        break;
    }
    fileOpened = true;
    openedSize = opened.size;
    return true;
}

bool ReadTextFile::fitsInMemory(qint64 bytes, const QTextCodec *codec, qint64 lines)
{
    const QString refusal = TextSizeLimit::refusal(bytes, codec, lines, Platform::availableMemory());
    if (refusal.isEmpty())
        return true;
    readFailure = FileFailure::message(refusal);
    return false;
}

void ReadTextFile::settleByteOrderMark(QFile &file)
{
    const QTextCodec *markCodec = QTextCodec::codecForUtfText(file.peek(4), nullptr);
    if (!markCodec)
        return;
    const QByteArray markCodecName = markCodec->name();
    if (markCodecName == codecName)
        return;
    if (!showBomDialog || askToFollowMark(markCodecName))
        codecName = markCodecName;
}

bool ReadTextFile::askToFollowMark(const QByteArray &markCodecName)
{
    UTFBOMDialog dialog(codecName, markCodecName);
    dialog.setMessageText(byteOrderMarkMessage(QString::fromLatin1(markCodecName.constData()),
                                               QString::fromLatin1(codecName.constData())));
    if (dialog.exec() != 1)
        return false;
    showBomDialog = !dialog.alwaysConvert();
    return true;
}

void ReadTextFile::noteDifference(const QString &sentence)
{
    saveDifferenceText = QStringLiteral("Saving this file again in <b>")
        + QString::fromLatin1(codecName.constData()).toHtmlEscaped()
        + QStringLiteral("</b> would not give back every byte of it, and other programs may then read it"
                         " differently. ")
        + sentence;
}
