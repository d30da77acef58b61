#ifndef TEXTSIZELIMIT_H
#define TEXTSIZELIMIT_H

#include <QString>
#include <QtGlobal>

#include <limits>

class QTextCodec;

// Whether the text of a file can be held at all, judged before it is read:
// a string holds at most about a thousand million UTF-16 code units, and the
// file's bytes, its decoded text and the editor's copy of it must fit the
// memory that is free. Without this check a file too big ends the program.
namespace TextSizeLimit {

// The most UTF-16 code units that one string, and so one document, holds.
constexpr qint64 maxCharacters = (qint64(std::numeric_limits<int>::max()) - 64) / 2 - 1;

// The most code units a document may hold: maxCharacters, or fewer where
// the environment variable TESSORA_MAX_CHARACTERS, a number, says so (for
// tests of what does not fit, which cannot make a text of a thousand
// million characters first). Opening and editing both keep to it.
qint64 characterLimit();

// At most this many code units come out of `bytes` bytes in the codec.
qint64 maxCharactersOf(qint64 bytes, const QTextCodec *codec);

// Bytes of memory needed to read and show a file of `bytes` bytes with
// `lines` line breaks (-1 when not yet counted): the bytes, the text three
// times over (the text read, the document's copy, one more for the pieces of
// long lines or the undo of a first edit) and what each line takes.
qint64 memoryNeeded(qint64 bytes, const QTextCodec *codec, qint64 lines);

// Empty when the file can be read; otherwise the message paragraph that
// says why not. `available` is the free memory, -1 when unknown.
QString refusal(qint64 bytes, const QTextCodec *codec, qint64 lines, qint64 available);

// What an edit puts into a document: its characters, the edits it makes
// them by (a Replace All makes one a match), and the line breaks among
// them.
struct Growth
{
    qint64 characters = 0;
    qint64 edits = 1;
    qint64 lineBreaks = 0;
};

// The characters of `text` and its line breaks (a CR LF counted once), put
// in by one edit.
Growth growthOf(const QString &text);

// Bytes of memory an edit takes: the document keeps every character put
// in (its undo steps hold on to those an edit takes out), a record of each
// edit, and each new line.
qint64 memoryNeeded(const Growth &growth);

// Empty when an edit may put `growth` into a document that holds on to
// `held` characters (its text and those its undo steps keep); otherwise
// the message paragraph that says why not, naming the sizes. `available`
// is the free memory, -1 when unknown.
QString editRefusal(qint64 held, const Growth &growth, qint64 available);

} // namespace TextSizeLimit

#endif // TEXTSIZELIMIT_H
