#include "readtextfile.h"

#include "byteordermarkdialog.h"
#include "filekind.h"
#include "platform.h"
#include "programstate.h"
#include "readfailuredialog.h"
#include "textsizelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QChar replacementChar(0xFFFD);

bool isUtf16Or32(const QTextCodec *codec)
{
    switch (codec->mibEnum()) {
    case 1013: // UTF-16BE
    case 1014: // UTF-16LE
    case 1015: // UTF-16
    case 1017: // UTF-32
    case 1018: // UTF-32BE
    case 1019: // UTF-32LE
        return true;
    default:
        return false;
    }
}

// Qt's own UTF codecs count invalid and incomplete input; the others (backed
// by ICU) count nothing.
bool countsInvalidInput(const QTextCodec *codec)
{
    return codec->mibEnum() == 106 || isUtf16Or32(codec);
}

// The UTF-16 and UTF-32 decoders pass unpaired surrogates through and turn
// code points beyond U+10FFFF into stray low surrogates, without counting
// either as invalid.
bool hasUnpairedSurrogate(const QString &text)
{
    const ushort *p = text.utf16();
    const ushort *end = p + text.size();
    bool any = false;
    for (const ushort *q = p; q != end; ++q)
        any |= ushort(*q - 0xD800) < 0x800;
    if (!any)
        return false;
    for (; p != end; ++p) {
        if (QChar::isLowSurrogate(*p))
            return true;
        if (QChar::isHighSurrogate(*p)) {
            if (p + 1 == end || !QChar::isLowSurrogate(p[1]))
                return true;
            ++p;
        }
    }
    return false;
}

// Decodes the whole file in one call; false when the bytes are not valid in
// the codec. Qt's text stream would have substituted U+FFFD and reported
// success, so that saving the document again destroyed the original bytes.
bool decode(const QTextCodec *codec, const QByteArray &bytes, QString *text)
{
    QTextCodec::ConverterState state;
    *text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return false;
    if (!countsInvalidInput(codec)) {
        // ICU holds an incomplete last sequence back without a word; a line
        // feed fed after it flushes it out as a substitute.
        if (codec->toUnicode("\n", 1, &state).contains(replacementChar))
            return false;
        if (!codec->canEncode(replacementChar) && text->contains(replacementChar))
            return false;
    }
    if (isUtf16Or32(codec) && hasUnpairedSurrogate(*text))
        return false;
    return true;
}

// CR LF and lone CR become LF, in place: the text may be hundreds of
// megabytes and must not be copied.
void normalizeLineEnds(QString *text)
{
    const int first = text->indexOf(QLatin1Char('\r'));
    if (first < 0)
        return;
    QChar *data = text->data();
    const int size = text->size();
    int out = first;
    for (int in = first; in < size; ++in) {
        if (data[in] == QLatin1Char('\r')) {
            data[out++] = QLatin1Char('\n');
            if (in + 1 < size && data[in + 1] == QLatin1Char('\n'))
                ++in;
        } else {
            data[out++] = data[in];
        }
    }
    text->truncate(out);
}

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

void showMessage(const QString &text)
{
    QMessageBox box;
    box.setIconPixmap(QPixmap(QStringLiteral(":/Messages/Messages/qarn-warning.png")));
    box.setText(QStringLiteral("<p style=\"font-size:12pt;\">") + text);
    box.exec();
}

void showOpenFailure(const QFile &file, QFile::FileError error)
{
    showMessage(openFailureText(file, error));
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
    const qint64 expected = file.size();
    if (!fitsInMemory(expected, codec, -1))
        return false;
    bool valid = false;
    // The estimate leaves room, but the memory free may shrink meanwhile; a
    // failed allocation must end this read, not the program.
    try {
        QByteArray bytes = file.readAll();
        if (file.error() != QFile::NoError || bytes.size() != expected) {
            showOpenFailure(file, QFile::ReadError);
            return false;
        }
        file.close();
        if (!fitsInMemory(expected, codec, bytes.count('\n')))
            return false;
        valid = decode(codec, bytes, &fileText);
        bytes.clear();
        if (valid)
            normalizeLineEnds(&fileText);
    } catch (const std::bad_alloc &) {
        fileText.clear();
        showMessage(QStringLiteral("There is not enough memory\nto open the file.\nFile not read."));
        return false;
    }
    if (!valid) {
        ReadFailureDialog failure;
        failure.exec();
        return false;
    }
    // Only a successful read may name the document's encoding: after a
    // failure the editor still holds the previous document.
    lastReadCodec = codecName;
    return true;
}

// Only a regular file is read: a named pipe would block for ever and a
// device might never end. The file is opened without blocking and then
// looked at, so that nothing can be swapped in between.
bool ReadTextFile::openRegularFile(QFile &file)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const bool refused = errno == EACCES || errno == EPERM;
        showOpenFailure(file, refused ? QFile::PermissionsError : QFile::OpenError);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        showMessage(FileKind::notRegularText(fileName, status.st_mode, QStringLiteral("File not read.")));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        showOpenFailure(file, file.error());
        return false;
    }
    fileOpened = true;
    return true;
}

bool ReadTextFile::fitsInMemory(qint64 bytes, const QTextCodec *codec, qint64 lines)
{
    const QString refusal = TextSizeLimit::refusal(bytes, codec, lines, Platform::availableMemory());
    if (refusal.isEmpty())
        return true;
    showMessage(refusal);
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
    ByteOrderMarkDialog dialog(codecName, markCodecName);
    dialog.setMessageText(byteOrderMarkMessage(QString::fromLatin1(markCodecName.constData()),
                                               QString::fromLatin1(codecName.constData())));
    if (dialog.exec() != 1)
        return false;
    showBomDialog = !dialog.alwaysConvert();
    return true;
}
