#ifndef FILEQUESTIONS_H
#define FILEQUESTIONS_H

class FileFailure;
class QByteArray;
class QString;

// Everything the reader and the writer need to ask the user, and the way
// they tell the user what stopped them. The words are theirs, as rich text;
// how a question is put and how it looks is the implementer's: the
// application sets them in its dialogs and message boxes, a test answers
// from a list. A new question is one more function here.
class FileQuestions
{
public:
    // Whether to read a file in the encoding its byte order mark names.
    struct MarkAnswer
    {
        bool follow = false;
        // Follow such a mark without asking from now on; only read when
        // `follow` is set.
        bool always = false;
    };

    // Whether a UTF-8 file begins with a byte order mark, or is not saved.
    enum class Utf8Mark { Write, Omit, Cancel };

    virtual ~FileQuestions();

    // The outcome of a read or a write, `done` or not: one that failed has
    // its failure told first, unless it is None.
    bool report(bool done, const FileFailure &failure);

    // The file's mark names `markCodec`, the read was asked for in
    // `requestedCodec`; `message` is rich text naming both.
    virtual MarkAnswer followByteOrderMark(const QByteArray &requestedCodec, const QByteArray &markCodec,
                                           const QString &message) = 0;
    // Asked at every save in UTF-8, before the file is touched.
    virtual Utf8Mark askUtf8Mark(const QString &question) = 0;
    // Some characters would be lost, or written as bytes outside the
    // encoding's standard: true to save all the same.
    virtual bool confirmSaveAnyway(const QString &warning) = 0;
    // What stopped a read or a write; never of kind None, which the user
    // chose or which needs no message (no file name).
    virtual void tell(const FileFailure &failure) = 0;
};

#endif // FILEQUESTIONS_H
