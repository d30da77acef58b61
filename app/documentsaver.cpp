#include "documentsaver.h"

#include "checkfilesavedialog.h"
#include "codecmenus.h"
#include "encodingstate.h"
#include "filefailure.h"
#include "filequestions.h"
#include "newsavecodecdialog.h"
#include "qarnbasictextedit.h"
#include "readstate.h"
#include "saveascodecconflictdialog.h"
#include "savecodecconflictdialog.h"
#include "writetextfile.h"

#include <QDir>
#include <QFileDialog>

#include <new>

namespace {

const QByteArray noCodec = QByteArrayLiteral("NONE");

} // namespace

DocumentSaver::DocumentSaver(QarnBasicTextEdit *editor, EncodingState &encoding, CodecMenus *codecMenus,
                             FileQuestions *const &questions, bool &modified, QWidget *window,
                             QObject *parent)
    : QObject(parent)
    , editor(editor)
    , encoding(encoding)
    , codecMenus(codecMenus)
    , questions(questions)
    , modified(modified)
    , window(window)
{
}

// A text still going in is put in whole first: the save writes all of it.
void DocumentSaver::loadAll()
{
    if (loadWholeText)
        loadWholeText();
}

void DocumentSaver::save(const QString &fileName)
{
    loadAll();
    if (fileName.isEmpty()) {
        saveDocumentAs();
        return;
    }
    if (confirmSaveCodec() && writeDocument(fileName))
        emit saved(fileName);
}

bool DocumentSaver::saveAs()
{
    loadAll();
    return saveDocumentAs();
}

bool DocumentSaver::checkFileSave(const QString &fileName)
{
    if (!modified)
        return true;
    checkFileSaveDialog dialog(nullptr);
    switch (dialog.exec()) {
    case checkFileSaveDialog::Cancel:
        return false;
    // A save that was refused, cancelled in its file dialog or failed leaves
    // the document modified; going on would throw the edits away.
    case checkFileSaveDialog::Save:
        save(fileName);
        return !cancelled && !modified;
    case checkFileSaveDialog::SaveAs:
        saveAs();
        return !cancelled && !modified;
    default:
        return true;
    }
}

// The SAVE AS choice hands the whole save over to Save As; Save then writes
// nothing itself, whatever Save As did, and saveCancelled() tells whether
// Save As saved.
bool DocumentSaver::confirmSaveCodec()
{
    cancelled = false;
    if (lastReadCodec == noCodec) {
        codecMenus->popUpConvertToMenu(window);
        return true;
    }
    if (lastReadCodec == encoding.writeCodec())
        return true;
    SaveCodecConflictDialog dialog(EncodingState::choiceText(lastReadCodec),
                                   EncodingState::choiceText(encoding.writeCodec()), nullptr);
    switch (dialog.exec()) {
    case SaveCodecConflictDialog::Convert:
        return true;
    case SaveCodecConflictDialog::Equate:
        codecMenus->equateWriteCodec(lastReadCodec);
        return true;
    case SaveCodecConflictDialog::Change:
        codecMenus->popUpConvertToMenu(window);
        return true;
    case SaveCodecConflictDialog::SaveAs:
        cancelled = !saveDocumentAs();
        return false;
    default:
        cancelled = true;
        return false;
    }
}

bool DocumentSaver::confirmSaveAsCodec()
{
    if (lastReadCodec == noCodec) {
        NewSaveCodecDialog dialog(EncodingState::choiceText(encoding.writeCodec()), nullptr);
        switch (dialog.exec()) {
        case NewSaveCodecDialog::UseCurrent:
            return true;
        case NewSaveCodecDialog::ChooseOther:
            codecMenus->popUpConvertToMenu(window);
            return true;
        default:
            return false;
        }
    }
    if (lastReadCodec == encoding.writeCodec())
        return true;
    SaveasCodecConflictDialog dialog(EncodingState::choiceText(lastReadCodec),
                                     EncodingState::choiceText(encoding.writeCodec()), nullptr);
    switch (dialog.exec()) {
    case SaveasCodecConflictDialog::Convert:
        return true;
    case SaveasCodecConflictDialog::Equate:
        codecMenus->equateWriteCodec(lastReadCodec);
        return true;
    case SaveasCodecConflictDialog::Change:
        codecMenus->popUpConvertToMenu(window);
        return true;
    default:
        return false;
    }
}

// toPlainText() would turn every no-break space into a space and every line
// separator into a line feed, so saving would change the document: the
// joined text has only the separators the editor adds itself turned into
// line feeds.
bool DocumentSaver::writeDocument(const QString &fileName)
{
    // The text is copied and encoded before the file is touched; a large
    // document can need more memory for that than there is, which must end
    // the save with a message rather than end the program and lose the text.
    try {
        WriteTextFile writer(nullptr);
        writer.codec = encoding.writeCodec();
        writer.text = editor->joinedText();
        writer.lineEnds = encoding.lineEnds();
        writer.byteOrder = encoding.byteOrder();
        writer.fileName = fileName;
        if (!writer.write(*questions))
            return false;
    } catch (const std::bad_alloc &) {
        questions->tell(FileFailure::message(tr("There is not enough memory\nto save the file.\n"
                                                "The file on disk was left as it was.\nDocument not saved.")));
        return false;
    }
    editor->document()->setModified(false);
    modified = false;
    return true;
}

bool DocumentSaver::saveDocumentAs()
{
    cancelled = !confirmSaveAsCodec();
    if (cancelled)
        return false;
    const QString caption = tr("Save As ...");
    const QString filter = tr("All (*);;Text Files (*.txt)");
    const QString fileName = chooser ? chooser(window, caption, QDir::homePath(), filter)
                                     : QFileDialog::getSaveFileName(window, caption, QDir::homePath(), filter);
    // A cancelled file dialog gives an empty name, which the writer refuses.
    if (!writeDocument(fileName))
        return false;
    emit saved(fileName);
    return true;
}
