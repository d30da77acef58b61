#include "documentopener.h"

#include "blockbreakcharacters.h"
#include "encodingstate.h"
#include "messagebox.h"
#include "readstate.h"
#include "readtextfile.h"
#include "tessoramessagebox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// True when the user chose Open (the question's Cancel is the default).
bool askToOpen(const QString &question)
{
    return askUser(MessageIcon::Question, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                   QCoreApplication::translate("MainWindow", "Open"))
        == QMessageBox::Ok;
}

// Asked before the document is shown, so that declining changes nothing.
// `changed` tells whether the editor will hold the text otherwise than the
// file does.
bool confirmReadText(const ReadTextFile &reader, bool *changed)
{
    const QString text = reader.text();
    const int position = BlockBreakCharacters::first(text);
    *changed = position >= 0;
    // A save that would not give back the file's bytes is named as well; the
    // text itself is what the file holds, so the document stays unmodified.
    const QString difference = reader.saveDifference();
    return (position < 0 || askToOpen(BlockBreakCharacters::openQuestion(text, position)))
        && (difference.isEmpty()
            || askToOpen(QStringLiteral("<p style=\"font-size:12pt;\">") + difference
                         + QStringLiteral(" Do you want to open the file?</p>")));
}

QString reminderText(const QByteArray &readCodec, const QByteArray &defaultCodec)
{
    QString text = QStringLiteral("<p style=\"font-size:12pt;\">")
        + QStringLiteral("The text file will be opened with <b>") + EncodingState::choiceText(readCodec);
    if (readCodec == defaultCodec)
        text += QStringLiteral("</b>")
            + QStringLiteral(" (locale operating system encoding). If some other encoding such as UTF-8")
            + QStringLiteral(" is desired");
    else
        text += QStringLiteral("</b> encoding")
            + QStringLiteral(" If some other encoding such as System (locale operating system encoding) is desired");
    text += QStringLiteral(" then cancel opening the text file and select the menu item<br /><b>File->Read File Encoding</b><br />")
        + QStringLiteral(" and choose the correct encoding before attempting to open the file.")
        + QStringLiteral("</p>");
    return text;
}

} // namespace

DocumentOpener::DocumentOpener(const EncodingState &encoding, FileQuestions *const &questions, bool &showReminder)
    : encoding(encoding)
    , questions(questions)
    , showReminder(showReminder)
{
}

// The reminder can be silenced for the rest of the session.
bool DocumentOpener::remindReadEncoding()
{
    if (!showReminder)
        return true;
    TessoraMessageBox box(nullptr);
    box.setIconPixmap(messageIcon(MessageIcon::Information));
    box.setMessageText(reminderText(encoding.readCodec(), encoding.defaultCodec()));
    if (box.exec() != 1)
        return false;
    showReminder = box.showAgain();
    return true;
}

// A read that is declined leaves the codec the old document was read with.
DocumentOpener::Outcome DocumentOpener::open(const QString &path)
{
    Outcome outcome;
    const QByteArray previousCodec = lastReadCodec;
    ReadTextFile reader(path, encoding.readCodec(), nullptr);
    if (!reader.read(*questions)) {
        outcome.result = reader.opened() ? Result::NotRead : Result::NotOpened;
        return outcome;
    }
    if (!confirmReadText(reader, &outcome.changed)) {
        lastReadCodec = previousCodec;
        outcome.result = Result::Declined;
        return outcome;
    }
    outcome.result = Result::Opened;
    outcome.text = reader.text();
    outcome.lineEnds = reader.lineEnds();
    outcome.byteOrder = reader.byteOrder();
    return outcome;
}
