#include "readtextfile.h"

#include "byteordermarkdialog.h"
#include "programstate.h"
#include "readfailuredialog.h"
#include "textconversion.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>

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

void showOpenFailure(const QFile &file, QFile::FileError error)
{
    QMessageBox box;
    box.setIconPixmap(QPixmap(QStringLiteral(":/Messages/Messages/qarn-warning.png")));
    box.setText(QStringLiteral("<p style=\"font-size:12pt;\">") + openFailureText(file, error));
    box.exec();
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

bool ReadTextFile::read()
{
    if (fileName.isEmpty())
        return false;

    // No text flag: it would drop every CR, and with it the line breaks of a
    // file with CR-only line ends.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showOpenFailure(file, file.error());
        return false;
    }
    settleByteOrderMark(file);

    const qint64 expected = file.isSequential() ? -1 : file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError || (expected >= 0 && bytes.size() != expected)) {
        showOpenFailure(file, QFile::ReadError);
        return false;
    }
    file.close();

    const QTextCodec *codec = codecName.isEmpty() ? nullptr : QTextCodec::codecForName(codecName);
    if (!codec)
        codec = QTextCodec::codecForLocale();
    const bool valid = decodeText(codec, bytes, &fileText);
    bytes.clear();
    if (!valid) {
        ReadFailureDialog failure;
        failure.exec();
        return false;
    }
    fileLineEnds = normalizeLineEnds(&fileText);
    // Only a successful read may name the document's encoding: after a
    // failure the editor still holds the previous document.
    lastReadCodec = codecName;
    return true;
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
