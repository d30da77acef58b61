#ifndef DOCUMENTSAVER_H
#define DOCUMENTSAVER_H

#include <QObject>

#include <functional>

class CodecMenus;
class EncodingState;
class FileQuestions;
class QarnBasicTextEdit;
class QString;
class QWidget;

// Save and Save As: the choice of the write encoding when it differs from
// the one the document was read in, the file name, the write and what the
// writer asks or tells on the way; and the question whether to save before
// the document goes (New, Open, closing).
class DocumentSaver : public QObject
{
    Q_OBJECT

public:
    // Stand-in for the file dialog (parent, caption, folder, filter); when
    // empty, the file dialog is shown.
    using FileNameChooser = std::function<QString(QWidget *, const QString &, const QString &,
                                                  const QString &)>;

    // `questions` is where the writer's questions go; its owner may point it
    // elsewhere at any time. `modified` is the owner's record of edits not
    // saved yet: read before the document may go, cleared by a write.
    // `window` is where the To Encoding menu pops up and the file dialog
    // belongs.
    DocumentSaver(QarnBasicTextEdit *editor, EncodingState &encoding, CodecMenus *codecMenus,
                  FileQuestions *const &questions, bool &modified, QWidget *window,
                  QObject *parent = nullptr);

    // Puts in the rest of a text still going in; a save writes all of it.
    void setWholeTextLoader(const std::function<void()> &load) { loadWholeText = load; }
    FileNameChooser &fileNameChooser() { return chooser; }

    // Save: under `fileName`, or Save As when the document has no name.
    void save(const QString &fileName);
    // Save As. True when the document was written under the chosen name.
    bool saveAs();
    // Asked before the document goes: true when the caller may go on, the
    // document saved under `fileName` first if the user chose so.
    bool checkFileSave(const QString &fileName);

    // True when Save may write (Save As, when it may ask for the name).
    bool confirmSaveCodec();
    bool confirmSaveAsCodec();
    // Writes the document, as it stands, to `fileName`; true when written.
    bool writeDocument(const QString &fileName);
    // Whether the last Save or Save As stopped at its encoding question,
    // or the SAVE AS choice did not save.
    bool saveCancelled() const { return cancelled; }

signals:
    // Save or Save As wrote the document under `fileName`.
    void saved(const QString &fileName);

private:
    bool saveDocumentAs();
    void loadAll();

    QarnBasicTextEdit *editor;
    EncodingState &encoding;
    CodecMenus *codecMenus;
    FileQuestions *const &questions;
    bool &modified;
    QWidget *window;
    std::function<void()> loadWholeText;
    FileNameChooser chooser;
    bool cancelled = false;
};

#endif // DOCUMENTSAVER_H
