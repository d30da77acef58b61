#include "writetextfile.h"

#include "codeccorrection.h"
#include "codecstandard.h"
#include "filekind.h"
#include "filequestions.h"
#include "safefilewriter.h"
#include "savedifference.h"
#include "textconversion.h"
#include "writefailurecause.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>

namespace {

QString utf8MarkQuestion()
{
    const QString question =
        QStringLiteral("You are writing this text file with UTF-8 encoding "
                       "which has become the defacto Internet encoding standard."
                       " UTF-8 text files can be written either with or without a "
                       "<a href=\"https://en.wikipedia.org/wiki/Byte_order_mark\">Byte Order Mark</a>"
                       " (BOM)."
                       " Some programs require that a UTF-8 encoded text file be written "
                       "with a BOM or they will fail. However, other programs (especially older ones)"
                       " require that the text file does not have a BOM or they will fail. "
                       "It all depends on your intended use. Do you want a BOM written on this file?");
    return question;
}

// Written without a substitute, and read back as itself. The codecs with
// state are read back as a whole before the save instead.
bool encodes(const QTextCodec *codec, const QChar *chars, int length)
{
    int unencodable = 0;
    const QByteArray bytes = encodeText(codec, chars, length, &unencodable);
    return unencodable == 0 && (convertsWithState(codec) || readsBack(codec, QString(chars, length), bytes));
}

bool encodesWithinStandard(const QTextCodec *codec, const QChar *chars, int length)
{
    int unencodable = 0;
    return withinStandard(codec, encodeText(codec, chars, length, &unencodable));
}

int characterLength(const QString &text, int position)
{
    return text.at(position).isHighSurrogate() && position + 1 < text.size()
            && text.at(position + 1).isLowSurrogate() ? 2 : 1;
}

struct Unencodable
{
    int position = -1;
    int line = 0;
};

using WriteTest = bool (*)(const QTextCodec *codec, const QChar *chars, int length);

// The first character that `passes` fails for: line by line first, then
// character by character within the lines that fail, so that a large text
// costs about one more conversion. `count`, where given, receives how many
// characters fail; without it the search ends at the first.
Unencodable firstUnencodable(const QTextCodec *codec, const QString &text, WriteTest passes, int *count = nullptr)
{
    Unencodable found;
    int start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (!passes(codec, text.constData() + start, end - start)) {
            for (int i = start; i < end; ++i) {
                const int length = (text.at(i).isHighSurrogate() && i + 1 < end
                                    && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
                if (!passes(codec, text.constData() + i, length)) {
                    if (found.position < 0) {
                        found.position = i;
                        found.line = line;
                    }
                    if (!count)
                        return found;
                    ++*count;
                }
                i += length - 1;
            }
        }
        start = end + 1;
    }
    return found;
}

// The character at `position` as the messages show it: itself in quotes (unless
// it has no glyph or is half of a broken surrogate pair) and its code point.
QString describeCharacter(const QString &text, int position)
{
    const QChar first = text.at(position);
    const bool pair = first.isHighSurrogate() && position + 1 < text.size()
        && text.at(position + 1).isLowSurrogate();
    const uint codePoint = pair ? QChar::surrogateToUcs4(first, text.at(position + 1)) : first.unicode();
    const QString shown = (first.isSurrogate() && !pair) || !QChar::isPrint(codePoint)
        ? QString() : QStringLiteral("\"") + text.mid(position, pair ? 2 : 1).toHtmlEscaped() + QStringLiteral("\" ");
    return shown + QStringLiteral("(U+") + QStringLiteral("%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper()
        + QStringLiteral(")");
}

// What the codec writes for a character it cannot represent, and what that
// reads back as: a substitute that is not a question mark (EBCDIC's SUB),
// two of them for one character, another character, or nothing at all.
QString writtenInstead(const QTextCodec *codec, const QString &character)
{
    const QByteArray bytes = encodedInText(codec, character);
    if (bytes.isEmpty())
        return QStringLiteral("it would be left out");
    QTextCodec::ConverterState state;
    const QString back = correctedToUnicode(codec, bytes.constData(), bytes.size(), &state);
    QString shown;
    bool printable = !back.isEmpty();
    for (const uint codePoint : back.toUcs4()) {
        shown += (shown.isEmpty() ? QStringLiteral("U+") : QStringLiteral(" U+"))
            + QStringLiteral("%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
        printable &= QChar::isPrint(codePoint);
    }
    if (printable)
        shown = QStringLiteral("\u201C") + back.toHtmlEscaped() + QStringLiteral("\u201D (") + shown + QStringLiteral(")");
    return QStringLiteral("it would be written as ") + hexBytes(bytes) + QStringLiteral(", which reads back as ")
        + shown;
}

QString lossyWriteText(const QTextCodec *codec, const QString &text)
{
    const QString encoding = QString::fromLatin1(codec->name()).toHtmlEscaped();
    QString where;
    const Unencodable bad = firstUnencodable(codec, text, encodes);
    if (bad.position >= 0) {
        const int length = characterLength(text, bad.position);
        where = QStringLiteral(" The first one that cannot be written is ") + describeCharacter(text, bad.position)
            + QStringLiteral(" on line ") + QString::number(bad.line) + QStringLiteral("; ")
            + writtenInstead(codec, text.mid(bad.position, length)) + QStringLiteral(".");
    }
    return QStringLiteral("The <b>") + encoding
        + QStringLiteral("</b> encoding cannot represent every character of this text.") + where
        + QStringLiteral(" Saving anyway writes each such character as something else or leaves it out,"
                         " and the original is lost.");
}

// The editor reads such bytes back; the user hears of them all the same, as
// of a character it cannot write, since the file is for other programs too.
QString outsideStandardText(const QTextCodec *codec, const QString &text)
{
    const QString encoding = QString::fromLatin1(codec->name()).toHtmlEscaped();
    QString where;
    int count = 0;
    const Unencodable outside = firstUnencodable(codec, text, encodesWithinStandard, &count);
    if (outside.position >= 0) {
        const QString character = text.mid(outside.position, characterLength(text, outside.position));
        where = (count == 1 ? QStringLiteral(" It is ")
                            : QStringLiteral(" The first of ") + QString::number(count) + QStringLiteral(" is "))
            + describeCharacter(text, outside.position)
            + QStringLiteral(" on line ") + QString::number(outside.line) + QStringLiteral(", written as ")
            + hexBytes(encodedInText(codec, character)) + QStringLiteral(".");
    }
    return QStringLiteral("Some characters of this text would be written as bytes outside the <b>") + encoding
        + QStringLiteral("</b> standard, which other programs may refuse or read as other characters.") + where;
}

QString confirmWriteText(const QTextCodec *codec, const QString &text, bool lossy, bool outside)
{
    QStringList sentences;
    if (lossy)
        sentences << lossyWriteText(codec, text);
    if (outside)
        sentences << outsideStandardText(codec, text);
    sentences << QStringLiteral("Do you want to save anyway?");
    return sentences.join(QLatin1Char(' '));
}

// Line number of `position` in a text whose line ends may be LF, CR LF or CR.
int lineOf(const QString &text, int position)
{
    const QStringRef before = text.leftRef(position);
    return 1 + before.count(QLatin1Char('\n')) + before.count(QLatin1Char('\r'))
        - before.count(QLatin1String("\r\n"));
}

QString unfaithfulWriteText(const QTextCodec *codec, const QString &text, int position)
{
    const QString encoding = QString::fromLatin1(codec->name()).toHtmlEscaped();
    const QString where = position < text.size()
        ? QStringLiteral("the first character that would not read back as it stands is ")
            + describeCharacter(text, position) + QStringLiteral(" on line ")
            + QString::number(lineOf(text, position))
        : QStringLiteral("the end of the text would not read back as it stands");
    return QStringLiteral("The <b>") + encoding
        + QStringLiteral("</b> encoding would not write this text faithfully: ") + where
        + QStringLiteral(". The document was not saved, and the file on disk is unchanged.");
}

// Failures found before the file was touched.
QString refusalText(const SafeFileWriter &file, SafeFileWriter::Result result)
{
    const QString notSaved = QStringLiteral("Document not saved.");
    switch (result) {
    case SafeFileWriter::NotRegular:
        return FileKind::notRegularText(file.target(), file.targetMode(), notSaved);
    case SafeFileWriter::FolderMissing:
        return QStringLiteral("The folder \u201C") + QFileInfo(file.target()).path().toHtmlEscaped()
            + QStringLiteral("\u201D\ndoes not exist.\n") + notSaved;
    case SafeFileWriter::NameTooLong:
        return QStringLiteral("The file name or its path is too long\nfor the file system.\n") + notSaved;
    case SafeFileWriter::NotPermitted:
        return QStringLiteral("File open failure\nPermission to write file not\ngranted by the operating system.\n")
            + notSaved;
    case SafeFileWriter::NoSpace:
        return QStringLiteral("There is not enough free disk space\nto save the file safely.\n"
                              "The file was left as it was.\n")
            + notSaved;
    case SafeFileWriter::TooLarge:
        return QStringLiteral("The file size limit this program runs under\n"
                              "does not allow the file to be saved safely.\n"
                              "The file was left as it was.\n")
            + notSaved;
    default:
        return QStringLiteral("Unspecified file open error\n") + notSaved;
    }
}

QByteArray byteOrderMark(const QTextCodec *codec)
{
    const QChar mark(QChar::ByteOrderMark);
    int unencodable = 0;
    return encodeText(codec, &mark, 1, &unencodable);
}

} // namespace

WriteTextFile::WriteTextFile(QObject *parent)
    : QObject(parent)
{
}

bool WriteTextFile::write(FileQuestions &questions)
{
    const bool done = writeFile(questions);
    return questions.report(done, writeFailure);
}

bool WriteTextFile::writeFile(FileQuestions &questions)
{
    if (fileName.isEmpty())
        return false;
    const QTextCodec *textCodec = codec.isEmpty() ? nullptr : QTextCodec::codecForName(codec);
    if (!textCodec)
        textCodec = QTextCodec::codecForLocale();
    const QByteArray name = textCodec->name();

    QByteArray mark = fixedByteOrderMark(textCodec, byteOrder);
    if (name == "UTF-8") {
        const FileQuestions::Utf8Mark answer = questions.askUtf8Mark(utf8MarkQuestion());
        if (answer == FileQuestions::Utf8Mark::Cancel)
            return false;
        if (answer == FileQuestions::Utf8Mark::Write)
            mark = byteOrderMark(textCodec);
    }

    // The mark is written apart from the text, in the codec's own byte order.
    const QString fileText = withLineEnds(text, lineEnds);
    int unencodable = 0;
    const QByteArray bytes = encodeText(codecInOrder(textCodec, byteOrder), fileText.constData(), fileText.size(),
                                        &unencodable);
    // A character written as the bytes of another is as lost as one
    // written as a substitute.
    if (unencodable == 0 && !convertsWithState(textCodec) && !readsBack(textCodec, fileText, bytes))
        unencodable = 1;
    const bool outside = !withinStandard(textCodec, bytes);
    if ((unencodable > 0 || outside) && !confirmLossyWrite(textCodec, unencodable > 0, outside, questions))
        return false;
    // What a codec with state writes is read back before the old file is
    // replaced. Once the user has accepted substitutes the text cannot come
    // back whole, and they know it.
    if (unencodable == 0 && convertsWithState(textCodec)) {
        const int lost = firstUnfaithfulPosition(textCodec, fileText, bytes);
        if (lost >= 0) {
            writeFailure = FileFailure::message(unfaithfulWriteText(textCodec, fileText, lost));
            return false;
        }
    }
    return save(mark, bytes);
}

// Qt would silently write a substitute for every character the codec cannot
// represent, so a conversion could destroy text while reporting success;
// `outside` tells that some bytes would be outside the encoding's standard.
bool WriteTextFile::confirmLossyWrite(const QTextCodec *textCodec, bool lossy, bool outside,
                                      FileQuestions &questions) const
{
    return questions.confirmSaveAnyway(confirmWriteText(textCodec, text, lossy, outside));
}

// A failure in the middle of the write (a full disk, a size limit) leaves
// the file as it was; the dialog says why and that the file is unchanged,
// or, when even putting the original back failed, that the file may be
// corrupted and where the original's bytes are kept.
bool WriteTextFile::save(const QByteArray &mark, const QByteArray &bytes)
{
    SafeFileWriter file(fileName);
    const SafeFileWriter::Result result = file.write(mark, bytes);
    switch (result) {
    case SafeFileWriter::Written:
        return true;
    case SafeFileWriter::WriteFailed:
    case SafeFileWriter::RestoreFailed: {
        const QString cause = writeFailureCause(file.failureError());
        const QString damaged = tr("The file data may be corrupted. The original file could not be put back.");
        if (result == SafeFileWriter::WriteFailed)
            writeFailure = FileFailure::writeFailed(cause, tr("The file on disk was left as it was."));
        else if (!file.keptOriginal().isEmpty())
            writeFailure = FileFailure::writeFailed(
                cause, damaged + tr(" A copy of it is kept in %1.").arg(file.keptOriginal().toHtmlEscaped()));
        else
            writeFailure = FileFailure::writeFailed(cause, damaged);
        return false;
    }
    default:
        writeFailure = FileFailure::message(refusalText(file, result));
        return false;
    }
}
