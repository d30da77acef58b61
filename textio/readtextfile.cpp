#include "readtextfile.h"

#include "codecsuggestion.h"
#include "decodedfile.h"
#include "filekind.h"
#include "filequestions.h"
#include "platform.h"
#include "readstate.h"
#include "textconversion.h"
#include "textscan.h"
#include "textsizelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <new>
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

// Whether every line feed of the file is a byte 0A and no other byte is:
// not so in UTF-16 and UTF-32, where a character such as U+0A05 holds one.
bool lineFeedIsOneByte(const QTextCodec *codec)
{
    switch (utfForm(codec)) {
    case UtfForm::None:
    case UtfForm::Utf8:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ReadTextFile::read(FileQuestions &questions)
{
    const bool done = readFile(questions);
    return questions.report(done, readFailure);
}

bool ReadTextFile::readFile(FileQuestions &questions)
{
    if (fileName.isEmpty())
        return false;

    // No text flag: it would drop every CR, and with it the line breaks of a
    // file with CR-only line ends.
    QFile file(fileName);
    if (!openRegularFile(file))
        return false;
    settleByteOrderMark(file, questions);

    const QTextCodec *codec = codecName.isEmpty() ? nullptr : QTextCodec::codecForName(codecName);
    if (!codec)
        codec = QTextCodec::codecForLocale();
    // The size the file had when it was opened: one that grows while the
    // byte order mark question is up, or while it is read, would otherwise be
    // taken cut short or with a part of the writer's bytes.
    const qint64 expected = openedSize;
    // What was free when the read began: the text read meanwhile is part of
    // what the estimate counts.
    freeMemory = Platform::availableMemory();
    if (!fitsInMemory(expected, codec, -1))
        return false;
    bool valid = false;
    CodecSuggestion suggestion;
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
        // Each line costs the editor some hundred bytes besides its
        // characters, so a file of many short lines is refused: before it
        // is decoded where its line feed bytes give the count, after
        // decoding otherwise (lines that end in CR alone, or line feeds of
        // more than one byte).
        const bool linesCounted = lineFeedIsOneByte(codec) && !lineBytes.carriageReturn;
        if (lineFeedIsOneByte(codec) && !fitsInMemory(expected, codec, lineBytes.lineFeeds))
            return false;
        DecodedFile decoded = decodeFile(codec, &bytes, lineBytes.carriageReturn);
        valid = decoded.valid;
        if (valid && !linesCounted
            && !fitsInMemory(expected, codec, countUnit(decoded.text.utf16(), decoded.text.size(), '\n')))
            return false;
        if (!valid) {
            suggestion = suggestCodec(bytes, codec);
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
    const QString refusal = TextSizeLimit::refusal(bytes, codec, lines, freeMemory);
    if (refusal.isEmpty())
        return true;
    readFailure = FileFailure::message(refusal);
    return false;
}

void ReadTextFile::settleByteOrderMark(QFile &file, FileQuestions &questions)
{
    const QTextCodec *markCodec = QTextCodec::codecForUtfText(file.peek(4), nullptr);
    if (!markCodec)
        return;
    const QByteArray markCodecName = markCodec->name();
    if (markCodecName == codecName)
        return;
    if (!showBomDialog || askToFollowMark(markCodecName, questions))
        codecName = markCodecName;
}

bool ReadTextFile::askToFollowMark(const QByteArray &markCodecName, FileQuestions &questions)
{
    const FileQuestions::MarkAnswer answer = questions.followByteOrderMark(
        codecName, markCodecName,
        byteOrderMarkMessage(QString::fromLatin1(markCodecName.constData()),
                             QString::fromLatin1(codecName.constData())));
    if (!answer.follow)
        return false;
    showBomDialog = !answer.always;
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
